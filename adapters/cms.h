// CMS: a checker, and a manager of the Communication task type for one solution process,
// each a form of the same routine.
//     checker input correct_output contestant_output
//     manager from_solution to_solution <input
// Standard output gets one line, the score from 0.0 to 1.0; standard error the message
// for the contestant, `translate:success`, `translate:wrong` or `translate:partial` unless
// the comment is to be shown, then the admins' line. A checker failure exits non-zero,
// which CMS takes for an evaluation error. The manager has no answer file; the sandbox
// opens the solution's ends of the two FIFOs, its standard input first, so the manager
// opens `to_solution` first and `from_solution` second.
#pragma once

#include "checker/language.h"
#include "checker/startup.h"

namespace adapters::cms {

// CMS passes no options: a problem's are built into its checker.
struct Options {
    int maxPoints;    // the points of a full score, 1 to 121; 0 when partial credit is a fault
    bool showComment; // the verdict text and comment reach the contestant
    // The language of the verdicts' names and the adapter's own messages.
    checker::Language language = checker::Language::russian;
};

// The whole run of a checker built on `routine`; never returns.
[[noreturn]] void run(int argc, char** argv, checker::CheckerRoutine routine, Options options);

// The whole run of an interactor built on `routine`; never returns.
[[noreturn]] void runInteractor(int argc, char** argv, checker::CheckerRoutine routine, Options options);

}  // namespace adapters::cms
