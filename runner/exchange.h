// One pass: the interactor and the solution started, connected through the runner, which
// relays every byte between them (so that a transcript only observes), and waited for
// within the limit. Nothing here decides a verdict; it records what happened in the order
// the judging systems look at it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "runner/options.h"

namespace runner {

enum { interactor = 0, solution = 1 };

struct PassRun {
    platform::Ending ending[2];
    std::int64_t time[2];     // microseconds from each program's start to its end
    bool killedAtLimit[2];
    bool killedAfterVerdict;  // the solution, once the interactor's verdict was final
    // The interactor's end was known before the solution's: by the order the two were
    // reaped, or (DOMjudge, which closes the solution's input at once) from the moment the
    // interactor closed its stream to the solution, the first the solution could know of it.
    bool interactorFirstReaped;
    bool interactorFirstClosed;
    // The interactor had closed its stream to the solution while the solution, still
    // running, was kept waiting for that end (problemtools holds it until a program ends).
    bool solutionInputHeld;
    bool fifosRefused;        // CMS: the manager did not open its FIFOs in the sandbox's order
    char outcome[256];        // the interactor's standard output, where the protocol reports there
    std::size_t outcomeLength;
};

// Decides, as soon as the interactor's end is known, whether the solution can still change
// the verdict; false kills it at once.
using StillOpen = bool (*)(const Settings& settings, const PassRun& run, const char* feedback);

PassRun runPass(const Settings& settings, const char* input, const char* feedback, const char* folder,
                StillOpen stillOpen);

// The programs still running: the clean-up kills them.
void killRunning();

}  // namespace runner
