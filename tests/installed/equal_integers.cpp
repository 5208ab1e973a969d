/*
 * Walks both streams in step, led by the answer, until the answer ends, the output ends early or a
 * pair differs.
 */
#include "equal_integers.h"

#include <checker/checker.h>

namespace equal {
namespace {

// Named once: Clang 14 crashes on such texts made as temporaries in a call.
constexpr checker::Cp866 rightOnes{"Верных чисел: "};
constexpr checker::Cp866 insteadOf{" вместо "};

}  // namespace

void compareIntegers() {
    using namespace checker;
    int matched = 0;
    while (!seekEnd(answerStream)) {
        // Checked before reading, since readLongInt at the output's end would give a presentation
        // error; answer 1 2 3 against output 1 2 stops here with matched at 2.
        if (seekEnd(outputStream)) {
            Text comment;
            append(comment, rightOnes);
            appendDecimal(comment, matched);
            quit(partialCreditFor(matched), comment);
        }
        std::int32_t got = readLongInt(outputStream);
        std::int32_t expected = readLongInt(answerStream);
        if (got != expected) {
            Text comment;
            appendDecimal(comment, got);
            append(comment, insteadOf);
            appendDecimal(comment, expected);
            quit(wrongAnswer, comment);
        }
        ++matched;
    }
    quit(ok, "");
}

}  // namespace equal
