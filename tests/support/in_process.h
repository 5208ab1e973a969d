// Runs the checker library inside the test process over the fake platform, and hands
// back what a judging system would have seen.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "checker/startup.h"
#include "tests/fake/fake_platform.h"

namespace testing_support {

// Read sizes for fake::setReadChunk: one, two and three bytes at a time put the stream
// buffer's refills everywhere; the last delivers as much as asked for.
inline constexpr std::size_t chunkSizes[] = {1, 2, 3, static_cast<std::size_t>(-1)};

struct InProcessRun {
    int exitCode;                               // -1 when the body returned without exiting
    std::string console;                        // as fake::Record::console
    std::map<std::string, std::string> written; // result files by name
    int opens;                                  // files opened for reading
    std::string terminal;                       // as fake::Record::terminal
};

// Zeroes the library's globals, as at the start of a process.
void clearLibraryState();

// Clears the library's state, runs `body` until the fake exit, and collects the record.
// The fake platform's files and arguments are the caller's to set up beforehand.
InProcessRun runInProcess(const std::function<void()>& body);

// A whole run: arguments (argument 0 first) through start-up into `routine`, over the
// named files. The fake platform is reset first.
InProcessRun runChecker(std::vector<std::string> arguments,
                        const std::map<std::string, std::string>& files,
                        checker::CheckerRoutine routine);

}  // namespace testing_support
