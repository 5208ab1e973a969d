// The validators' readers, messages, run and constraints report, in process over the fake
// platform, each file delivered in chunks of every size so that refills fall everywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "checker/detail/validate.h"
#include "checker/readers.h"
#include "checker/validate.h"
#include "tests/support/in_process.h"

namespace v = checker::validate;

namespace {

// Holds the check of the current case, so that lambdas with captures can be run through `routine`,
// a plain function without any. validate() sets it before each run.
std::function<void(const v::Arguments&)> body;
std::function<void()> afterReset;  // what a case sets up on the fake platform, once reset
void routine(const v::Arguments& arguments) { body(arguments); }

// What one run left behind: 42, 43 or 1 as the exit code, and the texts it wrote.
struct Outcome {
    int exitCode;
    std::string message;  // standard error
    std::string report;   // the constraints report, when one was written
};

// Runs `check` as an input validator on `file`, with `arguments` after the program's name.
Outcome validate(const std::string& file, std::function<void(const v::Arguments&)> check,
                 std::vector<std::string> arguments = {}, std::size_t chunk = static_cast<std::size_t>(-1),
                 bool answer = false, const std::string* input = nullptr) {
    // The program's name goes first, as in a real argument list. The run below is given a count of
    // 0 and a null array, so the arguments come from the fake platform, which gets them here.
    arguments.insert(arguments.begin(), "validator");
    fake::reset(arguments);
    fake::addFile("test.file", {file});
    if (input) fake::addFile("test.in", {*input});
    fake::setReadChunk(chunk);
    if (afterReset) afterReset();
    // Used once and cleared, so that the setup of one case does not carry over into the next call.
    afterReset = nullptr;
    body = std::move(check);
    // Both readers are globals that outlive a run; they start afresh here so that the position and
    // bytes of the previous case do not leak into this one.
    v::file = {};
    v::input = {};
    testing_support::InProcessRun run =
        testing_support::runInProcess([answer] { v::detail::run(0, nullptr, routine, answer, "test.file"); });
    // An absent report and an empty one both give an empty string here. A test that must tell them
    // apart looks at the fake platform's record itself.
    auto written = fake::record().written.find("report.txt");
    return {run.exitCode, fake::record().standardError,
            written == fake::record().written.end() ? std::string() : written->second};
}

// The first line of a message.
std::string firstLine(const std::string& message) { return message.substr(0, message.find('\n')); }

constexpr std::int64_t Least = INT64_MIN;
constexpr std::int64_t Greatest = INT64_MAX;

// Bounds are inclusive, and a number too large for 64 bits is still reported as above or below its
// bound, not as bad syntax. 18446744073709551617 is 2^64 + 1: arithmetic that wrapped would see 1
// and accept it. Syntax comes before bounds, so "01" is refused although 1 lies within 0 to 9.
TEST(ValidateIntegers, SyntaxAndBoundsAtEveryEdge) {
    // A 1 and 100 zeros, 101 digits in all, far longer than a message shows. Messages keep the
    // first 40 bytes of a token, a minus sign included, which is why the negative case expects
    // only 39 digits after the sign.
    const std::string hundredDigits = "1" + std::string(100, '0');
    struct Case {
        std::string token;
        std::int64_t low, high;
        std::string message;  // empty when valid
    } cases[] = {
        {"0", 0, 0, ""},
        {"-1", -1, 1, ""},
        {"1", -1, 1, ""},
        {"2", -1, 1, "x = 2 is above 1"},
        {"-2", -1, 1, "x = -2 is below -1"},
        {"9223372036854775807", Least, Greatest, ""},
        {"-9223372036854775808", Least, Greatest, ""},
        {"9223372036854775808", Least, Greatest, "x = 9223372036854775808 is above 9223372036854775807"},
        {"-9223372036854775809", Least, Greatest, "x = -9223372036854775809 is below -9223372036854775808"},
        {"18446744073709551617", Least, Greatest, "x = 18446744073709551617 is above 9223372036854775807"},
        {"999999999999999999", 0, Greatest, ""},
        {"1000000000000000000", 0, 999999999999999999, "x = 1000000000000000000 is above 999999999999999999"},
        {hundredDigits, Least, Greatest, "x = " + hundredDigits.substr(0, 40) + "... is above 9223372036854775807"},
        {"-" + hundredDigits, Least, Greatest, "x = -" + hundredDigits.substr(0, 39) + "... is below -9223372036854775808"},
        {"-0", -1, 1, "x: an integer expected, \"-0\" found"},
        {"01", 0, 9, "x: an integer expected, \"01\" found"},
        {"00", 0, 9, "x: an integer expected, \"00\" found"},
        {"+1", 0, 9, "x: an integer expected, \"+1\" found"},
        {"1.0", 0, 9, "x: an integer expected, \"1.0\" found"},
        {"1e3", 0, 9999, "x: an integer expected, \"1e3\" found"},
        {"-", 0, 9, "x: an integer expected, \"-\" found"},
        {"0" + hundredDigits, Least, Greatest, "x: an integer expected, \"0" + hundredDigits.substr(0, 39) + "\"... found"},
        {"", 0, 9, "x: an integer expected, a line end found"},
        {" 1", 0, 9, "x: an integer expected, a blank found"},
        {"\t1", 0, 9, "x: an integer expected, a tab found"},
        {"\xc2\xb9", 0, 9, "x: an integer expected, byte \\xc2 found"},
    };
    // Every case runs once for each chunk size, so that a token is also met split between two
    // reads. The result must not depend on where the split falls.
    for (std::size_t chunk : testing_support::chunkSizes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.token + " chunk " + std::to_string(chunk));
            std::int64_t value = 0;
            Outcome o = validate(c.token + "\n", [&](const v::Arguments&) {
                value = v::integer("x", c.low, c.high);
                v::lineEnd();
            }, {}, chunk);
            if (c.message.empty()) {
                EXPECT_EQ(o.exitCode, 42) << o.message;
                // The number printed back must equal its token, which works because each accepted
                // integer has a single spelling: "-0", "+1" and leading zeros are refused.
                EXPECT_EQ(std::to_string(value), c.token);
            } else {
                EXPECT_EQ(o.exitCode, 43);
                // The token opens the file, so the fault is at 1:1 in every rejected case, also
                // where the first byte is a blank, a tab or the line end.
                EXPECT_EQ(firstLine(o.message), "1:1: " + c.message);
            }
        }
    }
}

// The fault is placed at the element or separator that caused it, not at the start of the run. In
// "3 -1 0 11" the fourth number starts at byte 8, hence 1:8; with line ends between the numbers
// the same value is at 4:1.
TEST(ValidateIntegers, ARunInOneCall) {
    std::vector<std::int64_t> stored(4);
    struct Case {
        std::string file;
        char separator;
        std::string message;
    } cases[] = {
        {"3 -1 0 10\n", ' ', ""},
        {"3\n-1\n0\n10\n", '\n', ""},
        {"3 -1 0 11\n", ' ', "1:8: a = 11 is above 10"},
        {"3\n-1\n0\n11\n", '\n', "4:1: a = 11 is above 10"},
        {"3 -1  0 10\n", ' ', "1:6: a: an integer expected, a blank found"},
        {"3 -1\t0 10\n", ' ', "1:5: a: a blank expected, a tab found"},
        {"3 -1 0\n10\n", ' ', "1:7: a: a blank expected, a line end found"},
        {"3 -1 0\n", ' ', "1:7: a: a blank expected, a line end found"},
        {"3 -1 0 10 4\n", ' ', "1:10: a line end expected, a blank found"},
    };
    for (std::size_t chunk : testing_support::chunkSizes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file + " chunk " + std::to_string(chunk));
            Outcome o = validate(c.file, [&](const v::Arguments&) {
                // The separator is read between elements and not after the last one, so the caller
                // still reads what follows. That is why a fifth number shows up as a blank where
                // lineEnd() wanted the end, at byte 10.
                v::integers("a", 4, -1, 10, stored.data(), c.separator);
                v::lineEnd();
            }, {}, chunk);
            if (c.message.empty()) {
                EXPECT_EQ(o.exitCode, 42) << o.message;
                EXPECT_EQ(stored, (std::vector<std::int64_t>{3, -1, 0, 10}));
            } else {
                EXPECT_EQ(o.exitCode, 43);
                EXPECT_EQ(firstLine(o.message), c.message);
            }
        }
    }
}

TEST(ValidateReals, ExactBoundsDecimalsAndEachForm) {
    const std::string hundredDigits = "1" + std::string(100, '0');
    // With no form switched on, exponents, negative zeros and a point without digits on both sides
    // are refused. Each flag admits its own form only: negativeZero lets "-0" pass but not "-0.0",
    // and negativeZeroDecimals the reverse. A lone "." stays refused even with both point flags
    // set.
    const v::RealForms plain{};
    struct Case {
        std::string token, low, high;
        int minDecimals, maxDecimals;
        v::RealForms forms;
        std::string message;
    } cases[] = {
        {"10", "0", "10", 0, 7, plain, ""},
        {"10.0000000", "0", "10", 0, 7, plain, ""},
        {"10.0000001", "0", "10", 0, 7, plain, "p = 10.0000001 is above 10"},
        {"-0.0000001", "0", "10", 0, 7, plain, "p = -0.0000001 is below 0"},
        {"0.0000001", "0.0000001", "0.0000002", 7, 7, plain, ""},
        {"0.00000009", "0.0000001", "0.0000002", 8, 8, plain, "p = 0.00000009 is below 0.0000001"},
        {"-1.5", "-1.5", "-0.5", 1, 1, plain, ""},
        {"-1.51", "-1.5", "-0.5", 1, 2, plain, "p = -1.51 is below -1.5"},
        {"-0.49", "-1.5", "-0.5", 1, 2, plain, "p = -0.49 is above -0.5"},
        {hundredDigits, "0", "1", 0, 0, plain, "p = " + hundredDigits.substr(0, 60) + "... is above 1"},
        {"0.5", "0", "1", 2, 2, plain, "p = 0.5 has 1 decimal, 2 expected"},
        {"0.505", "0", "1", 1, 2, plain, "p = 0.505 has 3 decimals, 1 to 2 expected"},
        {"1", "0", "1", 1, 2, plain, "p = 1 has 0 decimals, 1 to 2 expected"},
        {"0.50", "0", "1", 2, 2, plain, ""},
        {"00.5", "0", "1", 1, 1, plain, "p: a real expected, \"00.5\" found (a leading zero)"},
        {"+0.5", "0", "1", 1, 1, plain, "p: a real expected, \"+0.5\" found"},
        {"0,5", "0", "1", 1, 1, plain, "p: a real expected, \"0,5\" found"},
        {"-0", "-1", "1", 0, 1, plain, "p: a real expected, \"-0\" found (a negative zero)"},
        {"-0.0", "-1", "1", 0, 1, plain, "p: a real expected, \"-0.0\" found (a negative zero)"},
        {"-0", "-1", "1", 0, 1, {.negativeZero = true}, ""},
        {"-0.0", "-1", "1", 0, 1, {.negativeZero = true}, "p: a real expected, \"-0.0\" found (a negative zero)"},
        {"-0.0", "-1", "1", 0, 1, {.negativeZeroDecimals = true}, ""},
        {"-0.00", "-1", "1", 0, 2, {.negativeZeroDecimals = true}, ""},
        {"-0", "-1", "1", 0, 1, {.negativeZeroDecimals = true}, "p: a real expected, \"-0\" found (a negative zero)"},
        {"1e0", "-1", "1", 0, 1, plain, "p: a real expected, \"1e0\" found (an exponent)"},
        {"1e0", "-1", "1", 0, 1, {.exponent = true}, ""},
        {"1.5E-1", "0", "0.15", 0, 1, {.exponent = true}, ""},
        {"1.5e-1", "0", "0.14", 0, 1, {.exponent = true}, "p = 1.5e-1 is above 0.14"},
        {"1e1", "0", "1", 0, 1, {.exponent = true}, "p = 1e1 is above 1"},
        {"1e", "0", "1", 0, 1, {.exponent = true}, "p: a real expected, \"1e\" found"},
        {".5", "0", "1", 0, 1, plain, "p: a real expected, \".5\" found (no digit before the point)"},
        {".5", "0", "1", 0, 1, {.leadingPoint = true}, ""},
        {"5.", "0", "5", 0, 1, plain, "p: a real expected, \"5.\" found (no digit after the point)"},
        {"5.", "0", "5", 0, 1, {.trailingPoint = true}, ""},
        {".", "0", "5", 0, 1, {.leadingPoint = true, .trailingPoint = true}, "p: a real expected, \".\" found"},
    };
    for (std::size_t chunk : testing_support::chunkSizes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.token + " chunk " + std::to_string(chunk));
            char copy[128] = {};
            std::size_t length = 0;
            Outcome o = validate(c.token + "\n", [&](const v::Arguments&) {
                // The token's bytes go to `copy` and their number is returned; the comparison
                // below relies on that length and not on a terminator. The buffer of 128 bytes
                // also exceeds the longest token in the table, 101 bytes.
                length = v::real("p", c.low, c.high, c.minDecimals, c.maxDecimals, c.forms, copy);
                v::lineEnd();
            }, {}, chunk);
            if (c.message.empty()) {
                EXPECT_EQ(o.exitCode, 42) << o.message;
                EXPECT_EQ(std::string(copy, length), c.token);
            } else {
                EXPECT_EQ(o.exitCode, 43);
                EXPECT_EQ(firstLine(o.message), "1:1: " + c.message);
            }
        }
    }
}

// Words, lines, literals, blanks and line ends, on multi-line files with CRs, tabs and
// bytes from 128 up: the position of the first fault, and the end-of-file check.
TEST(ValidateText, PositionsOnMultiLineFiles) {
    // The format does not check the end of the file itself: the run does so once the routine has
    // returned. The cases with something after the third line depend on that.
    auto format = [](const v::Arguments&) {
        v::literal("CASE ");
        v::integer("k", 1, 9);
        v::lineEnd();
        // Exactly as large as the greatest length allowed for the word, with no room for a
        // terminator after 8 letters.
        char name[8];
        v::word("name", 1, 8, v::lowercase, name);
        v::space();
        v::word("code", 2, 2, v::uppercase);
        v::lineEnd();
        // line() reads its own line end, so no lineEnd() follows. The least length of 0 makes an
        // empty third line valid.
        v::line("text", 0, 12, v::printable);
    };
    // Faults in a literal or a word are placed at its start: "ab\xe9" is reported at 2:1, with the
    // bad byte's place, 3, in the text. The last case gives its length, 19, because the NUL it
    // ends with would otherwise be lost in building the string.
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {"CASE 1\nabc XY\nany text ok\n", ""},
        {"CASE 1\nabc XY\n\n", ""},
        {"CASE 1\r\nabc XY\nany\n", "1:7: a line end expected, a CR found"},
        {"CASE\t1\nabc XY\nany\n", "1:1: \"CASE \" expected, \"CASE\" then a tab found"},
        {"case 1\nabc XY\nany\n", "1:1: \"CASE \" expected, 'c' found"},
        {"CASE 1\nab\xe9 XY\nany\n", "2:1: name: byte \\xe9 at its byte 3, only a-z allowed"},
        {"CASE 1\nabcdefghi XY\nany\n", "2:1: name is too long: 9 bytes, 1 to 8 expected"},
        {"CASE 1\nabc X\nany\n", "2:5: code is too short: 1 byte, 2 expected"},
        {"CASE 1\nabc XY \nany\n", "2:7: a line end expected, a blank found"},
        {"CASE 1\nabc XY\nany\ttab\n", "3:1: text: a tab at its byte 4, only printable ASCII allowed"},
        {"CASE 1\nabc XY\nthirteen byte\n", "3:1: text is too long: 13 bytes, 0 to 12 expected"},
        {"CASE 1\nabc XY\nany", "3:4: a line end expected, the end of the file found"},
        {"CASE 1\nabc XY\nany\n\n", "4:1: the end of the file expected, a line end found"},
        {"CASE 1\nabc XY\nany\n ", "4:1: the end of the file expected, a blank found"},
        {"CASE 1\nabc XY\nany\n\x1a", "4:1: the end of the file expected, byte \\x1a found"},
        {std::string("CASE 1\nabc XY\nany\n\0", 19), "4:1: the end of the file expected, a NUL byte found"},
    };
    for (std::size_t chunk : testing_support::chunkSizes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file + " chunk " + std::to_string(chunk));
            Outcome o = validate(c.file, format, {}, chunk);
            if (c.message.empty()) {
                EXPECT_EQ(o.exitCode, 42) << o.message;
            } else {
                EXPECT_EQ(o.exitCode, 43);
                EXPECT_EQ(firstLine(o.message), c.message);
            }
        }
    }
}

// After the position and the reason come the line, with invisible bytes escaped, and a caret under
// the fault. The shown part reaches 41 bytes from the fault on: 40 ones and their line end fit, so
// "\n" is shown, but after 41 ones the line end is the 42nd byte and is left out.
TEST(ValidateText, TheLineShownWithItsInvisibleBytesAndACaret) {
    auto pair = [](const v::Arguments&) {
        v::integer("a", 0, 99);
        v::space();
        v::integer("b", 0, 99);
        v::lineEnd();
        v::require(false, "a relation fails");
    };
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {"1\t2\n", "1:2: a blank expected, a tab found\n1\\t2\\n\n ^\n"},
        {"\xff 100\n", "1:1: a: an integer expected, byte \\xff found\n\\xff 100\\n\n^\n"},
        {"1 \xff\n", "1:3: b: an integer expected, byte \\xff found\n1 \\xff\\n\n  ^\n"},
        {"12 100\n", "1:4: b = 100 is above 99\n12 100\\n\n   ^\n"},
        {"1 2\n", "2:1: a relation fails\n\n^\n"},
        {"1 2\nmore\n", "2:1: a relation fails\nmore\\n\n^\n"},
        {std::string(40, '1') + "\n", "1:1: a = " + std::string(40, '1') + " is above 99\n" + std::string(40, '1') + "\\n\n^\n"},
        {std::string(41, '1') + "\n", "1:1: a = " + std::string(40, '1') + "... is above 99\n" + std::string(41, '1') + "\n^\n"},
        {"1 2" + std::string(40, ' ') + "\n",
         "1:4: a line end expected, a blank found\n1 2" + std::string(40, ' ') + "\\n\n   ^\n"},
        {"12 " + std::string(40, '1') + "\n",
         "1:4: b = " + std::string(40, '1') + " is above 99\n12 " + std::string(40, '1') + "\\n\n   ^\n"},
    };
    // The line is shown as far as the buffer holds it: a tiny block shows only its own bytes.
    const bool wholeLines = platform::ReadBlockSize >= 64;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Outcome o = validate(c.file, pair);
        EXPECT_EQ(o.exitCode, 43);
        EXPECT_EQ(wholeLines ? o.message : firstLine(o.message), wholeLines ? c.message : firstLine(c.message));
    }
    // Far into a long line the shown part starts 30 bytes before the fault.
    std::string longLine = std::string(50, 'x') + "\t\n";
    Outcome o = validate(longLine, [](const v::Arguments&) {
        v::literal(std::string(50, 'x'));
        v::lineEnd();
    });
    // The tab is byte 51, so 20 of the 50 x's are dropped and 30 remain. The caret is indented by
    // 33: the three dots and those 30 bytes.
    if (wholeLines) {
        EXPECT_EQ(o.message, "1:51: a line end expected, a tab found\n..." + std::string(30, 'x') + "\\t\\n\n" +
                             std::string(33, ' ') + "^\n");
    }
}

// 42 valid, 43 invalid, and 1 for every fault of the validator itself: never 43.
TEST(ValidateRun, AFaultOfTheValidatorIsNeverARejection) {
    // This content is valid for `reads`, so where a case expects 1, the cause is the routine or
    // its arguments and not the file.
    const std::string one = "1\n";
    auto reads = [](const v::Arguments&) {
        v::integer("x", 0, 9);
        v::lineEnd();
    };
    // The first line of the message is compared whole, so a fault shows no position, unlike a
    // rejection. A routine that leaves the line end unread is not seen as a fault: the end-of-file
    // check finds a byte left over at 1:2 and rejects.
    struct Case {
        const char* what;
        std::function<void(const v::Arguments&)> check;
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    } cases[] = {
        {"valid", reads, {}, 42, ""},
        {"a routine that forgets the end", [](const v::Arguments&) { v::integer("x", 0, 9); }, {}, 43,
         "1:2: the end of the file expected, a line end found"},
        {"bounds in the wrong order", [](const v::Arguments&) { v::integer("x", 9, 0); }, {}, 1,
         "validator fault: the bounds of x are in the wrong order"},
        {"word bounds in the wrong order", [](const v::Arguments&) { v::word("w", 3, 2, v::digits); }, {}, 1,
         "validator fault: the bounds of w are in the wrong order"},
        {"a real's bad bound", [](const v::Arguments&) { v::real("r", "1e3", "2", 0, 0); }, {}, 1,
         "validator fault: a bound of r is no plain real of at most 40 digits before its point: \"1e3\""},
        {"a real's decimals", [](const v::Arguments&) { v::real("r", "0", "2", 2, 1); }, {}, 1,
         "validator fault: the decimals of a real must range within 0 to 40, in order"},
        {"the routine's own fault", [](const v::Arguments&) { v::fault("unknown argument"); }, {"--what"}, 1,
         "validator fault: unknown argument"},
        {"a routine that accepts by itself, before the end",
         [](const v::Arguments&) { checker::quit(checker::ok, ""); }, {}, 1,
         "validator fault: the routine ended the run itself: a validator's routine returns, or rejects"},
        {"a routine that judges as a checker",
         [](const v::Arguments&) { checker::quit(checker::presentationError, "bad"); }, {}, 1,
         "validator fault: the routine ended the run itself: a validator's routine returns, or rejects"},
        {"a constraints file without its path", reads, {"--constraints_file"}, 1,
         "validator fault: --constraints_file needs a path"},
        {"the arguments reach the routine without the library's",
         [](const v::Arguments& a) {
             // The library takes out its own flag and that flag's path, even from between a
             // routine's flag and its value, and the program's name too: "--max-n" and "5" are
             // left, at indexes 0 and 1.
             if (a.count != 2 || std::string(a.items[0]) != "--max-n" || std::string(a.items[1]) != "5")
                 v::fault("wrong arguments");
             v::integer("x", 0, 9);
             v::lineEnd();
         },
         {"--max-n", "--constraints_file", "report.txt", "5"}, 42, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome o = validate(one, c.check, c.arguments);
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(firstLine(o.message), c.message);
    }

    // validate() resets the fake platform itself, so the write fault is set up through this hook,
    // after that reset and before the run.
    afterReset = [] { fake::failWritesTo("report.txt", fake::WriteFault::create); };
    // The file passes every check, yet the result is 1: a report that cannot be written overrides
    // acceptance.
    Outcome unwritable = validate(one, reads, {"--constraints_file", "report.txt"});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(firstLine(unwritable.message), "validator fault: the constraints report cannot be written to report.txt");

    // A read fault of the file validated is the validator's, not the file's.
    fake::reset({"validator"});
    // Set up by hand, since validate() has no way to ask for a read fault. Only three of the four
    // numbers arrive: at a plain end of file that would be a rejection, 43, so the 1 expected
    // below shows that the read fault takes precedence.
    fake::addFile("test.file", {"1 2 3", true});
    v::file = {};
    testing_support::InProcessRun faulty = testing_support::runInProcess([] {
        v::detail::run(0, nullptr, [](const v::Arguments&) { v::integers("a", 4, 0, 9); }, false, "test.file");
    });
    EXPECT_EQ(faulty.exitCode, 1);
}

// An answer validator takes the input's path as its first argument and opens it before the routine
// runs. The path is not passed on, so the routine sees a count of 0.
TEST(ValidateRun, AnAnswerValidatorReadsTheInputAsItLikes) {
    const std::string input = "7\n";
    // The answer is at most the input's number, read from the input as a checker reads.
    auto answer = [](const v::Arguments& a) {
        if (a.count != 0) v::fault("no arguments");
        // The upper bound comes from the input, 7, so an answer of 7 is valid and 8 is not.
        v::integer("answer", 0, checker::readLongInt(v::input));
        v::lineEnd();
    };
    Outcome o = validate("7\n", answer, {"test.in"}, static_cast<std::size_t>(-1), true, &input);
    EXPECT_EQ(o.exitCode, 42) << o.message;
    Outcome above = validate("8\n", answer, {"test.in"}, static_cast<std::size_t>(-1), true, &input);
    EXPECT_EQ(above.exitCode, 43);
    EXPECT_EQ(firstLine(above.message), "1:1: answer = 8 is above 7");
    // An input that cannot be opened, or no path to one at all, is a fault of the run and gives 1,
    // although the answer 3 is well within the bound.
    Outcome missing = validate("3\n", answer, {"absent.in"}, static_cast<std::size_t>(-1), true, &input);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(firstLine(missing.message), "validator fault: the input file cannot be opened: absent.in");
    Outcome none = validate("3\n", answer, {}, static_cast<std::size_t>(-1), true, &input);
    EXPECT_EQ(none.exitCode, 1);
}

TEST(ValidateReport, OneLinePerCheckWithItsReachAndExactValues) {
    int lineOfN = 0;
    auto format = [&](const v::Arguments&) {
        // Must stay directly above the v::integer call: the 1 added to __LINE__ names the next
        // line, which the first report key is compared with.
        lineOfN = __LINE__ + 1;
        std::int64_t n = v::integer("n", 1, 10);
        v::space();
        // Null means the values are checked but not stored. The count is the n just read, 3, so
        // the run takes the rest of the first line.
        v::integers("a", n, -5, 5, nullptr, ' ', v::Reach::notLow);
        v::lineEnd();
        v::line("first name", 1, 4, v::lowercase);
        v::real("p", "0", "1.50", 1, 2);
        v::lineEnd();
        v::real("q", "-1", "1", 1, 1, {}, nullptr, v::Reach::neither);
        v::lineEnd();
    };
    // Three numbers follow n, then one line for each remaining check. The seven values read must
    // give five report lines, because a run of integers shares one.
    Outcome o = validate("3 5 -1 2\nabcd\n1.50\n0.5\n", format, {"--constraints_file", "report.txt"});
    ASSERT_EQ(o.exitCode, 42) << o.message;
    // Each key is the check's file, line and column: one line in the format, its column apart.
    std::string file = "validate_test.cpp:";
    std::vector<std::string> lines;
    // Collects the lines without their line ends. A last piece with no line end would not be
    // counted.
    for (std::size_t at = 0, end; (end = o.report.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(o.report.substr(at, end - at));
    ASSERT_EQ(lines.size(), 5u) << o.report;
    // Drops the key, up to the first blank, and leaves the name, the two reach flags, the least
    // and greatest seen and the two bounds.
    auto fieldsOf = [](const std::string& line) { return line.substr(line.find(' ') + 1); };
    // rfind with a start of 0 tests for a prefix. The key must begin with this file's bare name
    // and the line of the call; the column after it is left open.
    EXPECT_EQ(lines[0].substr(0, lines[0].find(' ')).rfind(file + std::to_string(lineOfN) + ":", 0), 0u) << lines[0];
    EXPECT_EQ(fieldsOf(lines[0]), "n 0 0 3 3 1 10");
    EXPECT_EQ(fieldsOf(lines[1]), "a 1 1 -1 5 -5 5");  // -5 need not be reached
    // A line reports its length, not its content, under its name with ".length" added, and a blank
    // in the name becomes an underscore so that the fields can still be split at blanks.
    EXPECT_EQ(fieldsOf(lines[2]), "first_name.length 0 1 4 4 1 4");
    // Values and bounds keep the spelling they were given: 1.50 stays 1.50, and it reaches the
    // upper bound.
    EXPECT_EQ(fieldsOf(lines[3]), "p 0 1 1.50 1.50 0 1.50");
    // 0.5 touches neither -1 nor 1, but with Reach::neither both bounds count as reached.
    EXPECT_EQ(fieldsOf(lines[4]), "q 1 1 0.5 0.5 -1 1");
    // Every pair of keys must differ, including those of checks with similar arguments, since the
    // key is what tells one check from another when reports are merged.
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            EXPECT_NE(lines[i].substr(0, lines[i].find(' ')), lines[j].substr(0, lines[j].find(' ')));

    // Over many values of one check, the least and the greatest; nothing without the flag.
    auto many = [](const v::Arguments&) {
        // One call site is one check, so the four values share a single report line.
        for (int k = 0; k < 4; ++k) {
            v::real("r", "-10", "10", 0, 3);
            v::lineEnd();
        }
    };
    Outcome reals = validate("2.5\n-0.125\n10.000\n3\n", many, {"--constraints_file", "report.txt"});
    ASSERT_EQ(reals.exitCode, 42) << reals.message;
    // The last byte, the line end, is cut off before comparing. 10.000 counts as reaching the
    // bound 10 and is reported as the file wrote it, and 3 and 2.5 leave no trace.
    EXPECT_EQ(fieldsOf(reals.report.substr(0, reals.report.size() - 1)), "r 0 1 -0.125 10.000 -10 10");
    Outcome silent = validate("1\n", [](const v::Arguments&) {
        v::integer("x", 0, 1);
        v::lineEnd();
    });
    EXPECT_EQ(silent.exitCode, 42);
    // Looks at the record because an empty report string alone would not show that no file was
    // written.
    EXPECT_TRUE(fake::record().written.empty());
}

}  // namespace
