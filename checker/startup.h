// Start-up: the command line and the three streams, before the checker program's routine.
// A checker program supplies only its routine and hands it to `runChecker` from main.
#pragma once

#include "checker/stream.h"

namespace checker {

// The checker program's own routine; it ends the run by calling `quit`.
using CheckerRoutine = void (*)();

// Takes three or four arguments: the input, output and answer files and an optional
// result file. Any other count ends the run as a checker failure with a usage text.
// Records the result file's name and opens the three streams in that order, which may
// end the run (a missing output file). Returns only after a correct call. The files end
// by `rule`: by default at their first byte 26, as DOS text files do.
void initChecker(FileEnd rule = FileEnd::atMarker);

// A whole run: sets up the platform, runs `initChecker`, then `routine`. Never returns:
// a routine that comes back without a verdict is a checker failure. The ready
// comparisons pass `FileEnd::atLastByte`, deciding as the judging systems' comparators.
[[noreturn]] void runChecker(int argc, char** argv, CheckerRoutine routine, FileEnd rule = FileEnd::atMarker);

// The run for another protocol's start-up, which has set up the platform, chosen its
// report (`reportWith`) and read its own command line: opens the named input, output and
// answer files in that order, with no result file, as `initChecker` does, then runs
// `routine`. Never returns, as `runChecker`. The other protocols' files have no end
// before their last byte: a 26 in them is an ordinary byte.
[[noreturn]] void runOver(const char* input, const char* output, const char* answer, CheckerRoutine routine,
                          FileEnd rule = FileEnd::atLastByte);

}  // namespace checker
