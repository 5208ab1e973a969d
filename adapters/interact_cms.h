// A manager of CMS's Communication task type, for one solution process:
//     manager from_solution to_solution <input
// The sandbox opens the solution's ends of the two FIFOs, its standard input first, so
// the manager opens `to_solution` first and `from_solution` second. The input comes on
// standard input and there is no answer file. The outcome, 0.0 to 1.0, goes to standard
// output and the message for the contestant to standard error; a checker failure exits
// non-zero, which CMS takes for an evaluation error.
#pragma once

#include "adapters/cms.h"
#include "checker/startup.h"

namespace adapters::interact_cms {

// The whole run of an interactor built on `routine`; never returns. `options` as for a
// CMS checker.
[[noreturn]] void run(int argc, char** argv, checker::CheckerRoutine routine, cms::Options options);

}  // namespace adapters::interact_cms
