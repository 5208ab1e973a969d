// The runner's command line.
#pragma once

#include <cstdint>

#include "runner/protocols.h"

namespace runner {

inline constexpr int mostArguments = 64;

struct Settings {
    const Protocol* protocol;
    System system;
    std::int64_t limit;      // the solution's wall-clock limit, in microseconds
    const char* transcript;  // the .interaction file to write, or null
    const char* feedback;    // the feedback folder the caller keeps, or null
    bool checker;            // a checker that does not interact: the solution reads the input
    int passes;              // the most passes a multi-pass problem may take
    const char* interactor;
    const char* input;
    const char* answer;
    const char* solution[mostArguments + 1];
};

// Reads the command line; a wrong one shows the usage and ends the runner with exit code 2.
Settings readCommandLine(int argc, char** argv);

}  // namespace runner
