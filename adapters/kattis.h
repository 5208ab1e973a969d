// The Kattis problem package format's output validator, which DOMjudge speaks too:
//     validator input answer feedback_dir/ < team_output
// It accepts with exit code 42 and rejects with 43; any other exit is a judge error.
// The verdict text and comment go to feedback_dir/judgemessage.txt in UTF-8, and a
// partial credit's points to feedback_dir/score.txt.
#pragma once

#include "checker/startup.h"

namespace adapters::kattis {

// The whole run of a validator built on `routine`; never returns.
[[noreturn]] void run(int argc, char** argv, checker::CheckerRoutine routine);

}  // namespace adapters::kattis
