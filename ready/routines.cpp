#include "checker/stream.h"
#include "checker/verdict.h"
#include "ready/ready.h"

namespace ready {

constinit checker::TokenOptions options = checker::DefaultTokenOptions;

namespace {

// A different token or a number beyond the tolerance is a wrong answer; an output that
// ends early, goes on, has other whitespace or a word for a number is not in the form
// expected.
checker::ResultCode codeOf(checker::Found found) {
    using checker::Found;
    return found == Found::differentToken || found == Found::outOfTolerance ? checker::wrongAnswer
                                                                            : checker::presentationError;
}

// Ends the run with what the comparison found: accepted at the end of both, else its code
// and the comment naming the place.
[[noreturn]] void endWith(checker::Found found, const checker::Place& place, bool lines) {
    if (found == checker::Found::end) checker::quit(checker::ok, checker::Text{});
    checker::quit(codeOf(found), describe(found, place, lines));
}

}  // namespace

void compareTokens() {
    using namespace checker;
    Place place{};
    Found found;
    do found = compareNextToken(outputStream, answerStream, options, place);
    while (found == Found::same);
    endWith(found, place, false);
}

void compareLines() {
    using namespace checker;
    Place place{};
    Found found;
    do found = compareNextLine(outputStream, answerStream, place);
    while (found == Found::same);
    endWith(found, place, true);
}

}  // namespace ready
