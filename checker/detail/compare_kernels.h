// The comparisons' kernels (checker/compare/): their contracts, their plain definitions and
// their table, apart from the stream's, so that a program that compares nothing links none
// of them. Filled as the stream's table is (checker/detail/buffer.h).
#pragma once

#include <cstddef>
#include <cstdint>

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

// Byte by byte: the definitions every kernel follows.
std::size_t runLengthPlain(const unsigned char* from, std::size_t count, bool space);
std::size_t firstDifferencePlain(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);
Stretch countStretchPlain(const unsigned char* from, std::size_t count, bool lines);
std::size_t alikeLengthPlain(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                             Spaces spaces);
std::size_t sameTokenLengthPlain(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);

// The comparisons' kernels, each list fastest first, then the plain one, then null.
struct CompareKernels {
    RunMeasure runLengths[3];
    Differ differs[3];
    StretchCounter stretches[5];
    AlikeMeasure alikes[3];
    TokenMeasure sameTokens[3];
};
extern CompareKernels compareKernels;
// The table, filled if no call has filled it yet.
const CompareKernels& filledCompareKernels();

}  // namespace checker::detail
