// Inside the validators: the reader's position, the constraints report and the message
// writer, shared by the readers (checker/validate.cpp) and the runs
// (checker/validate_start.cpp). A validator includes checker/validate.h and never this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checker/validate.h"

namespace checker::validate::detail {

// A validator's run, reading the validated file from `fileName` when it is not null (the
// tests' way in) and else from standard input.
[[noreturn]] void run(int argc, char** argv, Routine routine, bool answer, const char* fileName);

// Where the reader stands in lines: the line of the look-ahead (1-based) and the place in
// the file of that line's first byte. Only a line end moves them, and every LF of a file
// that is valid so far is read by a reader that knows it ends a line.
struct Position {
    std::uint64_t line;       // the look-ahead's line
    std::uint64_t lineStart;  // where that line starts
};
extern Position position;

// The path of the constraints report; null when none is asked for, and then no check
// records anything.
extern const char* reportPath;

// Forgets every check recorded and goes back to the first line, as at the start of a run.
void reset();

// The constraints report, one line per check, into `to` (room bytes): its length, or
// `room` when it does not fit.
std::size_t formatReport(char* to, std::size_t room);

// How the run came to `quit`: only a rejection exits 43 and only a run that checked the
// file's end exits 42, so that a routine that calls `quit` itself, with any code, is taken
// for a fault of the validator.
enum class Ending : std::uint8_t { none, rejected, accepted };
extern Ending ending;

// Ends the run: the file is invalid, with `message` at the byte `offset` of the file.
[[noreturn]] void rejectAt(std::uint64_t offset, std::string_view message);

// A message built in place, cut at its capacity.
struct Message {
    char bytes[640];   // the first `length` are the message
    std::size_t length;

    void add(std::string_view piece);
    void addNumber(std::int64_t value);
    // The bytes as a message shows them: in quotes, the invisible ones written \t, \r,
    // \n, \xHH, at most 40 of them and then "..." when there were more.
    void addQuoted(std::string_view bytes, bool more = false);
    // The byte, or the end of the file when `byte` is negative, in words: "a tab".
    void addByte(int byte);
    std::string_view text() const { return {bytes, length}; }
};

}  // namespace checker::validate::detail
