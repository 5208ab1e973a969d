// The Kattis problem package format's output validator, which DOMjudge speaks too:
//     validator input answer feedback_dir/ < team_output
// It accepts with exit code 42 and rejects with 43; any other exit is a judge error.
// The verdict text and comment go to feedback_dir/judgemessage.txt in UTF-8, and a
// partial credit's points to feedback_dir/score.txt.
#pragma once

#include "checker/startup.h"

namespace adapters::kattis {

// Takes the flags that follow the feedback folder (a problem's validator flags), before
// the files are opened; a flag it refuses ends the run with `quit(checkerFailure, ...)`,
// a judge error.
using FlagReader = void (*)(int count, char** flags);

// The whole run of a validator built on `routine`; never returns. Without `flags`, any
// flag is refused. `english` names the verdicts and writes the adapter's own messages in
// English, for a routine whose comments are English.
[[noreturn]] void run(int argc, char** argv, checker::CheckerRoutine routine, FlagReader flags = nullptr,
                      bool english = false);

}  // namespace adapters::kattis
