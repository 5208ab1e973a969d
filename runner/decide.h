// The verdict of a pass, decided in the order of the judging system the runner follows.
#pragma once

#include "runner/exchange.h"
#include "runner/protocols.h"

namespace runner {

enum class Verdict { accepted, partial, wrongAnswer, presentationError, rejected, judgeError, timeLimit, runTimeError };

struct Decision {
    Verdict verdict;
    const char* words;  // the system's own words for it, where it has them (CMS's sandbox)
};

// What the interactor told: its ending read in its protocol, a manager that did not open
// its FIFOs and an interactor stopped at the runner's limit being failures.
Telling tellingOf(const Settings& settings, const PassRun& run, const char* feedback);

// problemtools (DOMjudge in substance too): the interactor failed, a judge error; it ended
// first and rejected, that rejection; the solution past its limit, time limit; the
// solution ended by a signal or a non-zero exit, run-time error; else the interactor's
// verdict. CMS: the manager failed, an evaluation failure; the solution's sandbox failed,
// its verdict; else the manager's outcome.
Decision decide(System system, const PassRun& run, const Telling& told);

// Whether the solution can still change the verdict once the interactor has ended.
bool solutionStillCounts(const Settings& settings, const PassRun& run, const char* feedback);

const char* nameOf(Verdict verdict);

// The report's lines after the verdict: each program's end, the systems that would decide
// otherwise, and why a judge error is one where the runner found it.
void reportPass(const Settings& settings, const PassRun& run, const Telling& told, const Decision& decision);

}  // namespace runner
