// The Kattis problem package format, which DOMjudge speaks too: an output validator,
// an interactor and a multi-pass checker, each a form of the same routine.
//     validator input answer feedback_dir/ [flags] < team_output
//     interactor input answer feedback_dir/ [flags] <from_solution >to_solution
// Accepted exits with 42 and rejected with 43; any other exit is a judge error. The
// verdict and comment go to feedback_dir/judgemessage.txt in UTF-8, and a partial
// credit's points to feedback_dir/score.txt. The interactor and the multi-pass checker
// keep passes: every pass appends its line to judgemessage.txt, an accepted pass that
// asked for another (`checker::acceptWithNextPass`) writes feedback_dir/nextpass.in, and
// `checker::currentPass` is the pass this run judges.
#pragma once

#include "checker/language.h"
#include "checker/startup.h"

namespace adapters::kattis {

// Takes the flags that follow the feedback folder (a problem's validator flags), before
// the files are opened; a flag it refuses ends the run with `quit(checkerFailure, ...)`,
// a judge error.
using FlagReader = void (*)(int count, char** flags);

// The whole run of a validator built on `routine`; never returns. Without `flags`, any
// flag is refused. `language` is that of the verdicts' names and the adapter's own
// messages: English for a routine whose comments are English.
[[noreturn]] void run(int argc, char** argv, checker::CheckerRoutine routine, FlagReader flags = nullptr,
                      checker::Language language = checker::Language::russian);

// The whole run of an interactor built on `routine`, with passes; never returns. Flags
// and language as for `run`.
[[noreturn]] void runInteractor(int argc, char** argv, checker::CheckerRoutine routine, FlagReader flags = nullptr,
                                checker::Language language = checker::Language::russian);

// The whole run of a multi-pass checker that does not interact, reading the solution's
// output from standard input as `run` does, with passes as the interactor's.
[[noreturn]] void runPasses(int argc, char** argv, checker::CheckerRoutine routine, FlagReader flags = nullptr,
                            checker::Language language = checker::Language::russian);

}  // namespace adapters::kattis
