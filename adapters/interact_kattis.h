// An interactor in the Kattis problem package format, which DOMjudge speaks too:
//     interactor input answer feedback_dir/ [flags] <from_solution >to_solution
// The judging system connects the solution's output to standard input and standard
// output to the solution's input. Accepted exits with 42, rejected with 43, anything
// else is a judge error; the verdict is appended to feedback_dir/judgemessage.txt in
// UTF-8 and a partial credit's points go to feedback_dir/score.txt. A multi-pass problem's
// interactor or checker accepts a pass with `checker::acceptWithNextPass`, which writes
// feedback_dir/nextpass.in, and learns its pass from `checker::currentPass`.
#pragma once

#include "adapters/kattis.h"
#include "checker/startup.h"

namespace adapters::interact_kattis {

// The whole run of an interactor built on `routine`; never returns. Without `flags`,
// any flag is refused.
[[noreturn]] void run(int argc, char** argv, checker::CheckerRoutine routine, kattis::FlagReader flags = nullptr);

// The whole run of a multi-pass checker that does not interact, reading the solution's
// output from standard input as `kattis::run` does, with passes as above.
[[noreturn]] void runPasses(int argc, char** argv, checker::CheckerRoutine routine,
                            kattis::FlagReader flags = nullptr);

}  // namespace adapters::interact_kattis
