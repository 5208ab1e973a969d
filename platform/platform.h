// The checker's one interface to the operating system: arguments, console, tone, files
// and process exit. Each system has its own implementation beside this header. Calls
// report a status and never decide a verdict; the library turns failures into verdicts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The read block comes from the build (platform/CMakeLists.txt), or, for a checker compiled
// by hand against an installed library, from the header the install writes beside this one.
#if !defined(CHECKER_READ_BLOCK) && __has_include("platform/read_block.h")
#include "platform/read_block.h"
#endif
#ifndef CHECKER_READ_BLOCK
#error "the system's build sets CHECKER_READ_BLOCK, its read block in bytes (platform/CMakeLists.txt)"
#endif

namespace platform {

// The bytes one read of a file asks for, and so the size of each stream's buffer: the
// system's own, set by its build. Large where memory is plenty (a huge output is read in
// few calls), a few KiB where the whole program lives in 64 KiB.
inline constexpr std::size_t ReadBlockSize = CHECKER_READ_BLOCK;

// Called once, first: keeps the arguments as the C runtime divided them and chooses
// the console mode (a terminal, or bytes exactly as held).
void initialise(int argc, char** argv);

// The number of arguments after the program's own path.
int argumentCount();

// Argument k, whole: 0 is the program's own path ("" when the system gives none),
// 1 to argumentCount() the rest. These are the bytes that openForReading and
// writeNewFile take for a name, which need not be the bytes a text shows for it.
const char* argument(int k);

// A name as texts show it: code page 866 bytes. Where the system's own names are held
// otherwise, each character is converted and one the code page lacks becomes `?`. The
// view lasts until the next call.
std::string_view shownName(std::string_view name);

// Sets the console's foreground colour to a palette number, 0 to 15; the background stays.
void setConsoleColour(int palette);

// Writes code page 866 bytes to the console at the cursor, adding nothing. Faults are ignored.
void writeConsole(std::string_view bytes);

// The standard streams that another judging system's protocol reads.
enum class StandardStream { output, error };

// Writes `bytes` to standard output or standard error exactly as they stand, for a peer
// that reads them (never the console's glyphs or colours): true when every byte went out.
bool writeStandard(StandardStream stream, std::string_view bytes);

// Sounds a tone of the given frequency for the given time, where the console can.
void soundTone(int hertz, int milliseconds);

// An open file; its meaning belongs to the implementation.
struct File {
    std::intptr_t handle;  // the system's descriptor or handle
};

// Opens a named file with read access only; false when it is missing, not readable,
// or a directory.
bool openForReading(File& file, const char* name);

// The open file's length in bytes, taken without write access; false when it cannot be had.
bool fileSize(const File& file, std::int64_t& size);

// Reads up to `capacity` bytes: the number read, 0 at the end of the file, -1 on a fault.
std::ptrdiff_t readFile(File& file, unsigned char* buffer, std::size_t capacity);

// Closes the file; faults are ignored.
void closeFile(File& file);

// Interaction with a program that runs beside the checker, through pipes or FIFOs. A
// write to a reader that has gone never raises a signal (initialise sees to that): it
// fails, and the caller drops what it meant to send.

// The process's standard input and output as files: the pipes from and to the solution
// in an interactive run. They are not closed by the process's end before the checker
// closes them.
File standardInputFile();
File standardOutputFile();

// Opens an existing named file for writing only, never creating or emptying it: the FIFO
// to the solution, which waits until the solution's side opens it. False on a failure.
bool openForWriting(File& file, const char* name);

// Writes every byte, in one call when the file takes them whole (a pipe does, while its
// reader reads): false on a fault, a reader that has gone included.
bool writeFile(File& file, const unsigned char* bytes, std::size_t count);

// Writes what the file takes at once, without waiting for its reader, and drops the rest:
// false when not every byte went out. Where the system cannot tell, as for a Windows
// pipe, it writes as writeFile does.
bool writeFileNow(File& file, const unsigned char* bytes, std::size_t count);

// Appends `bytes` to the named file, creating it when missing: true when every step
// succeeded.
bool appendToFile(const char* name, std::string_view bytes);

// Removes the named file; false when it was not there or cannot be removed. An open file
// stays readable through what opened it.
bool removeFile(const char* name);

// Creates the named file, or empties it when it exists, writes `bytes` and closes it:
// true when every step succeeded. What reached the file before a fault stays there.
bool writeNewFile(const char* name, std::string_view bytes);

// Running programs side by side, for the local runner of interactors.

// A program started by startProgram, until waitForAny finds its end.
struct Program {
    std::intptr_t handle;  // the system's process identifier or handle
    std::intptr_t group;   // what killProgram ends: the process group, or the job object
};

// How a program ended.
struct Ending {
    bool signalled;  // ended by a signal (or, on Windows, an exception), whose number is `code`
    int code;        // the exit code's low 8 bits, or the signal's number
};

// A pipe: what is written to `writeEnd` is read from `readEnd`. Neither end is inherited
// by a program started later unless handed to it.
bool makePipe(File& readEnd, File& writeEnd);

// Makes a FIFO of that name (a named pipe that two programs open by name).
bool makeFifo(const char* name);

// Opens a FIFO made by makeFifo, for writing or for reading, waiting as such an open does
// until the other side opens it, but no longer than the clock reaching `deadline` or the
// end of `peer`, the program meant to open the other side: false then, or on a failure.
// The peer's end stays for waitForAny to find.
bool openFifo(File& file, const char* name, bool forWriting, std::int64_t deadline, const Program& peer);

// True when both names lead to one existing file (a link or another spelling included).
bool sameFile(const char* one, const char* other);

// Makes a new folder of its own under the system's temporary folder (TMPDIR where it is
// set), its name in `path` (room bytes); false when it cannot.
bool makeTemporaryFolder(char* path, std::size_t room);

// Removes an empty folder; faults are ignored.
void removeFolder(const char* name);

// Starts the program `arguments[0]` with `arguments` (ended by a null) and standard input
// and output from `input` and `output`; standard error is the caller's. A name without a
// folder is looked for along PATH, as a shell does. No other file of the caller's is open
// in it, its signals are as a new program's are (none ignored, none blocked), and it
// starts a process group (a job) of its own, so that killProgram ends whatever it starts
// too. `program` is filled before any signal handler of the caller's can run again, so
// that a handler sees every program that may be running. False (and `program` all zero)
// when it cannot be started.
bool startProgram(Program& program, const char* const* arguments, File input, File output);

// A clock that only goes forward, in microseconds.
std::int64_t clockMicroseconds();

// A file waitForAny watches: for bytes to read (or its end), or for room to write (or its
// reader's end).
struct Watched {
    File file;
    bool forWriting;
    bool ready;  // set by waitForAny
};

// Waits until one of the `count` programs still running (`running[i]`) ends, a watched
// file is ready, or the clock reaches `deadline`, whichever comes first. The program whose
// end came first, if any, gets running[i] false and its ending (one a call, so that ends
// are seen in their order); each file ready gets `ready` true.
void waitForAny(Program* programs, bool* running, Ending* endings, int count, Watched* files, int fileCount,
                std::int64_t deadline);

// Writes what the pipe takes without waiting for its reader: the number of bytes taken (0
// when it is full), or -1 when its reader has gone or on a fault. Where the system cannot
// write without waiting, as for a Windows pipe, it writes every byte.
std::ptrdiff_t writeWithoutWaiting(File& file, const unsigned char* bytes, std::size_t count);

// Ends a running program at once, and everything it started in its group; waitForAny
// then finds it ended. Harmless after its end, and on a record all zero.
void killProgram(Program& program);

// Calls `cleanUp` when the process is asked to end (SIGTERM, SIGINT, SIGHUP; a console's
// Ctrl+C or close), then ends as that request would. `cleanUp` may use only what a signal
// handler may: kill programs, remove files and folders. False when it cannot be set.
bool onEndRequest(void (*cleanUp)());

// Ends the process; the caller sees the low 8 bits of the code.
[[noreturn]] void exitProcess(int code);

}  // namespace platform
