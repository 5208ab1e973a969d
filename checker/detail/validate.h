// Inside the validators: the reader's position, the constraints report and the message
// writer, shared by the readers (checker/validate.cpp) and the runs
// (checker/validate_start.cpp). A validator includes checker/validate.h and never this.
#pragma once

#include <algorithm>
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

// The constraints report's records (checker/constraints.cpp), kept by the readers.
enum class Kind : std::uint8_t { integer, length, real };
// Records the values read by one check: integers and lengths.
void noteValues(const Where& where, std::string_view name, Kind kind, Reach reach, std::int64_t low,
                std::int64_t high, std::int64_t least, std::int64_t greatest);
// Records a real read by one check, its bounds and value as their texts.
void noteReal(const Where& where, std::string_view name, Reach reach, std::string_view low, std::string_view high,
              std::string_view value);

// Writes `value` in decimal at `to + n`, moving n past it.
void appendDigits(char* to, std::size_t& n, std::uint64_t value);

// Compares two reals written in any form a reader takes: -1, 0 or 1.
int compareReals(std::string_view a, std::string_view b);

// What the readers of every kind share (checker/validate.cpp).

// The bytes a token of numbers or words runs over: printable ASCII but the blank. A
// token is taken whole up to any other byte, so that `12a` and `1.5` are shown as the
// integer they fail to be.
inline bool inToken(unsigned char b) { return b > 32 && b < 127; }

// A token gathered across blocks: its first bytes, and its whole length.
constexpr std::size_t TokenRoom = 4096;
struct Token {
    char bytes[TokenRoom];
    std::size_t length;  // the whole token's, which may pass TokenRoom
    bool allDigits;      // every byte past TokenRoom is a digit
    std::string_view kept() const { return {bytes, std::min(length, TokenRoom)}; }
};
extern Token token;

// The look-ahead's byte, or -1 at the file's end.
int lookAhead();
// Ends the run: `what` expected at the look-ahead, whatever stands there.
[[noreturn]] void expected(std::string_view name, std::string_view what);
// Takes the token from the look-ahead on into `token`: the bytes `inToken` holds.
void gather();
// A fault of the validator unless the bounds of `name` are in order.
void checkOrder(std::string_view name, bool inOrder);

}  // namespace checker::validate::detail
