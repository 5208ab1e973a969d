#include "app/compare.h"

#include "checker/readers.h"
#include "checker/stream.h"
#include "checker/verdict.h"

namespace checker {

constinit Text outputLine{};  // the output's first line
constinit Text answerLine{};  // the answer's first line
std::int16_t outputCount;  // the integer after "YES" in the output
std::int16_t answerCount;  // the integer after "YES" in the answer

namespace {

constexpr Cp866 insteadOfAnswer{"\" вместо \""};
constexpr Cp866 tooFew{"Слишком мало!"};
constexpr Cp866 tooMany{"Слишком много!"};

}  // namespace

// The output is always read before the answer, so a fault in the output ends the run
// before the answer is looked at.
void compareAnswers() {
    outputLine = readLine(outputStream);
    answerLine = readLine(answerStream);
    if (!(outputLine == answerLine)) {
        Text comment = makeText("\"");
        append(comment, view(outputLine));
        append(comment, insteadOfAnswer);
        append(comment, view(answerLine));
        append(comment, "\"");
        quit(wrongAnswer, comment);
    }
    if (view(outputLine) == "YES") {
        outputCount = readInteger(outputStream);
        answerCount = readInteger(answerStream);
        if (outputCount < answerCount) quit(wrongAnswer, makeText(tooFew));
        if (outputCount > answerCount) quit(wrongAnswer, makeText(tooMany));
    }
    // `quit` accepts only when nothing but blanks is left in the output.
    quit(ok, Text{});
}

}  // namespace checker
