// Inside the comparisons (checker/compare.h): what their files share. Each concern has a
// file of its own in checker/compare/: the runs compared piece by piece and the heads kept
// for a comment (runs.cpp), numbers valued in the buffer (numbers.cpp), stretches alike in
// both files (stretches.cpp), and the token and line comparisons over them (tokens.cpp,
// lines.cpp). Every tier before the piecewise one reads a view of a stream's buffered
// bytes and consumes what it decided, through the stream's own functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "checker/compare.h"
#include "checker/detail/compare_kernels.h"
#include "checker/detail/digits.h"
#include "checker/real.h"
#include "checker/stream.h"


namespace checker::detail {

// One stream's side of a run being compared: the piece of the run that `fetch` found in
// the buffered bytes and `use` has not consumed yet. Nothing reads the stream's file while
// a piece is pending, so the piece stays where it is in the buffer.
struct Side {
    CheckedStream& stream;
    Head& head;                      // the run's first bytes, kept for a comment
    RealScan* scan;                  // the scan of the token as a number, or null
    std::uint64_t* lineEnds;         // counts the LFs of the run, or null
    const unsigned char* bytes = nullptr;
    std::size_t count = 0;
    bool ended = false;              // the look-ahead no longer continues the run
};

void clear(Head& head);

// Keeps the first bytes of a token whose `length` bytes are at `bytes`, for a comment.
void keepHead(Head& head, const unsigned char* bytes, std::size_t length);

// Compares the run at each look-ahead, token bytes or whitespace (`space`), letters folded
// unless `exact`: true when they are equal. With `whole` both runs are consumed to their
// ends (their scans need every byte); otherwise the comparison stops at the first
// difference and only fills the heads.
bool compareRuns(Side& out, Side& ans, bool space, bool exact, bool whole);

// Keeps the first bytes of the token at the look-ahead of a stream that has no counterpart.
void headOf(CheckedStream& s, Head& head);

// Skips the comparators' whitespace at the look-ahead (`lines`: all but LF), counting its
// LFs when `lineEnds` is not null. The step over one byte, the common case between
// tokens, is taken inline; a longer run out of line.
void skipSpaceRun(CheckedStream& s, bool lines, std::uint64_t* lineEnds);
inline void skipSpace(CheckedStream& s, bool lines, std::uint64_t* lineEnds) {
    auto member = [lines](unsigned char b) { return isWhitespace(b) && !(lines && b == '\n'); };
    View ahead = look(s);
    if (ahead.count == 0 || !member(ahead.bytes[0])) return;
    if (ahead.count > 1 && !member(ahead.bytes[1])) {
        if (lineEnds) *lineEnds += ahead.bytes[0] == '\n';
        consume(s, 1);
        return;
    }
    skipSpaceRun(s, lines, lineEnds);
}

// The token at the start of `ahead` when it lies whole there, with the byte that ends it:
// its length; 0 when it does not, or when no token starts there.
std::size_t wholeTokenLength(View ahead);

// The value of a whole token of `length` bytes at `p` in a buffer, which can be loaded
// from 64 bytes before `p` to 64 bytes after its end: quickly in the common shape, else by
// the full scan. False when the token is no number.
bool realOf(const unsigned char* p, std::size_t length, double& value);

// True when the answer's token of `ansLength` bytes at `pa` and the output's token are
// decimals with the point at the same place, an optional sign, digits and nothing else,
// and agree far enough past the point for `table` to be sure they are within the
// tolerance; `unequal` has bit i set where their bytes differ (two tokens that are not the
// same differ at the shorter one's end at the latest), and the digit masks bit i where the
// 32 bytes from each token's first are digits. False decides nothing.
[[gnu::always_inline]] inline bool surelyNear(const unsigned char* pa, unsigned ansLength, std::uint32_t ansDigitBits,
                                              unsigned outLength, std::uint32_t outDigitBits, std::uint32_t unequal,
                                              const NearTable& table) {
    const unsigned lead = unsigned{*pa == '-'} | unsigned{*pa == '+'};
    // The bytes that are no digits, the same in both: a sign first or none, and one point,
    // which the answer's has without its sign.
    const std::uint32_t ansOthers = ~ansDigitBits & ((std::uint32_t{1} << ansLength) - 1);
    const std::uint32_t outOthers = ~outDigitBits & ((std::uint32_t{1} << outLength) - 1);
    const std::uint32_t points = ansOthers & (ansOthers - lead);
    if (ansOthers != outOthers || points == 0 || (points & (points - 1)) != 0) return false;
    const auto point = static_cast<unsigned>(__builtin_ctz(points));
    const auto alike = static_cast<unsigned>(__builtin_ctz(unequal));
    // The sign, the digits before the point and the point itself are the same in both.
    if (pa[point] != '.' || alike <= point) return false;
    const unsigned whole = point - lead;
    // With no digit before the point, pa[lead] is the point, and both rows agree there.
    // Every row asks for a decimal alike at least: both tokens then hold a digit.
    return alike - point - 1 >= table.leastAlike[pa[lead] != '0'][whole];
}

// Both tokens whole in their views, compared and consumed at once, their heads kept only
// for a difference; false, with nothing consumed, when either is not whole there.
bool compareTokensWhole(CheckedStream& output, CheckedStream& answer, const TokenOptions& options, Place& place,
                        Found& found);

// The stretch that both buffers hold alike from the look-aheads on, consumed at once up to
// the end of its last token, or its last line (`lines`), its LFs and tokens counted as the
// piecewise path counts them; false, with nothing consumed, when the stretch is short or
// ends no token. Looks only every few steps after a look that found none. Alike: the same
// bytes, letters folded where the options fold them, and whitespace of one kind for
// another where the comparison ignores which (between tokens, unless whitespace is
// compared; inside lines, but for LF).
bool passAlike(CheckedStream& output, CheckedStream& answer, const TokenOptions& options, Place& place, bool lines);

}  // namespace checker::detail
