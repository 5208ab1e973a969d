// The token comparison: the output's tokens against the answer's, letters folded unless
// case counts, whitespace skipped or compared, numbers with a tolerance. After the
// stretches alike in both files (stretches.cpp), a pair of tokens takes the first of three
// tiers that decides, the fastest first:
//   Short      many pairs of short tokens straight from both views, one after another, by
//              the fastest pairs kernel; a vector build's alone (a plain build's kernel
//              takes no pair);
//   Whole      a pair of tokens whole in their views;
//   Piecewise  the comparison of runs (runs.cpp), which takes tokens of any length.
#include "checker/detail/compare.h"
#include "checker/detail/steps.h"

namespace checker {
namespace detail {

// The whole tier's token, for the pairs the short tier leaves: 10^7 reals took 172 ms
// with this tier and 186 without, 10^7 integers two blanks apart 395 and 415. A short
// token's end is found without a call where the build has a step for it.
std::size_t wholeTokenLength(View ahead) {
    if (ahead.count == 0 || isWhitespace(ahead.bytes[0])) return 0;
    if (std::size_t length = shortTokenLength(ahead)) return length;
    std::size_t more = compareKernels.runLengths[0](ahead.bytes + 1, ahead.count - 1, false);
    return more == ahead.count - 1 ? 0 : 1 + more;
}

bool compareTokensWhole(CheckedStream& output, CheckedStream& answer, const TokenOptions& options, Place& place,
                        Found& found) {
    View out = buffered(output);
    std::size_t outLength = wholeTokenLength(out);
    if (outLength == 0) return false;
    View ans = buffered(answer);
    std::size_t ansLength = wholeTokenLength(ans);
    if (ansLength == 0) return false;
    bool sameBytes = outLength == ansLength &&
                     compareKernels.differs[0](out.bytes, ans.bytes, outLength, options.caseSensitive) == outLength;
    found = Found::same;
    // Equal bytes, with letters folded or not, are equal numbers too, or both no number.
    if (!sameBytes) {
        double expected, got;
        if (!comparesNumbers(options) || !realOf(ans.bytes, ansLength, expected))
            found = Found::differentToken;
        else if (!realOf(out.bytes, outLength, got))
            found = Found::notANumber;
        else if (!withinTolerance(expected, got, options.absoluteTolerance, options.relativeTolerance))
            found = Found::outOfTolerance;
    }
    if (found != Found::same) {
        keepHead(place.output, out.bytes, outLength);
        keepHead(place.answer, ans.bytes, ansLength);
    }
    consume(output, outLength);
    consume(answer, ansLength);
    return true;
}

}  // namespace detail

namespace {

using detail::View;

// The short tier: pairs of short tokens taken straight from both views, one after another
// without a call, while they are equal (or, comparing numbers, within the tolerance in the
// common shape), each followed by one whitespace byte and the next token: the run of a
// file of numbers. A tier of its own because it pays: 10^7 reals within 10^-6 took 172 ms
// with it and 332 without, 10^7 integers two blanks apart 395 ms and 555.
// Returns how many pairs it took, with the streams at the pair it stopped before, or at
// the whitespace after the last, as the piecewise path would leave them. Both look-aheads
// are a token's first byte.
std::size_t compareTokensShort(CheckedStream& output, CheckedStream& answer, const TokenOptions& options,
                               Place& place) {
    const bool numbers = comparesNumbers(options);
    const detail::PairRules rules{options.caseSensitive, numbers ? &detail::nearTable(options) : nullptr,
                                  options.absoluteTolerance, options.relativeTolerance};
    const detail::PairsTaken taken =
        detail::compareKernels.pairs[0](detail::buffered(output), detail::buffered(answer), rules);
    if (taken.pairs == 0) return 0;
    detail::consume(output, taken.output);
    detail::consume(answer, taken.answer);
    place.token += taken.pairs;
    place.line += taken.lineEnds;
    return taken.pairs;
}

}  // namespace

Found compareNextToken(CheckedStream& output, CheckedStream& answer, const TokenOptions& options, Place& place) {
    using namespace detail;
    if (options.spaceChangeSensitive) {
        if (passAlike(output, answer, options, place, false)) return Found::same;
        // The run's LFs count once it is found equal: a difference is placed where it starts.
        std::uint64_t lineEnds = 0;
        Side out{output, place.output, nullptr, &lineEnds};
        Side ans{answer, place.answer, nullptr, nullptr};
        if (!compareRuns(out, ans, true, true, false)) return Found::differentSpace;
        // After the answer's end, as below: what follows is placed after its last token.
        if (!isAtEnd(answer)) place.line += lineEnds;
    } else {
        skipSpace(answer, false, nullptr);
        // After the answer's last token the output may hold whitespace alone, however much:
        // its LFs are not counted there, which would cost more than the skip itself.
        skipSpace(output, false, isAtEnd(answer) ? nullptr : &place.line);
    }
    bool outputAtEnd = isAtEnd(output);
    if (isAtEnd(answer)) {
        if (outputAtEnd) return Found::end;
        ++place.token;
        headOf(output, place.output);
        place.answer = Head{{}, false, true};
        return Found::outputGoesOn;
    }
    if (outputAtEnd) {
        ++place.token;
        place.output = Head{{}, false, true};
        headOf(answer, place.answer);
        return Found::outputEnded;
    }
    if (!options.spaceChangeSensitive) {
        if (passAlike(output, answer, options, place, false)) return Found::same;
        if (compareTokensShort(output, answer, options, place) != 0) return Found::same;
    }
    ++place.token;
    Found found;
    if (compareTokensWhole(output, answer, options, place, found)) return found;
    Side outToken{output, place.output, nullptr, nullptr};
    Side ansToken{answer, place.answer, nullptr, nullptr};
    if (!comparesNumbers(options))
        return compareRuns(outToken, ansToken, false, options.caseSensitive, false) ? Found::same
                                                                                    : Found::differentToken;
    // Both tokens are scanned as numbers while their bytes are compared, since the answer's
    // is known to be a number only at its end.
    RealScan outputScan, answerScan;
    startReal(outputScan);
    startReal(answerScan);
    outToken.scan = &outputScan;
    ansToken.scan = &answerScan;
    bool sameBytes = compareRuns(outToken, ansToken, false, options.caseSensitive, true);
    double expected, got;
    if (!finishReal(answerScan, expected)) return sameBytes ? Found::same : Found::differentToken;
    if (!finishReal(outputScan, got)) return Found::notANumber;
    return withinTolerance(expected, got, options.absoluteTolerance, options.relativeTolerance) ? Found::same
                                                                                                : Found::outOfTolerance;
}

}  // namespace checker
