// The protocols the runner speaks, each a row of one table: how its interactor is called,
// where the test's input and the outcome go, whether passes follow, which judging system
// decides by default, and how its ending is read. The facts themselves (exit codes, file
// names, outcome lines) come from the adapters' table, so that the runner reads exactly
// what the adapters write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace runner {

// The judging systems whose decisions the runner follows.
enum class System { problemtools, domjudge, cms };
std::string_view nameOf(System system);

// What the interactor told, in its protocol.
enum class Told { accepted, partial, wrongAnswer, presentationError, rejected, judgeError };

struct Telling {
    Told told;
    char points[40];  // a partial credit's points, as the protocol gives them
    const char* why;  // for a judge error the runner found itself: what was wrong
};

// What the interactor left behind at its end.
struct InteractorEnd {
    platform::Ending ending;
    std::string_view outcome;  // its standard output, where the protocol reports there
    const char* feedback;      // the feedback folder, where the protocol has one
};

enum class Arguments {
    files,             // INTERACTOR input answer
    filesAndFeedback,  // INTERACTOR input answer feedback/
    fifos,             // INTERACTOR from_solution to_solution
};

struct Protocol {
    std::string_view name;
    Arguments arguments;
    bool inputOnStandardInput;     // the interactor reads the test's input on standard input
    bool outcomeOnStandardOutput;  // and reports on standard output
    bool passes;                   // an accepted pass may ask for another
    System system;                 // the system that decides by default
    Telling (*decode)(const InteractorEnd& end);
};

// The three rows: own, kattis, cms. Null for another name.
const Protocol* protocolNamed(std::string_view name);
inline constexpr std::string_view protocolNames = "own|kattis|cms";

// A decimal number without sign: digits, an optional fraction, an optional exponent, with
// blanks (a line end among them) before and after; its value in `value`. Scores and
// outcomes must be this and nothing else.
bool readDecimal(std::string_view text, double& value);

}  // namespace runner
