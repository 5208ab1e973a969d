#include "checker/readers.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace checker {
namespace {

constexpr Cp866 tooLong{"Слишком длинная строка во входном файле"};
constexpr Cp866 noInteger{"Неожиданный конец файла, ожидалось целое число"};
constexpr Cp866 insteadOf{"Вместо \""};
constexpr Cp866 integerExpected{"\" ожидалось целое число"};
constexpr Cp866 notInteger16{"Слишком большое число (ожидалось Integer)"};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// `parseLongInt` over any bytes, those of a text or those of a stream's buffer.
std::optional<std::int32_t> parseInteger(std::string_view rest) {
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    bool hexadecimal = !rest.empty() && rest.front() == '$';
    if (hexadecimal) rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;

    // The magnitude is tested against its bound after every digit, so it stays below
    // 2^32 * 16 and the 64-bit sum can never wrap, however many digits follow.
    std::uint64_t bound = hexadecimal ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    for (char c : rest) {
        int digit = hexadecimal ? hexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) return std::nullopt;
        magnitude = magnitude * (hexadecimal ? 16 : 10) + static_cast<unsigned>(digit);
        if (magnitude > bound) return std::nullopt;
    }
    // Modulo 2^32: for decimals the bound keeps the result in range; for hexadecimal the
    // 32 bits are two's complement and the minus sign negates them.
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

[[noreturn]] void notAnInteger(CheckedStream& stream, std::string_view token) {
    Text message = makeText(insteadOf);
    append(message, token);
    append(message, integerExpected);
    streamError(stream, presentationError, view(message));
}

using detail::View;

// How far a view path may look: 256 bytes, one past the longest token and the byte that
// ends it, or fewer when fewer are buffered.
std::size_t scanLimit(View ahead) { return ahead.count < MaxTextLength + 1 ? ahead.count : MaxTextLength + 1; }

// The view path of lines, which takes the lines the inline tier leaves, those of 32 bytes
// and more: 600,000 lines of 40 to 200 bytes took bench/same_lines 28 ms with it and 40
// byte by byte. The line at the start of `ahead`, up to its line end before `limit`
// bytes, copied to `to`; the line end's index, or `limit` when none comes first. `to` has room for
// MaxTextLength bytes, and `limit` is at most one more; bytes past the line may be written.
std::size_t copyLine(View ahead, std::size_t limit, char* to) {
    const unsigned char* first = ahead.bytes;
    std::size_t n = 0;
#ifdef CHECKER_VECTOR_STEPS
    // 32 bytes at a time, stored whole into the text (in the last block the second half is
    // moved back to end at the text's last byte); a line of up to 31 bytes is found in one
    // step. Up to 32 bytes past the limit are loaded, which the buffer's back holds.
    for (; n < limit; n += 32) {
        std::uint32_t ends = x86::copyLineBlock(first, n, to, MaxTextLength);
        if (ends) {
            std::size_t end = n + static_cast<unsigned>(__builtin_ctz(ends));
            return end < limit ? end : limit;
        }
    }
    return limit;
#else
    // A 256th byte has no room in `to`: it is looked at, never stored.
    std::size_t room = limit < MaxTextLength ? limit : MaxTextLength;
    for (; n < room && !isLineEnd(first[n]); ++n) to[n] = static_cast<char>(first[n]);
    if (n == room && n < limit && !isLineEnd(first[n])) ++n;
    return n;
#endif
}

// How many decimal digits stand at `p`, up to 16; 16 bytes at `p` are readable.
unsigned leadingDigits(const unsigned char* p) {
#ifdef CHECKER_VECTOR_STEPS
    return static_cast<unsigned>(__builtin_ctz(~x86::digitMask(p)));
#else
    unsigned n = 0;
    while (n < 16 && static_cast<unsigned char>(p[n] - '0') <= 9) ++n;
    return n;
#endif
}

// The magnitude of the `n` decimal digits at `p`, 1 to 10 of them; 16 bytes at `p` are
// readable.
std::uint64_t decimalValue(const unsigned char* p, unsigned n) {
    if (n <= 8) return detail::digitValue(p, n);
    unsigned high = n == 9 ? p[0] - '0' : (p[0] - '0') * 10u + (p[1] - '0');
    return high * 100000000ull + detail::digitValue(p + n - 8, 8);
}

// What the integer view path found: nothing decided, a value, or a token that is no
// integer (which the reader reports).
struct IntegerFound {
    std::size_t consumed;    // 0: not decided
    bool integer;            // else the token at `token` is no integer
    std::int32_t value;
    std::string_view token;
};

// `skipChars(Blanks)` and the integer token after the blanks, from the view, when both lie
// whole in it and a blank follows the token within 256 bytes of its first. A sign and up
// to ten decimal digits are added up at once where 16 bytes can be read; any other token
// goes to `parseInteger`. The view path, and in a plain build the main one; beside the
// inline tier it still pays: read_bench's integers read at about 470 MB/s with it and 193
// without.
IntegerFound wholeInteger(View ahead) {
    std::size_t k = 0;
    while (k < ahead.count && isBlank(ahead.bytes[k])) ++k;
    if (k == ahead.count) return {};
    const std::size_t first = k;
    const unsigned char* p = ahead.bytes;
    bool negative = p[k] == '-';
    k += negative || p[k] == '+';
    if constexpr (std::endian::native == std::endian::little) {
        if (ahead.count - k > 16) {
            unsigned n = leadingDigits(p + k);
            if (n >= 1 && n <= 10 && isBlank(p[k + n])) {
                std::uint64_t magnitude = decimalValue(p + k, n);
                if (magnitude <= (negative ? 2147483648u : 2147483647u))
                    return {k + n, true, detail::withSign(static_cast<std::uint32_t>(magnitude), negative), {}};
            }
        }
    }
    View rest{p + first, ahead.count - first};
    const std::size_t limit = scanLimit(rest);
    std::size_t length = k - first;
    while (length < limit && !isBlank(rest.bytes[length])) ++length;
    if (length == limit) return {};
    std::string_view token{reinterpret_cast<const char*>(rest.bytes), length};
    std::optional<std::int32_t> parsed = parseInteger(token);
    return {first + length, parsed.has_value(), parsed.value_or(0), token};
}

}  // namespace

void skipLine(CheckedStream& stream) {
    skipChars(stream, ~LineEnds);
    if (!isAtEnd(stream) && current(stream) == '\r') advance(stream);
    if (!isAtEnd(stream) && current(stream) == '\n') advance(stream);
}

Text readToken(CheckedStream& stream, const CharSet& skip, const CharSet& stop) {
    skipChars(stream, skip);
    // Only the length is set: the bytes past it are never looked at, and clearing all 255
    // of them cost as much as reading a short token.
    Text token;
    token.length = static_cast<std::uint8_t>(detail::copyChars(stream, stop, MaxTextLength, token.bytes));
    // Tested before the byte is consumed: 255 bytes pass, the 256th fails.
    if (token.length == MaxTextLength && !isAtEnd(stream) && !stop.contains(current(stream)))
        streamError(stream, presentationError, tooLong);
    return token;
}

void detail::readLineInFull(CheckedStream& stream, Text& line) {
#ifdef CHECKER_VECTOR_STEPS
    if (mapLines(stream.file)) {
        if (std::size_t n = shortLine(buffered(stream), mappedLineEnds(stream), line)) {
            consume(stream, n);
            return;
        }
    }
#endif
    View ahead = buffered(stream);
    const std::size_t limit = scanLimit(ahead);
    const std::size_t stop = ahead.count ? copyLine(ahead, limit, line.bytes) : limit;
    if (stop == limit) {
        // Not whole in the view: readToken up to a line end, then skipLine.
        line = readToken(stream, EmptySet, LineEnds);
        skipLine(stream);
        return;
    }
    // A line of at most 255 bytes that ends in the view: what readToken up to a line end
    // would have read; then skipLine's steps over its line end.
    line.length = static_cast<std::uint8_t>(stop);
    consume(stream, stop);
    if (ahead.bytes[stop] == '\r') {
        if (stop + 1 < ahead.count) {
            consume(stream, 1 + (ahead.bytes[stop + 1] == '\n'));
            return;
        }
        skipLine(stream);
        return;
    }
    consume(stream, 1);
}

std::int32_t detail::readLongIntInFull(CheckedStream& stream) {
    IntegerFound found = wholeInteger(buffered(stream));
    if (found.consumed != 0) {
        consume(stream, found.consumed);
        if (!found.integer) notAnInteger(stream, found.token);
        return found.value;
    }
    skipChars(stream, Blanks);
    if (isAtEnd(stream)) streamError(stream, presentationError, noInteger);
    Text token = readToken(stream, EmptySet, Blanks);
    std::optional<std::int32_t> parsed = parseLongInt(token);
    if (!parsed) notAnInteger(stream, view(token));
    return *parsed;
}

std::int16_t readInteger(CheckedStream& stream) {
    std::int32_t value = readLongInt(stream);
    if (value < INT16_MIN || value > INT16_MAX) streamError(stream, presentationError, notInteger16);
    return static_cast<std::int16_t>(value);
}

std::optional<std::int32_t> parseLongInt(const Text& text) { return parseInteger(view(text)); }

}  // namespace checker
