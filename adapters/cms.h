// The CMS checker:
//     checker input correct_output contestant_output
// Standard output gets one line, the score from 0.0 to 1.0; standard error one line, the
// message for the contestant, `translate:success`, `translate:wrong` or
// `translate:partial` unless the comment is to be shown. A checker failure exits
// non-zero, which CMS takes for an evaluation error.
#pragma once

#include "checker/startup.h"

namespace adapters::cms {

// CMS passes no options: a problem's are built into its checker.
struct Options {
    int maxPoints;    // the points of a full score, 1 to 121; 0 when partial credit is a fault
    bool showComment; // the verdict text and comment reach the contestant
    bool english = false;  // the verdicts and the adapter's own messages in English
};

// The whole run of a checker built on `routine`; never returns.
[[noreturn]] void run(int argc, char** argv, checker::CheckerRoutine routine, Options options);

// Chooses CMS's report with `options` for a start-up of CMS's, the checker's or an
// interactive manager's, which reports as the checker does: the score on standard output,
// the contestant's line and the admins' on standard error. A maximum of points outside 0
// to 121 ends the run as a checker failure. Call it after `platform::initialise`.
void reportIn(Options options);

}  // namespace adapters::cms
