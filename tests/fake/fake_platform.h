// A platform for in-process tests: files served from memory, scripted read faults, the
// console and the result files recorded, and a process exit that throws `Exit` back to
// the test instead of ending it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace fake {

// Thrown by platform::exitProcess; `code` is the low 8 bits, as a parent process sees.
struct Exit {
    int code;
};

// Everything the checker did through the platform during one run.
struct Record {
    std::string console;                        // console text, colours as "{n}", the tone as "{tone}"
    std::map<std::string, std::string> written; // result files by name, as written
    int opens = 0;                              // files opened for reading
};

struct FakeFile {
    std::string bytes;
    bool readFault = false;  // once the bytes are delivered, reads fail instead of ending
    bool sizeFault = false;  // the length cannot be taken
};

// Forgets every file and record, and sets the arguments (argument 0 first).
void reset(std::vector<std::string> arguments);

// Makes `name` readable with `file`'s content and faults.
void addFile(const std::string& name, FakeFile file);

// Result file names whose writing fails.
void failWritesTo(const std::string& name);

// Reads deliver at most this many bytes at once (default: as many as asked for).
void setReadChunk(std::size_t bytes);

const Record& record();

}  // namespace fake
