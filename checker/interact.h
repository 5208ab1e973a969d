// Interaction with the solution while it runs. The solution's output is `outputStream`,
// read as it arrives: a reader looks at a byte only when it needs it, so that the verdict
// depends on the solution's bytes alone and never on how they were split into writes.
// What the checker sends goes through `toSolution`, a fixed buffer that is sent in one
// write before any read from the solution may wait, and by `quit` before the verdict is
// settled (for a verdict other than accepted, only what the pipe takes without waiting):
// no flush is ever needed. Once the solution stops reading, what is written to
// it is dropped; the verdict then follows from what it wrote, which the next read sees
// end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "checker/startup.h"
#include "checker/text.h"
#include "platform/platform.h"

namespace checker {

// The bytes held for the solution before they are sent: a reply is sent whole as long as
// it fits, and a pipe takes this much in one write while its reader reads.
inline constexpr std::size_t SendBufferSize = 65536;

// The stream to the solution; cleared (all zero) until an interactive start-up opens it.
struct SolutionStream {
    platform::File file;   // the pipe or FIFO to the solution
    std::uint32_t held;    // bytes in `bytes` not sent yet
    bool opened;           // from start-up until `quit` closes it
    bool gone;             // the solution stopped reading: everything written is dropped
    unsigned char bytes[SendBufferSize];
};

extern SolutionStream toSolution;

// Writes `text` as it stands.
void write(SolutionStream& stream, Bytes text);

// Writes one byte.
void writeChar(SolutionStream& stream, char c);

// Writes `value` in decimal, a minus sign first when negative.
void writeInteger(SolutionStream& stream, long long value);

// Writes `value` as `appendReal` appends it (checker/text.h).
void writeReal(SolutionStream& stream, double value, int decimals);

// Ends a line with LF alone, on every system.
void endLine(SolutionStream& stream);

// Writes `text` and ends the line.
void writeLine(SolutionStream& stream, Bytes text);

// Sends what is held now. Never needed: every read from the solution and `quit` send
// first. A solution that has stopped reading makes it drop the bytes, never fail.
void flush(SolutionStream& stream);

// Sends what is held and closes the stream, so that the solution sees its input end.
// Does nothing when the stream is not opened. `quit` calls it.
void close(SolutionStream& stream);

// Multi-pass problems, where the checker makes the next run's input from this one: the
// pass this run judges, 1 for the first, as the protocol's start-up found it from what
// the earlier passes kept. Always 1 in a protocol without passes.
extern std::int32_t currentPass;

// Ends the pass as accepted (after the end-of-output test of `ok`) with `nextInput` as
// the next pass's input; the bytes must live until the run ends, as any of the caller's
// do, since this never returns. In a protocol without passes, a checker failure.
[[noreturn]] void acceptWithNextPass(std::string_view nextInput, Bytes comment);

namespace detail {
// Set by a protocol's start-up that runs passes: the next pass's input that
// `acceptWithNextPass` asked for, which its report writes only for an accepted verdict.
struct NextPass {
    bool supported;         // the protocol runs passes
    bool requested;         // acceptWithNextPass was called
    std::string_view input; // the next pass's input
};
extern NextPass nextPass;
}  // namespace detail

// Opens `stream` over `file` and makes every read of the solution's output and every
// `quit` send first: for a protocol's start-up.
void openToSolution(SolutionStream& stream, platform::File file);

// Runs an interactor's routine once its protocol's start-up has opened the streams;
// a routine that returns is a checker failure. Never returns.
[[noreturn]] void runInteraction(CheckerRoutine routine);

// The whole run of an interactor in the library's own protocol:
//     NAME input answer [result] <from_solution >to_solution
// The solution's output is standard input, what is sent to it goes to standard output,
// and the verdict is reported as every run's: the console on standard error or the
// result file, and the exit code. Never returns.
[[noreturn]] void runInteractor(int argc, char** argv, CheckerRoutine routine);

}  // namespace checker
