// A platform for in-process tests: files served from memory, scripted read, size and
// write faults, the console and the result files recorded, and a process exit that throws
// `Exit` back to the test instead of ending it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace fake {

// Thrown by platform::exitProcess; `code` is the low 8 bits, as a parent process sees.
struct Exit {
    int code;
};

// Everything the checker did through the platform during one run.
struct Record {
    std::string console;                        // console text, colours as "{n}", the tone as "{tone}"
    std::string terminal;                       // the console as a POSIX terminal shows it, tone aside
    std::string standardOutput;                 // what writeStandard sent to standard output
    std::string standardError;                  // and to standard error, apart from the console
    std::map<std::string, std::string> written; // result files by name, as written
    int opens = 0;                              // files opened for reading
    std::string sent;                           // bytes written to files opened for writing
    int writes = 0;                             // writeFile calls
};

inline constexpr std::size_t NoFault = static_cast<std::size_t>(-1);

struct FakeFile {
    std::string bytes;
    bool readFault = false;          // once the bytes are delivered, reads fail instead of ending
    bool sizeFault = false;          // the length cannot be taken
    std::size_t faultAt = NoFault;   // reads fail once this many bytes are delivered
    std::vector<std::size_t> readSizes = {};  // its own read sizes, as setReadSizes; none: the run's
};

// How writing a result file fails.
enum class WriteFault {
    create,  // it cannot be created: an old file stays as it was
    write,   // it is emptied, and the write fails after the first half of the bytes
    close,   // every byte is written, and the close reports the loss
};

// Forgets every file and record, and sets the arguments (argument 0 first).
void reset(std::vector<std::string> arguments);

// Makes `name` readable with `file`'s content and faults.
void addFile(const std::string& name, FakeFile file);

// Result file names whose writing fails.
void failWritesTo(const std::string& name, WriteFault fault = WriteFault::close);

// A result file already on disk before the run.
void leaveOnDisk(const std::string& name, const std::string& bytes);

// Bytes delivered so far from the open file.
std::size_t delivered(const platform::File& file);

// A read size that delivers as many bytes as are asked for.
inline constexpr std::size_t Whole = static_cast<std::size_t>(-1);
// A read size that delivers up to the first byte of the next token (one of the bytes other
// than tab, LF, VT, FF, CR and blank after another) and no further, so that the read ends
// one byte into it.
inline constexpr std::size_t IntoToken = Whole - 1;

// Reads deliver at most this many bytes at once (default: as many as asked for).
void setReadChunk(std::size_t bytes);

// Reads deliver at most these many bytes in turn, after the last from the first again, as
// a pipe hands out what its writer wrote in pieces; each open file keeps its own turn.
void setReadSizes(std::vector<std::size_t> sizes);

// A named list of read sizes, for a test to run over each.
struct ReadSizes {
    const char* name;
    std::vector<std::size_t> sizes;
};

// The eight schedules of read sizes every reader and comparison test runs over: whole,
// byte by byte and a few bytes at a time; reads that end one byte into each token; a short
// read after a long one, which leaves the long one's bytes in the buffer past the short
// one's end; and reads of exactly the vector steps' widths (16, 32, 64) and one past them.
const std::vector<ReadSizes>& readSchedules();

const Record& record();

}  // namespace fake
