// The line comparison: line i of the output against line i of the answer, the same tokens
// in the same order, whitespace inside a line and letter case as they are, a line ending
// at LF only; when one file has no line left, the other's must be blank.
#include "checker/detail/compare.h"

namespace checker {
namespace {

bool atLineEnd(CheckedStream& s) { return isAtEnd(s) || current(s) == '\n'; }

}  // namespace

Found compareNextLine(CheckedStream& output, CheckedStream& answer, Place& place) {
    using namespace detail;
    bool outputAtEnd = isAtEnd(output), answerAtEnd = isAtEnd(answer);
    if (outputAtEnd || answerAtEnd) {
        // What is left of the other must be blank lines. In the answer the line of its first
        // token is the difference's; the output's LFs are not counted, as by tokens.
        CheckedStream& rest = outputAtEnd ? answer : output;
        skipSpace(rest, false, outputAtEnd ? &place.line : nullptr);
        if (isAtEnd(rest)) return Found::end;
        place.token = 1;
        Head& none = outputAtEnd ? place.output : place.answer;
        none = Head{{}, false, true};
        headOf(rest, outputAtEnd ? place.answer : place.output);
        return outputAtEnd ? Found::outputEnded : Found::outputGoesOn;
    }
    constexpr TokenOptions exact{true, false, -1, -1};
    if (passAlike(output, answer, exact, place, true)) return Found::same;
    place.token = 0;
    for (;;) {
        skipSpace(output, true, nullptr);
        skipSpace(answer, true, nullptr);
        bool outputEnds = atLineEnd(output), answerEnds = atLineEnd(answer);
        if (outputEnds && answerEnds) {
            if (!isAtEnd(output)) advance(output);
            if (!isAtEnd(answer)) advance(answer);
            ++place.line;
            return Found::same;
        }
        ++place.token;
        if (outputEnds || answerEnds) {
            Head& none = outputEnds ? place.output : place.answer;
            none = Head{{}, false, true};
            headOf(outputEnds ? answer : output, outputEnds ? place.answer : place.output);
            return Found::differentToken;
        }
        Found found;
        if (compareTokensWhole(output, answer, exact, place, found)) {
            if (found != Found::same) return found;
            continue;
        }
        Side out{output, place.output, nullptr, nullptr};
        Side ans{answer, place.answer, nullptr, nullptr};
        if (!compareRuns(out, ans, false, true, false)) return Found::differentToken;
    }
}

}  // namespace checker
