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

// The fast paths, as readers_inline.h describes them, and the stream's pieces they use.
using detail::endsLine;
using detail::endsToken;
using detail::isBlank;
using detail::lookAheadInBuffer;
using detail::takeUpTo;

// How far the fast paths may look from `first`: the end of the buffer, or 256 bytes on,
// one past the longest token and the byte that ends it.
const unsigned char* scanLimit(const CheckedStream& stream, const unsigned char* first) {
    const unsigned char* end = stream.file.buffer + stream.file.end;
    return end - first > static_cast<std::ptrdiff_t>(MaxTextLength + 1) ? first + MaxTextLength + 1 : end;
}

// The line from `first` up to its line end or a 26 before `limit`, copied to `to`; its
// end, or `limit` when none comes first. `to` has room for MaxTextLength bytes, and
// limit - first is at most one more; bytes past the line may be written.
const unsigned char* copyLine(const unsigned char* first, const unsigned char* limit, char* to) {
    const unsigned char* p = first;
#ifdef CHECKER_VECTOR_STEPS
    // 32 bytes at a time, as two vectors, stored whole into the text (in the last block
    // the second is moved back to end at the text's last byte); a line of up to 31 bytes
    // is found in one step. Each vector is compared with each of the line stops.
    static_assert(LineStops == CharSet{'\n', '\r', EndMarker});
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), marker = _mm_set1_epi8(EndMarker);
    auto ends = [&](__m128i bytes) {
        __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)),
                                     _mm_cmpeq_epi8(bytes, marker));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(found));
    };
    for (; limit - p >= 32; p += 32) {
        __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        std::uint32_t mask = ends(low) | ends(high) << 16;
        auto offset = static_cast<std::size_t>(p - first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + offset), low);
        if (offset + 32 <= MaxTextLength) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + offset + 16), high);
        } else {
            // The last 16 bytes of the text, which the first 16 overlap: never past its 255.
            constexpr std::size_t last = MaxTextLength - 16;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + last),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + (last - offset))));
        }
        if (mask) return p + __builtin_ctz(mask);
    }
#endif
    // A 256th byte, at limit - 1, has no room in `to`: it is looked at, never stored.
    const unsigned char* room = limit - first > static_cast<std::ptrdiff_t>(MaxTextLength) ? first + MaxTextLength : limit;
    for (; p < room && !endsLine(*p); ++p) to[p - first] = static_cast<char>(*p);
    if (p == room && p < limit && !endsLine(*p)) ++p;
    return p;
}

}  // namespace

void skipLine(CheckedStream& stream) {
    while (!isAtEnd(stream) && !LineEnds.contains(stream.currentChar)) advance(stream);
    if (!isAtEnd(stream) && stream.currentChar == '\r') advance(stream);
    if (!isAtEnd(stream) && stream.currentChar == '\n') advance(stream);
}

Text readToken(CheckedStream& stream, const CharSet& skip, const CharSet& stop) {
    skipChars(stream, skip);
    // Only the length is set: the bytes past it are never looked at, and clearing all 255
    // of them cost as much as reading a short token.
    Text token;
    token.length = static_cast<std::uint8_t>(detail::copyChars(stream, stop, MaxTextLength, token.bytes));
    // Tested before the byte is consumed: 255 bytes pass, the 256th fails.
    if (token.length == MaxTextLength && !isAtEnd(stream) && !stop.contains(stream.currentChar))
        streamError(stream, presentationError, tooLong);
    return token;
}

namespace {

// readToken up to a line end, then skipLine: the line as the byte-by-byte readers read it.
void readLineByteByByte(CheckedStream& stream, Text& line) {
    line = readToken(stream, EmptySet, LineEnds);
    skipLine(stream);
}

}  // namespace

void detail::readLineInFull(CheckedStream& stream, Text& line) {
#ifdef CHECKER_VECTOR_STEPS
    if (detail::mapLines(stream.file) && readShortLine(stream, line)) return;
#endif
    const unsigned char* first = lookAheadInBuffer(stream);
    const unsigned char* limit = first ? scanLimit(stream, first) : nullptr;
    const unsigned char* stop = first ? copyLine(first, limit, line.bytes) : nullptr;
    if (stop == limit) {
        readLineByteByByte(stream, line);
        return;
    }
    // A line of at most 255 bytes that ends in the buffer: what readToken up to a line end
    // would have read. Then skipLine's steps over CR and LF, taken here while the byte
    // after each stands in the buffer, and left to skipLine itself from the first that
    // does not; a 26 ends the line and takes no step.
    line.length = static_cast<std::uint8_t>(stop - first);
    const unsigned char* end = stream.file.buffer + stream.file.end;
    bool stepLeft = false;
    if (*stop == '\r') {
        if (stop + 1 < end) ++stop;
        else stepLeft = true;
    }
    if (!stepLeft && *stop == '\n') {
        if (stop + 1 < end) ++stop;
        else stepLeft = true;
    }
    takeUpTo(stream, stop);
    if (stepLeft) skipLine(stream);
}

namespace {

[[noreturn]] void notAnInteger(CheckedStream& stream, std::string_view token) {
    Text message = makeText(insteadOf);
    append(message, token);
    append(message, integerExpected);
    streamError(stream, presentationError, view(message));
}

// The magnitude of the `n` decimal digits at `p`, 1 to 10 of them; 16 bytes at `p` are
// readable.
using detail::digitValue;

std::uint64_t decimalValue(const unsigned char* p, unsigned n) {
    if (n <= 8) return digitValue(p, n);
    unsigned high = n == 9 ? p[0] - '0' : (p[0] - '0') * 10u + (p[1] - '0');
    return high * 100000000ull + digitValue(p + n - 8, 8);
}

// How many decimal digits stand at `p`, up to 16; 16 bytes at `p` are readable.
unsigned leadingDigits(const unsigned char* p) {
#ifdef CHECKER_VECTOR_STEPS
    __m128i offsets = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
    __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(offsets, _mm_set1_epi8(9)), offsets);
    return static_cast<unsigned>(__builtin_ctz(~static_cast<unsigned>(_mm_movemask_epi8(digits))));
#else
    unsigned n = 0;
    while (n < 16 && static_cast<unsigned char>(p[n] - '0') <= 9) ++n;
    return n;
#endif
}

// `skipChars(Blanks)` and the integer token after the blanks, read straight from the
// buffer when both lie whole in it and a byte that ends the token follows within 256 bytes
// of the token's first; false, with nothing taken, otherwise, and also when the blanks
// end at a 26, which the byte-by-byte path reports. A sign and up to ten decimal digits
// are added up at once where 16 bytes can be read; any other token goes to `parseInteger`.
bool readWholeInteger(CheckedStream& stream, std::int32_t& value) {
    const unsigned char* p = lookAheadInBuffer(stream);
    if (!p) return false;
    const unsigned char* end = stream.file.buffer + stream.file.end;
    while (p < end && isBlank(*p)) ++p;
    if (p == end || *p == EndMarker) return false;
    const unsigned char* first = p;
    bool negative = *p == '-';
    p += negative || *p == '+';
    std::uint64_t bound = negative ? 2147483648u : 2147483647u;
    if constexpr (std::endian::native == std::endian::little) {
        if (end - p >= 16) {
            unsigned n = leadingDigits(p);
            if (n >= 1 && n <= 10 && endsToken(p[n])) {
                std::uint64_t magnitude = decimalValue(p, n);
                if (magnitude <= bound) {
                    takeUpTo(stream, p + n);
                    value = detail::withSign(static_cast<std::uint32_t>(magnitude), negative);
                    return true;
                }
            }
        }
    }
    const unsigned char* limit = scanLimit(stream, first);
    while (p < limit && !endsToken(*p)) ++p;
    if (p == limit) return false;
    std::string_view token{reinterpret_cast<const char*>(first), static_cast<std::size_t>(p - first)};
    std::optional<std::int32_t> parsed = parseInteger(token);
    takeUpTo(stream, p);
    if (!parsed) notAnInteger(stream, token);
    value = *parsed;
    return true;
}

}  // namespace

std::int32_t detail::readLongIntInFull(CheckedStream& stream) {
    std::int32_t value;
    if (readWholeInteger(stream, value)) return value;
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
