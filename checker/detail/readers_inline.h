// The inline parts of the readers (checker/readers.h), for the compiler alone: a checker
// needs only the contract there.
#pragma once

#include "checker/detail/digits.h"
#include "checker/detail/steps.h"
#include "checker/stream.h"
#include "checker/text.h"

namespace checker {

namespace detail {
// `readLongInt` and `readLine` each take the first of three tiers that decides, with the
// same suffixes as every operation's tiers in the library:
//   Short      the common token or line at once, inline, where a vector build has a step
//              for it (checker/detail/steps.h; a plain build's decides nothing): for
//              integers from one 16-byte load; for lines, of up to 31 bytes, from the
//              line map, which `readLineRest` extends and tries this tier again with.
//              10^7 integers ten to a line took bench/same_integers 155 ms with it and
//              213 without; 10^7 lines of 1 to 30 letters bench/same_lines 67 and 128.
//   Whole      a pure function of the bytes buffered from the look-ahead on, when the
//              token or line lies whole in them, followed by the byte that ends it: the
//              bytes consumed, none when it does not decide (readers.cpp).
//   Piecewise  byte by byte, across further blocks: meets the end of the stream and
//              reports every fault.

// The tiers after the short one, out of line so that the short tier saves no registers.
[[gnu::noinline]] std::int32_t readLongIntRest(CheckedStream& stream);
[[gnu::noinline]] void readLineRest(CheckedStream& stream, Text& line);
}  // namespace detail

inline std::int32_t readLongInt(CheckedStream& stream) {
    std::int32_t value;
    if (std::size_t n = detail::integerShort(detail::buffered(stream), value)) {
        detail::consume(stream, n);
        return value;
    }
    return detail::readLongIntRest(stream);
}

inline bool operator==(const Text& a, const Text& b) { return a.length == b.length && detail::sameBytes(a, b); }

inline Text readLine(CheckedStream& stream) {
    Text line;
    if (std::size_t n = detail::lineShort(detail::buffered(stream), detail::mappedLineEnds(stream.buffer), line)) {
        detail::consume(stream, n);
        return line;
    }
    detail::readLineRest(stream, line);
    return line;
}

}  // namespace checker
