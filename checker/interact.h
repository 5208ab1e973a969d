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
#include <string_view>
#include <type_traits>

#include "checker/startup.h"
#include "checker/text.h"
#include "platform/platform.h"

namespace checker {

// The bytes held for the solution before they are sent: a reply is sent whole as long as
// it fits, and a pipe takes this much in one write while its reader reads.
inline constexpr std::size_t SendBufferSize = 65536;

// A stream the program writes: the stream to the solution, or the next pass's input
// (checker/passes.h), which is kept whole for the run's report instead of being sent.
// Cleared (all zero) until a start-up opens it.
struct OutStream {
    platform::File file;   // the pipe or FIFO to the solution
    std::uint32_t held;    // bytes in `bytes` not sent yet
    bool opened;           // from start-up until `quit` closes it
    bool gone;             // the solution stopped reading: everything written is dropped
    bool kept;             // never sent: more than the buffer holds is a checker failure
    unsigned char bytes[SendBufferSize];
};
using SolutionStream = OutStream;

// An out stream that keeps what is written, cleared.
constexpr OutStream keptStream() {
    OutStream stream{};
    stream.kept = true;
    return stream;
}

extern SolutionStream toSolution;

// What a writer takes: a text's bytes, a literal of any length, a Cp866 text, a
// std::string_view, or any of them chosen by a condition, all as they stand.
struct Piece {
    std::string_view bytes;

    template <class S>
        requires std::is_convertible_v<const S&, std::string_view>
    constexpr Piece(const S& given) : bytes(given) {}
    Piece(const Text& text) : bytes(view(text)) {}
    constexpr Piece(const char* data, std::size_t size) : bytes(data, size) {}
};

// Writes `text` as it stands.
void write(OutStream& stream, Piece text);

// Writes one byte.
void writeChar(OutStream& stream, char c);

// Writes `value` in decimal, a minus sign first when negative: any value a reader of the
// library gives (`readInteger`'s 16 bits, `readLongInt`'s 32) and more.
void writeInteger(OutStream& stream, long long value);

// Writes `value` as `appendReal` appends it (checker/text.h).
void writeReal(OutStream& stream, double value, int decimals);

// Ends a line with LF alone, on every system.
void endLine(OutStream& stream);

// Writes `text` and ends the line.
void writeLine(OutStream& stream, Piece text);

// Sends what is held now. Never needed: every read from the solution and `quit` send
// first. A solution that has stopped reading makes it drop the bytes, never fail.
void flush(OutStream& stream);

// Sends what is held and closes the stream, so that the solution sees its input end.
// Does nothing when the stream is not opened. `quit` calls it.
void close(OutStream& stream);

// The solution as the peer of the stream that reads its output: an interactor's form
// names it, and the run connects the two through it.
extern const Peer solutionPeer;

// The whole run of an interactor in the library's own protocol (`ownInteractor`):
//     NAME input answer [result] <from_solution >to_solution
// The solution's output is standard input, what is sent to it goes to standard output,
// and the verdict is reported as every run's: the console on standard error or the
// result file, and the exit code. Never returns.
[[noreturn]] void runInteractor(int argc, char** argv, CheckerRoutine routine);

}  // namespace checker
