// Verdicts and the end of every run. `quit` settles the final verdict, reports it on the
// console or in the result file, and ends the process with the matching exit code.
#pragma once

#include <cstdint>

#include "checker/text.h"

namespace checker {

// The verdict code given to `quit`. Every value of the type is a valid argument:
// 3 and 4 become a checker failure, 6 and above and every negative code are partial
// credit worth code - 6 points.
enum ResultCode : std::int8_t {
    ok = 0,                 // accepted once the output is found to hold nothing more
    wrongAnswer = 1,
    presentationError = 2,  // the output is not in the expected form
    checkerFailure = 5,     // a wrong call, an unreadable file, a fault in the jury's files
    partialCredit = 6,      // the first partial-credit code, worth 0 points
};

// The result file's name, whole as given; null or empty when the verdict goes to the
// console. Set by start-up, emptied by a checker failure.
extern const char* resultFileName;

// Ends the run with `code` and `comment`; never returns. For `ok` it first skips blanks
// in the output stream, and turns the verdict into a presentation error when anything
// else is left. That skip may itself fail to read, which enters `quit` a second time
// with a checker failure; the inner call ends the run, and every call's state is its own.
[[noreturn]] void quit(ResultCode code, const Text& comment);

}  // namespace checker
