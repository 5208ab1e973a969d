// The comparisons' kernels (checker/compare/): their contracts, their plain definitions and
// their table, apart from the stream's, so that a program that compares nothing links none
// of them. Filled as the stream's table is (checker/detail/buffer.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "checker/compare.h"
#include "checker/detail/buffer.h"

namespace checker::detail {

// How many of the `count` bytes at `from` continue a run of the comparators' whitespace
// (`space`) or of token bytes.
using RunMeasure = std::size_t (*)(const unsigned char* from, std::size_t count, bool space);

// The index of the first of `count` bytes where `a` and `b` differ, letters A-Z and a-z
// folded to one case unless `exact`; `count` when none differs.
using Differ = std::size_t (*)(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);

// How many of the `count` bytes at `a` and `b` go on with one token alike in both: bytes
// of `a` that are no whitespace and equal those of `b`, letters A-Z and a-z folded to one
// case unless `exact`. One pass over a long token of both files.
using TokenMeasure = std::size_t (*)(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);

// Which whitespace bytes a stretch alike in two files may hold in place of each other.
enum class Spaces : std::uint8_t {
    same,        // none: whitespace must be the same bytes
    any,         // any for any, as between tokens
    insideLine,  // any but LF for any but LF, as inside lines
};

// The length of the stretch at the start of `a` and `b`, `count` bytes at most, where each
// byte of `a` equals the one of `b` (letters A-Z and a-z folded to one case unless
// `exact`), or both are whitespace that `spaces` lets stand for each other.
using AlikeMeasure = std::size_t (*)(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                                     Spaces spaces);

// Over the `count` bytes at `from`, the byte before them taken for whitespace: `last`,
// the end of the last token (the whitespace byte after it), or one past the last LF when
// `lines`, 0 when there is none; the LFs before `last`; and the tokens that start before
// `last`, which all end before it.
struct Stretch {
    std::uint64_t lineEnds;
    std::uint64_t starts;
    std::size_t last;
};
using StretchCounter = Stretch (*)(const unsigned char* from, std::size_t count, bool lines);

// Pairs of decimals that are surely within the tolerance by the digits they share, without
// a value taken: two decimals of n digits before the point that agree up to k digits after
// it both lie in [X, X + 10^-k), and their correctly rounded values, at most 10^n, are each
// within 2^-53 of their magnitude of them, so that `withinTolerance` on those values finds
// their difference below 10^-k + 2.3 x 10^(n-16); when that is inside the allowance for the
// least answer of n digits (0 when it may lead with a zero), the pair is within. The bound
// falls as k grows: leastAlike[z][n] is the least k ≥ 1 that makes it so, with room to spare
// for the rounding of the table's own sums, for an answer whose first digit is not zero
// (z = 1) or may be; 32 when none does. Filled for one pair of tolerances at a time.
struct NearTable {
    double absolute, relative;  // the tolerances it was filled for
    bool filled;
    std::uint8_t leastAlike[2][32];
};

// The table for the options' tolerances, filled anew when they are others than its own.
const NearTable& nearTable(const TokenOptions& options);

// What a step of the pairs of short tokens takes: how many pairs, the bytes of each view
// up to where it stopped, and the output's LFs among them.
struct PairsTaken {
    std::size_t pairs, output, answer;
    std::uint64_t lineEnds;
};

// How the pairs compare: letter case, and, comparing numbers, the tolerance and its table.
struct PairRules {
    bool exact;
    const NearTable* near;  // null when numbers are not compared
    double absolute, relative;
};

// A step takes at most this many pairs, so that stretches alike are looked for between
// steps.
inline constexpr std::size_t ShortPairs = 128;

// Takes the pairs of short tokens from the start of both views, one after another: each
// token the first bytes of its view up to a byte of whitespace within 32, then one
// whitespace byte and the next token's first, while the two are equal or, comparing
// numbers, surely within the tolerance; at most `ShortPairs` of them. It stops before any
// pair it does not decide, and after a pair followed by anything else, at that pair or at
// the whitespace after it, as the piecewise path would leave the streams.
using PairsMeasure = PairsTaken (*)(View out, View ans, const PairRules& rules);

// Byte by byte: the definitions every kernel follows.
std::size_t runLengthPlain(const unsigned char* from, std::size_t count, bool space);
std::size_t firstDifferencePlain(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);
Stretch countStretchPlain(const unsigned char* from, std::size_t count, bool lines);
std::size_t alikeLengthPlain(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                             Spaces spaces);
std::size_t sameTokenLengthPlain(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);
// Takes no pair: without the vector steps every pair goes to the whole tokens' path, which
// decides them as the vector kernels do.
PairsTaken takePairsPlain(View out, View ans, const PairRules& rules);

// The comparisons' kernels, each list fastest first, then the plain one, then null.
struct CompareKernels {
    RunMeasure runLengths[3];
    Differ differs[3];
    StretchCounter stretches[5];
    AlikeMeasure alikes[3];
    TokenMeasure sameTokens[3];
    PairsMeasure pairs[3];
};
extern CompareKernels compareKernels;
// The table, filled if no call has filled it yet.
const CompareKernels& filledCompareKernels();

}  // namespace checker::detail
