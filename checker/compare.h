// Comparing the contestant's output with the jury's answer token by token (numbers with a
// tolerance) or line by line, as the ready checkers do, with the judging systems'
// comparators' whitespace (`ComparatorWhitespace`). Neither a token nor a line is
// held whole: both streams are compared piece by piece from their buffers, so tokens and
// lines of any length take flat memory, and only their first bytes are kept for a comment.
#pragma once

#include <cstdint>

#include "checker/stream.h"
#include "checker/text.h"

namespace checker {

// How two token streams are compared.
struct TokenOptions {
    bool caseSensitive;         // tokens byte for byte; else A-Z and a-z equal their other case
    bool spaceChangeSensitive;  // whitespace byte for byte, its leading and trailing runs too
    double absoluteTolerance;   // a number may differ by this much; negative: off
    double relativeTolerance;   // or by this much times the answer's magnitude; negative: off
};

// The comparators' defaults: case and whitespace changes ignored, no number comparison.
inline constexpr TokenOptions DefaultTokenOptions{false, false, -1.0, -1.0};

// Whether answer tokens that are numbers are compared as numbers: a tolerance that is not
// negative is on, and so is -0.
constexpr bool comparesNumbers(const TokenOptions& options) {
    return !(options.absoluteTolerance < 0) || !(options.relativeTolerance < 0);
}

// What one step of a comparison found.
enum class Found : std::uint8_t {
    same,            // the tokens (or lines) are equal: the comparison goes on
    end,             // both streams ended together: the files are equal
    differentToken,  // a token differs, or a line holds a token more or less
    outOfTolerance,  // a number lies beyond the tolerance
    notANumber,      // a word stands where the answer has a number
    differentSpace,  // the whitespace differs, where it is kept
    outputEnded,     // the output ends where the answer goes on
    outputGoesOn,    // the output goes on after the answer's end
};

// The first bytes of a token, or of a whitespace run, for a comment.
struct Head {
    Text bytes;   // at most HeadLength of them
    bool cut;     // more bytes followed the ones kept
    bool absent;  // no token stood there: the end of the line or of the stream
};
inline constexpr std::size_t HeadLength = 96;

// Where a comparison stands, and what its last step looked at. Zeroed at the start.
struct Place {
    std::uint64_t line;   // lines before the token in the output (in both, by lines)
    std::uint64_t token;  // the token's number from 1: in the files, or in its line by lines
    Head output;          // the output's token, as the last step read it
    Head answer;          // the answer's token
};

// Compares the next token of each stream, skipping whitespace before them (or comparing
// it, where it is kept), and takes both tokens; after a difference the streams stand
// anywhere. Faults of the streams end the run as theirs do.
Found compareNextToken(CheckedStream& output, CheckedStream& answer, const TokenOptions& options, Place& place);

// Compares the next line of each stream: the same tokens in the same order, whitespace
// inside a line and letter case as they are, a line ending at LF only. When one stream has
// no line left, the other's must hold whitespace alone.
Found compareNextLine(CheckedStream& output, CheckedStream& answer, Place& place);

}  // namespace checker
