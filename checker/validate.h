// Validators: readers that accept a jury's file only when it holds exactly the bytes its
// format allows. Nothing is skipped: a blank is one byte 32, a line ends with LF alone, and
// the file ends right after its last line's LF. The first fault rejects the file: its
// message, `LINE:COLUMN: what was expected, what was found` and the line with a caret,
// goes to standard error and the run ends as invalid (43). A fault of the validator
// itself (a wrong call, bounds in the wrong order, a report that cannot be written) ends
// it with 1, never 43.
//
// Every reader takes the name the message and the constraints report give the value, and
// the place of its call, which keys the check in the report. Nothing is allocated and no
// value is kept: a routine that needs the values stores them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <version>
#ifdef __cpp_lib_source_location
#include <source_location>
#endif

#include "checker/bytes.h"
#include "checker/stream.h"

namespace checker::validate {

// Where a check is written in the validator's source: its key in the constraints report.
struct Where {
    const char* file;   // the source file, as the compiler names it
    unsigned line;
    unsigned column;

    // The place of the call whose default argument this is: the reader's caller. The
    // standard library's where it has one, else the compiler's own builtins.
#ifdef __cpp_lib_source_location
    static constexpr Where current(std::source_location here = std::source_location::current()) {
        return {here.file_name(), here.line(), here.column()};
    }
#else
    static constexpr Where current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                   unsigned column = __builtin_COLUMN()) {
        return {file, line, column};
    }
#endif
};

// The file validated, on standard input.
extern CheckedStream file;
// The test's input for an answer validator, read with the library's readers or the
// stream's own functions as the routine likes; unopened for an input validator.
extern CheckedStream input;

// The arguments handed to the routine: the command line after the program (and, for an
// answer validator, after the input file), `--constraints_file PATH` taken out.
struct Arguments {
    int count;                  // how many
    const char* const* items;   // each whole, as given
};

// The jury's routine: reads the whole file through the readers below, and returns. The
// end of the file is checked after it returns.
using Routine = void (*)(const Arguments& arguments);

// The bytes a word or a line may hold, and how a message names them.
struct ByteSet {
    CharSet bytes;            // the bytes allowed
    const char* description;  // for messages: "a-z", "printable ASCII"
};
inline constexpr ByteSet lowercase{charRange('a', 'z'), "a-z"};
inline constexpr ByteSet uppercase{charRange('A', 'Z'), "A-Z"};
inline constexpr ByteSet letters{charRange('a', 'z') | charRange('A', 'Z'), "a-z and A-Z"};
inline constexpr ByteSet digits{charRange('0', '9'), "0-9"};
inline constexpr ByteSet alphanumeric{charRange('a', 'z') | charRange('A', 'Z') | charRange('0', '9'),
                                      "a-z, A-Z and 0-9"};
// Bytes 33 to 126: what a word of printable ASCII holds.
inline constexpr ByteSet visible{charRange('!', '~'), "printable ASCII without the blank"};
// Bytes 32 to 126: what a line of printable ASCII holds, blanks included.
inline constexpr ByteSet printable{charRange(' ', '~'), "printable ASCII"};

// Which bounds of a check a test set is meant to reach. A bound marked as not meant to be
// reached reads as reached in the constraints report, so that no tool warns of it; the
// least and greatest values seen are written as they are.
enum class Reach : std::uint8_t {
    both,      // both bounds should be reached by some test
    notLow,    // the lower bound need not be
    notHigh,   // the upper bound need not be
    neither,   // neither need be
};

// The forms of a real beyond `-?(0|[1-9][0-9]*)(\.[0-9]+)?`, each invalid unless named.
struct RealForms {
    bool negativeZero = false;          // `-0`
    bool negativeZeroDecimals = false;  // `-0.0`, `-0.00`: a negative zero with a point
    bool exponent = false;       // `1e5`, `2.5E-3`: an e or E and a signed integer
    bool leadingPoint = false;   // `.5`, `-.5`
    bool trailingPoint = false;  // `5.`
};

// One integer, `-?(0|[1-9][0-9]*)`, from `low` to `high`; a fault of the validator when
// low > high.
std::int64_t integer(std::string_view name, std::int64_t low, std::int64_t high, Reach reach = Reach::both,
                     Where where = Where::current());

// `count` integers, each from `low` to `high`, with one `separator` (a blank or a line end)
// between two, nothing before the first nor after the last; each stored in `into[k]` when
// `into` is not null. At the speed of one byte loop over the run.
void integers(std::string_view name, std::int64_t count, std::int64_t low, std::int64_t high,
              std::int64_t* into = nullptr, char separator = ' ', Reach reach = Reach::both,
              Where where = Where::current());

// One real from `low` to `high` (decimal texts, compared exactly), with `minDecimals` to
// `maxDecimals` digits after its point (0 allows none and no point). The token is copied
// to `into` (at least 128 bytes) when it is not null; returns its length. The bounds must
// be reals of the plain form, in order, with at most 40 digits before the point, and
// maxDecimals at most 40; anything else is a fault of the validator.
std::size_t real(std::string_view name, std::string_view low, std::string_view high, int minDecimals,
                 int maxDecimals, RealForms forms = {}, char* into = nullptr, Reach reach = Reach::both,
                 Where where = Where::current());

// A word: bytes of `allowed` up to a blank, a line end or the end of the file, from
// `minLength` to `maxLength` of them. Copied to `into` (maxLength bytes) when it is not
// null; returns its length.
std::size_t word(std::string_view name, std::size_t minLength, std::size_t maxLength, const ByteSet& allowed,
                 char* into = nullptr, Reach reach = Reach::both, Where where = Where::current());

// A line: bytes of `allowed` up to its LF, which is read too, from `minLength` to
// `maxLength` of them before it. Copied as `word` is; returns its length.
std::size_t line(std::string_view name, std::size_t minLength, std::size_t maxLength, const ByteSet& allowed,
                 char* into = nullptr, Reach reach = Reach::both, Where where = Where::current());

// The bytes of `text`, exactly.
void literal(std::string_view text);

// One blank (byte 32).
void space();

// One line end (LF alone).
void lineEnd();

// A relation the routine checks: when `holds` is false the file is invalid, with
// `message` at the position where the reader stands (the start of what comes next).
void require(bool holds, std::string_view message);

// Rejects the file with `message` at the position where the reader stands.
[[noreturn]] void reject(std::string_view message);

// Ends the run as a fault of the validator itself (exit 1), with `message`: a wrong
// argument, an impossible setting.
[[noreturn]] void fault(std::string_view message);

// Reads a whole argument as an integer of the plain form, into `value`: false when it is
// none or does not fit in 64 bits.
bool parseInteger(std::string_view text, std::int64_t& value);

// The runs of an input validator, `NAME [arguments] < test.in`, and an answer validator,
// `NAME test.in [arguments] < test.ans`: valid exits 42, invalid 43, a fault 1. With
// `--constraints_file PATH` anywhere among the arguments, the constraints report is
// written there on acceptance.
// Each is a form of the library's one start (checker/startup.h) with a report of its own.
[[noreturn]] void runInputValidator(int argc, char** argv, Routine routine);
[[noreturn]] void runAnswerValidator(int argc, char** argv, Routine routine);

}  // namespace checker::validate
