// Real numbers: the token syntax of the C library's `%lf`, read whole, its correctly
// rounded double value, a reader over a checked stream and the tolerance test. A token of
// any length is scanned piece by piece with flat memory: only a bounded prefix of its
// significant digits is held, which is enough for the correctly rounded value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checker/stream.h"

namespace checker {

// The significant digits a scan keeps: a double's correctly rounded value depends on at
// most 767 of them, and on whether any later digit is not zero, which `sticky` records.
inline constexpr std::size_t MaxRealDigits = 768;

// The state of a scan over the pieces of one token. The syntax: an optional + or -, then
// decimal digits with an optional point and an optional exponent (e or E, an optional sign
// and digits), or 0x or 0X and hexadecimal digits with an optional point and an optional
// binary exponent (p or P, an optional sign and digits). At least one digit stands in the
// decimal form, and in the hexadecimal one before an exponent; 0x alone is no number, 0x.
// is zero. An exponent letter with no digits after it, with or without a sign, still
// leaves the number before it. Any other byte, NUL included, makes the token no number.
struct RealScan {
    std::uint8_t state;         // where in the syntax the next byte stands (real.cpp)
    bool negative;              // a minus sign led
    bool hex;                   // the 0x form
    bool sticky;                // a non-zero digit beyond the kept ones
    bool exponentNegative;      // the exponent's sign
    std::uint16_t kept;         // significant digits held in `digits`, leading zeros never
    std::int64_t shift;         // the value is digits x base^(shift + exponent), base 10 or 2
    std::int64_t exponent;      // the written exponent's magnitude, saturated
    std::uint64_t leading;      // the first 19 significant digits as a number
    char digits[MaxRealDigits]; // the significant digits, as written
};

// Starts a scan of a new token.
void startReal(RealScan& scan);

// Scans the next `count` bytes of the token.
void scanReal(RealScan& scan, const unsigned char* bytes, std::size_t count);

// The token's value once every byte is scanned: false when the token is no number, by its
// syntax or because its value overflows a double; a value that underflows is zero or
// subnormal, and a number.
bool finishReal(const RealScan& scan, double& value);

// The whole of `token` as a number; false when it is none.
bool parseReal(std::string_view token, double& value);

// Skips blanks and line ends, then reads one real-number token of any length. Ends the run
// through `streamError` with `presentationError` at the end of the stream and on a token
// that is no number, quoting its first bytes.
double readReal(CheckedStream& stream);

// True when `output` lies within the tolerances of `answer`: |answer - output| is at most
// `absolute`, or at most `relative` x |answer|, in double arithmetic. A negative tolerance
// accepts nothing; -0 accepts the equal value alone. One comparison with the larger of the
// two allowances, without a branch: the signs and sizes of a file's numbers follow no
// pattern that a branch could predict (answer - output and output - answer round to the
// same magnitude, and neither allowance is NaN).
inline bool withinTolerance(double answer, double output, double absolute, double relative) {
    double difference = __builtin_fabs(answer - output);
    double scaled = relative * __builtin_fabs(answer);
    return difference <= (absolute > scaled ? absolute : scaled);
}

}  // namespace checker
