#include "checker/real.h"

#include <cstdlib>

#include "checker/detail/digits.h"
#include "checker/text.h"

namespace checker {
namespace {

constexpr Cp866 noReal{"Неожиданный конец файла, ожидалось вещественное число"};
constexpr Cp866 insteadOfReal{"Вместо \""};
constexpr Cp866 realExpected{"\" ожидалось вещественное число"};

// Where in the syntax the next byte stands. A token is a number when its scan ends in one
// of the states from `zero` on, except `hexStart` and `failed`.
enum State : std::uint8_t {
    atStart,          // nothing yet
    sign,             // after the sign
    point,            // after a point with no digit before it: a digit must follow
    zero,             // a first digit 0, which an x may follow
    whole,            // decimal digits before any point
    fraction,         // after the point, with a digit somewhere
    exponentLetter,   // after e or E: a dangling exponent still reads as the number
    exponentSign,     // after its sign
    exponentDigits,   // in its digits
    hexStart,         // after 0x: a digit or a point must follow
    hexPoint,         // after 0x and a point: zero, but an exponent may not follow
    hexWhole,         // hexadecimal digits before any point
    hexFraction,      // after the point
    binaryLetter,     // after p or P
    binarySign,       // after its sign
    binaryDigits,     // in its digits
    failed,           // no number, whatever follows
};

// A written exponent beyond this is as good as infinite, and adding the digits' shift to
// it cannot overflow.
constexpr std::int64_t ExponentCap = 1'000'000'000'000'000;

// One significant digit of either base, `value` its value and `c` as written; `afterPoint`
// whether it follows the point. The value stays digits x base^shift: a digit after the
// point lowers the shift, a dropped digit before it raises it, and a leading zero after
// the point lowers it without being kept.
inline void addDigit(RealScan& scan, unsigned value, unsigned char c, bool afterPoint) {
    if (scan.kept == 0 && value == 0) {
        scan.shift -= afterPoint;
        return;
    }
    if (scan.kept < MaxRealDigits) {
        scan.digits[scan.kept++] = static_cast<char>(c);
        if (scan.kept <= 19) scan.leading = scan.leading * 10 + value;
        scan.shift -= afterPoint;
    } else {
        scan.sticky |= value != 0;
        scan.shift += !afterPoint;
    }
}

inline void addExponentDigit(RealScan& scan, unsigned value) {
    if (scan.exponent < ExponentCap) scan.exponent = scan.exponent * 10 + value;
}

// The state after byte `c` in state `s`, with the byte's digit taken into `scan`.
inline State step(RealScan& scan, State s, unsigned char c) {
    const bool isDigitByte = isDigit(c);
    const auto digit = static_cast<unsigned>(c - '0');  // the value, when it is a digit
    const unsigned char folded = foldCase(c);
    switch (s) {
    case atStart:
        if (c == '+' || c == '-') {
            scan.negative = c == '-';
            return sign;
        }
        [[fallthrough]];
    case sign:
        if (c == '0') return zero;
        if (isDigitByte) {
            addDigit(scan, digit, c, false);
            return whole;
        }
        return c == '.' ? point : failed;
    case point:
        if (isDigitByte) {
            addDigit(scan, digit, c, true);
            return fraction;
        }
        return failed;
    case zero:
        if (folded == 'x') {
            scan.hex = true;
            return hexStart;
        }
        [[fallthrough]];
    case whole:
        if (isDigitByte) {
            addDigit(scan, digit, c, false);
            return whole;
        }
        if (c == '.') return fraction;
        return folded == 'e' ? exponentLetter : failed;
    case fraction:
        if (isDigitByte) {
            addDigit(scan, digit, c, true);
            return fraction;
        }
        return folded == 'e' ? exponentLetter : failed;
    case exponentLetter:
        if (c == '+' || c == '-') {
            scan.exponentNegative = c == '-';
            return exponentSign;
        }
        [[fallthrough]];
    case exponentSign:
    case exponentDigits:
        if (isDigitByte) {
            addExponentDigit(scan, digit);
            return exponentDigits;
        }
        return failed;
    case hexStart:
    case hexWhole:
        if (hexValue(c) >= 0) {
            addDigit(scan, static_cast<unsigned>(hexValue(c)), c, false);
            return hexWhole;
        }
        if (c == '.') return s == hexStart ? hexPoint : hexFraction;
        return folded == 'p' && s == hexWhole ? binaryLetter : failed;
    case hexPoint:
    case hexFraction:
        if (hexValue(c) >= 0) {
            addDigit(scan, static_cast<unsigned>(hexValue(c)), c, true);
            return hexFraction;
        }
        return folded == 'p' && s == hexFraction ? binaryLetter : failed;
    case binaryLetter:
        if (c == '+' || c == '-') {
            scan.exponentNegative = c == '-';
            return binarySign;
        }
        [[fallthrough]];
    case binarySign:
    case binaryDigits:
        if (isDigitByte) {
            addExponentDigit(scan, digit);
            return binaryDigits;
        }
        return failed;
    case failed:
        break;
    }
    return failed;
}

// Writes the decimal digits of `value` at `to`, a minus sign first when negative; returns
// the end.
char* writeExponent(char* to, std::int64_t value) {
    if (value < 0) *to++ = '-';
    auto magnitude = static_cast<std::uint64_t>(value < 0 ? -value : value);
    char reversed[20];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n > 0) *to++ = reversed[--n];
    return to;
}

// The correctly rounded magnitude of a scan with digits, or infinity when it overflows.
// A value whose digits and exponent a double holds exactly takes one exact operation,
// which rounds once, correctly (the common case of a written decimal fraction); any other
// goes to the C library's strtod as a bounded copy of the same value: the kept digits, a
// 1 after them when a non-zero digit was dropped (which keeps the copy on the same side
// of every rounding boundary), and the exponent.
double magnitudeOf(const RealScan& scan, std::int64_t power) {
    if (!scan.hex) {
        // The value lies below 10^(kept + power): beyond 10^310 every double overflows,
        // below 10^-330 every one rounds to zero.
        if (scan.kept + power > 310) return __builtin_huge_val();
        if (scan.kept + power < -330) return 0;
        if (!scan.sticky && scan.kept <= 19 && scan.leading <= (std::uint64_t{1} << 53) && power >= -22 &&
            power <= 22) {
            auto value = static_cast<double>(scan.leading);
            return power < 0 ? value / detail::exactPowers[-power] : value * detail::exactPowers[power];
        }
    } else {
        // Each hexadecimal digit is four bits: beyond 2^1100 and below 2^-1200 alike.
        if (4 * scan.kept + power > 1100) return __builtin_huge_val();
        if (4 * scan.kept + power < -1200) return 0;
    }
    char copy[2 + MaxRealDigits + 1 + 2 + 21 + 1];
    char* to = copy;
    if (scan.hex) {
        *to++ = '0';
        *to++ = 'x';
    }
    for (std::size_t k = 0; k < scan.kept; ++k) *to++ = scan.digits[k];
    if (scan.sticky) {
        *to++ = '1';
        power -= scan.hex ? 4 : 1;
    }
    *to++ = scan.hex ? 'p' : 'e';
    to = writeExponent(to, power);
    *to = '\0';
    return std::strtod(copy, nullptr);
}

}  // namespace

void startReal(RealScan& scan) {
    scan.state = atStart;
    scan.negative = false;
    scan.hex = false;
    scan.sticky = false;
    scan.exponentNegative = false;
    scan.kept = 0;
    scan.shift = 0;
    scan.exponent = 0;
    scan.leading = 0;
}

void scanReal(RealScan& scan, const unsigned char* bytes, std::size_t count) {
    auto s = static_cast<State>(scan.state);
    for (std::size_t k = 0; k < count && s != failed; ++k) s = step(scan, s, bytes[k]);
    scan.state = s;
}

bool finishReal(const RealScan& scan, double& value) {
    if (scan.state < zero || scan.state == hexStart || scan.state == failed) return false;
    double magnitude = 0;
    if (scan.kept != 0) {
        // Each hexadecimal digit kept or dropped moved the shift by one place of four bits.
        std::int64_t shift = scan.hex ? 4 * scan.shift : scan.shift;
        magnitude = magnitudeOf(scan, shift + (scan.exponentNegative ? -scan.exponent : scan.exponent));
        if (__builtin_isinf(magnitude)) return false;
    }
    value = scan.negative ? -magnitude : magnitude;
    return true;
}

bool parseReal(std::string_view token, double& value) {
    RealScan scan;
    startReal(scan);
    scanReal(scan, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return finishReal(scan, value);
}

double readReal(CheckedStream& stream) {
    skipChars(stream, Blanks);
    if (isAtEnd(stream)) streamError(stream, presentationError, noReal);
    // The token is taken a piece at a time and scanned, so that its length is no limit; its
    // first piece is kept for the message.
    RealScan scan;
    startReal(scan);
    Text head;
    head.length = static_cast<std::uint8_t>(detail::copyChars(stream, Blanks, MaxTextLength, head.bytes));
    scanReal(scan, reinterpret_cast<const unsigned char*>(head.bytes), head.length);
    if (head.length == MaxTextLength) {
        char piece[MaxTextLength];
        std::size_t n;
        do {
            n = detail::copyChars(stream, Blanks, sizeof piece, piece);
            scanReal(scan, reinterpret_cast<const unsigned char*>(piece), n);
        } while (n == sizeof piece);
    }
    double value;
    if (!finishReal(scan, value)) {
        Text message = makeText(insteadOfReal);
        append(message, view(head));
        append(message, realExpected);
        streamError(stream, presentationError, view(message));
    }
    return value;
}

}  // namespace checker
