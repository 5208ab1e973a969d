#include "checker/readers.h"

#include <algorithm>

namespace checker {
namespace {

constexpr Cp866 tooLong{"Слишком длинная строка во входном файле"};
constexpr Cp866 noInteger{"Неожиданный конец файла, ожидалось целое число"};
constexpr Cp866 insteadOf{"Вместо \""};
constexpr Cp866 integerExpected{"\" ожидалось целое число"};
constexpr Cp866 notInteger16{"Слишком большое число (ожидалось Integer)"};

constexpr CharSet nothing{};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

void skipLine(CheckedStream& stream) {
    while (!isAtEnd(stream) && !LineEnds.contains(stream.currentChar)) advance(stream);
    if (!isAtEnd(stream) && stream.currentChar == '\r') advance(stream);
    if (!isAtEnd(stream) && stream.currentChar == '\n') advance(stream);
}

Text readToken(CheckedStream& stream, const CharSet& skip, const CharSet& stop) {
    skipChars(stream, skip);
    // The same as advancing byte by byte: each byte that joins the token is followed by the
    // run of joining bytes still in the buffer, as many as the limit leaves room for, and
    // `takeByte` takes the next one. The look-ahead is stored once, at the stopping byte.
    // Only the length is set: the bytes past it are never looked at, and clearing all 255
    // of them cost as much as reading a short token.
    Text token;
    std::size_t length = 0;
    unsigned char c = stream.currentChar;
    while (c != EndMarker && !stop.contains(c)) {
        // Tested before the byte is consumed: 255 bytes pass, the 256th fails.
        if (length == MaxTextLength) {
            stream.currentChar = c;
            streamError(stream, presentationError, tooLong);
        }
        token.bytes[length++] = static_cast<char>(c);
        length += detail::takeRun(stream.file, stop, false, MaxTextLength - length, token.bytes + length);
        c = detail::takeByte(stream);
    }
    stream.currentChar = c;
    token.length = static_cast<std::uint8_t>(length);
    return token;
}

Text readLine(CheckedStream& stream) {
    Text line = readToken(stream, nothing, LineEnds);
    skipLine(stream);
    return line;
}

namespace {

// A blank or a 26: what ends an integer token, in the token or in the file.
constexpr bool endsToken(unsigned char b) {
    return b <= ' ' && (b == ' ' || b == '\t' || b == '\n' || b == '\r' || b == EndMarker);
}

constexpr bool endsTokenAsDefined() {
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        if (endsToken(byte) != (byte == EndMarker || Blanks.contains(byte))) return false;
    }
    return true;
}
static_assert(endsTokenAsDefined());

[[noreturn]] void notAnInteger(CheckedStream& stream, std::string_view token) {
    Text message = makeText(insteadOf);
    append(message, token);
    append(message, integerExpected);
    streamError(stream, presentationError, view(message));
}

// The integer token whose first byte is the look-ahead, read straight from the buffer
// when it lies whole there: the look-ahead is the byte before `next` (as when `takeByte`
// took it), and a byte that ends the token follows within 256 bytes and within the
// buffer. Then the stream moves on exactly as `readToken` up to a blank would have moved
// it, the ending byte taken into the look-ahead, and the token is parsed as that one
// would be, so values and faults stay the same; false, with nothing taken, otherwise.
// Up to ten decimal digits under a sign are added up as they are found; any other token
// goes to `parseInteger`.
bool readWholeInteger(CheckedStream& stream, std::int32_t& value) {
    StreamFile& f = stream.file;
    if (f.next == 0 || f.buffer[f.next - 1] != stream.currentChar) return false;
    const unsigned char* first = f.buffer + (f.next - 1);
    const unsigned char* limit = first + std::min<std::size_t>(f.end - (f.next - 1), MaxTextLength + 1);
    const unsigned char* p = first;
    bool negative = *p == '-';
    if (negative || *p == '+') ++p;
    const unsigned char* digits = p;
    std::uint64_t magnitude = 0;
    for (; p < limit && static_cast<unsigned char>(*p - '0') <= 9; ++p) magnitude = magnitude * 10 + (*p - '0');
    std::optional<std::int32_t> parsed;
    if (p < limit && endsToken(*p) && p != digits && p - digits <= 10 &&
        magnitude <= (negative ? 2147483648u : 2147483647u)) {
        auto bits = static_cast<std::uint32_t>(magnitude);
        parsed = static_cast<std::int32_t>(negative ? 0u - bits : bits);
    } else {
        while (p < limit && !endsToken(*p)) ++p;
        if (p == limit) return false;
        parsed = detail::parseInteger({reinterpret_cast<const char*>(first), static_cast<std::size_t>(p - first)});
    }
    f.next = static_cast<std::uint32_t>(p - f.buffer) + 1;
    stream.currentChar = *p;
    if (!parsed) notAnInteger(stream, {reinterpret_cast<const char*>(first), static_cast<std::size_t>(p - first)});
    value = *parsed;
    return true;
}

}  // namespace

std::int32_t readLongInt(CheckedStream& stream) {
    skipChars(stream, Blanks);
    if (isAtEnd(stream)) streamError(stream, presentationError, noInteger);
    std::int32_t value;
    if (readWholeInteger(stream, value)) return value;
    Text token = readToken(stream, nothing, Blanks);
    std::optional<std::int32_t> parsed = parseLongInt(token);
    if (!parsed) notAnInteger(stream, view(token));
    return *parsed;
}

std::int16_t readInteger(CheckedStream& stream) {
    std::int32_t value = readLongInt(stream);
    if (value < INT16_MIN || value > INT16_MAX) streamError(stream, presentationError, notInteger16);
    return static_cast<std::int16_t>(value);
}

std::optional<std::int32_t> parseLongInt(const Text& text) { return detail::parseInteger(view(text)); }

std::optional<std::int32_t> detail::parseInteger(std::string_view rest) {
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

}  // namespace checker
