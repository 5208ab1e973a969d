#include "equal_integers.h"

#include <checker/checker.h>

namespace equal {

void compareIntegers() {
    using namespace checker;
    int matched = 0;
    while (!seekEnd(answerStream)) {
        if (seekEnd(outputStream)) {
            Text comment;
            append(comment, Cp866{"Верных чисел: "});
            appendDecimal(comment, matched);
            quit(partialCreditFor(matched), comment);
        }
        std::int32_t got = readLongInt(outputStream);
        std::int32_t expected = readLongInt(answerStream);
        if (got != expected) {
            Text comment;
            appendDecimal(comment, got);
            append(comment, Cp866{" вместо "});
            appendDecimal(comment, expected);
            quit(wrongAnswer, comment);
        }
        ++matched;
    }
    quit(ok, "");
}

}  // namespace equal
