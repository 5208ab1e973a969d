#include "checker/readers.h"

#include "checker/detail/steps.h"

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

[[noreturn]] void notAnInteger(CheckedStream& stream, std::string_view token) {
    Text message = makeText(insteadOf);
    append(message, token);
    append(message, integerExpected);
    streamError(stream, presentationError, view(message));
}

using detail::View;

// How far a whole tier may look: 256 bytes, one past the longest token and the byte that
// ends it, or fewer when fewer are buffered.
std::size_t scanLimit(View ahead) { return ahead.count < MaxTextLength + 1 ? ahead.count : MaxTextLength + 1; }

// The magnitude of the `n` decimal digits at `p`, 1 to 10 of them; 16 bytes at `p` are
// readable.
std::uint64_t decimalValue(const unsigned char* p, unsigned n) {
    if (n <= 8) return detail::digitValue(p, n);
    unsigned high = n == 9 ? p[0] - '0' : (p[0] - '0') * 10u + (p[1] - '0');
    return high * 100000000ull + detail::digitValue(p + n - 8, 8);
}

// What the integer whole tier found: nothing decided, a value, or a token that is no
// integer (which the reader reports).
struct IntegerFound {
    std::size_t consumed;    // 0: not decided
    bool integer;            // else the token at `token` is no integer
    std::int32_t value;
    std::string_view token;
};

// The whole tier of `readLongInt`: `skipChars(Blanks)` and the integer token after the
// blanks, from the view, when both lie whole in it and a blank follows the token within
// 256 bytes of its first. A sign and up to ten decimal digits are added up at once where
// 16 bytes can be read; any other token goes to `parseLongInt`. In a plain build the main
// tier; beside the short one it still pays: read_bench's integers read at about 470 MB/s
// with it and 193 without.
IntegerFound integerWhole(View ahead) {
    std::size_t k = 0;
    while (k < ahead.count && isBlank(ahead.bytes[k])) ++k;
    if (k == ahead.count) return {};
    const std::size_t first = k;
    const unsigned char* p = ahead.bytes;
    bool negative = p[k] == '-';
    k += negative || p[k] == '+';
    if constexpr (std::endian::native == std::endian::little) {
        if (ahead.count - k > 16) {
            unsigned n = detail::leadingDigits(p + k);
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
    std::optional<std::int32_t> parsed = parseLongInt(token);
    return {first + length, parsed.has_value(), parsed.value_or(0), token};
}

}  // namespace

std::optional<std::int32_t> parseLongInt(std::string_view rest) {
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
        const auto b = static_cast<unsigned char>(c);
        int digit = hexadecimal ? hexValue(b) : isDigit(b) ? b - '0' : -1;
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

// The short tier again over a line map made anew; then the whole tier, which takes the lines
// the short one leaves, those of 32 bytes and more (600,000 lines of 40 to 200 bytes took
// bench/same_lines 28 ms with it and 40 byte by byte); then the piecewise one.
void detail::readLineRest(CheckedStream& stream, Text& line) {
    if (mapLines(stream.buffer)) {
        if (std::size_t n = lineShort(buffered(stream), mappedLineEnds(stream.buffer), line)) {
            consume(stream, n);
            return;
        }
    }
    View ahead = buffered(stream);
    const std::size_t limit = scanLimit(ahead);
    const std::size_t stop = ahead.count ? detail::copyLine(ahead, limit, line.bytes) : limit;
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

std::int32_t detail::readLongIntRest(CheckedStream& stream) {
    IntegerFound found = integerWhole(buffered(stream));
    if (found.consumed != 0) {
        consume(stream, found.consumed);
        if (!found.integer) notAnInteger(stream, found.token);
        return found.value;
    }
    skipChars(stream, Blanks);
    if (isAtEnd(stream)) streamError(stream, presentationError, noInteger);
    Text token = readToken(stream, EmptySet, Blanks);
    std::optional<std::int32_t> parsed = parseLongInt(view(token));
    if (!parsed) notAnInteger(stream, view(token));
    return *parsed;
}

std::int16_t readInteger(CheckedStream& stream) {
    std::int32_t value = readLongInt(stream);
    if (value < INT16_MIN || value > INT16_MAX) streamError(stream, presentationError, notInteger16);
    return static_cast<std::int16_t>(value);
}

}  // namespace checker
