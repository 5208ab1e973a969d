/*
 * Checks one pass: reads the three input numbers, compares the solution's number with the last of
 * them plus one, then either ends the run or hands on the next pass's input.
 */
#include "passes.h"

#include <checker/checker.h>

void passes::check() {
    using namespace checker;
    std::int32_t pass = readLongInt(inputStream);
    std::int32_t count = readLongInt(inputStream);
    std::int32_t value = readLongInt(inputStream);
    // What the earlier passes kept in the feedback folder must agree with the input.
    if (pass != currentPass || pass > count) quit(checkerFailure, "the pass in the input is not this pass (input)");
    std::int32_t got = readLongInt(outputStream);
    if (got != value + 1) {
        Text comment = makeText("pass ");
        appendDecimal(comment, pass);
        append(comment, ": wrong number");
        quit(wrongAnswer, comment);
    }
    Text comment = makeText("pass ");
    appendDecimal(comment, pass);
    append(comment, " right");
    // The last pass ends here, so nothing below writes input for a pass beyond `count`.
    if (pass == count) quit(ok, comment);
    // After pass 1 of 3 with value 5, a right 6 gives the line `2 3 6`.
    for (std::int32_t field : {pass + 1, count}) {
        writeInteger(nextPassInput, field);
        writeChar(nextPassInput, ' ');
    }
    writeInteger(nextPassInput, got);
    endLine(nextPassInput);
    acceptWithNextPass(comment);
}
