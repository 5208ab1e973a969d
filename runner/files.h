// The runner's files: paths joined in fixed room, small files read whole, the report on
// standard output, and the runner's own failures, which end it after its clean-up.
#pragma once

#include <cstddef>
#include <string_view>

namespace runner {

struct Path {
    char bytes[4096];
    const char* c() const { return bytes; }
};

// `folder`/`name`; a path longer than the room is the runner's failure.
Path join(const char* folder, std::string_view name);

bool exists(const char* name);

// The file's first `room` bytes at most, their count in `length`; false when it cannot be
// opened.
bool readSmallFile(const char* name, char* bytes, std::size_t room, std::size_t& length);

// Copies a file whole; false on a fault.
bool copyFile(const char* from, const char* to);

// The report: its bytes as formatted, lines ended by LF alone on every system.
[[gnu::format(printf, 1, 2)]] void say(const char* format, ...);

// The runner itself cannot go on (a wrong call, a program that does not start): the
// message on standard error, the clean-up, exit code 2.
[[noreturn]] void fail(const char* what, const char* detail = "");

// Run by fail, at the run's end and when the runner is asked to end: kills what still
// runs and removes the runner's own files. It does only what a signal handler may.
void cleanUp();

}  // namespace runner
