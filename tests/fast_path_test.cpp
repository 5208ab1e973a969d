// The readers' inline paths at their edges. `readLongInt` and `readLine` take a short token
// or line straight from the buffer only when the look-ahead stands 16 bytes and more into
// it with 32 bytes and more after it, so every case here puts its token or line behind a
// first line of 15 bytes and more and before a trailer of 32 bytes and more. What each
// reader gives is checked against the readers' rules written out byte by byte below, not
// against another path of the library: a fault shared by two paths is still a fault.
#include "checker/readers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "checker/verdict.h"
#include "fuzz/reference.h"
#include "tests/support/in_process.h"
#include "tests/support/process.h"

namespace checker {
namespace {

using testing_support::cp866;
using testing_support::InProcessRun;
using testing_support::runInProcess;

// A buffer that holds a whole case: the inline paths can run, and each case must reach them.
// A tiny block (the tests' twin of the library) never lets them run, and the cases read
// through the general paths instead, with the same results.
constexpr bool InlinePathsReachable = StreamBufferSize >= 4096;

std::string tooLong() { return cp866("Слишком длинная строка во входном файле"); }
std::string noInteger() { return cp866("Неожиданный конец файла, ожидалось целое число"); }
std::string notInteger16() { return cp866("Слишком большое число (ожидалось Integer)"); }
std::string quoting(std::string_view token) {
    std::string message = cp866("Вместо \"") + std::string(token) + cp866("\" ожидалось целое число");
    return message.substr(0, MaxTextLength);
}

bool blank(unsigned char b) { return b == 9 || b == 10 || b == 13 || b == 32; }

// What a reader made of the bytes at its look-ahead: its value, or the comment of the
// presentation error that ended the run, and the bytes left after it (what it left
// current first), up to the end of the stream.
struct Outcome {
    std::string value;
    std::string fault;
    std::string rest;

    bool operator==(const Outcome&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Outcome& o) {
        return out << "{value [" << o.value << "], fault [" << o.fault << "], rest " << testing::PrintToString(o.rest)
                   << "}";
    }
};

enum class Reader { longInt, integer, line };

// The reader's rules, byte by byte, over `bytes`, the stream from the look-ahead on: a
// 26 ends it under the DOS text rule, and is a byte like any other under the other.
Outcome expectedOutcome(std::string_view bytes, Reader reader, FileEnd rule) {
    if (rule == FileEnd::atMarker) bytes = bytes.substr(0, bytes.find('\x1a'));
    std::size_t at = 0;
    auto take = [&](auto joins) {
        std::size_t from = at;
        while (at < bytes.size() && joins(static_cast<unsigned char>(bytes[at]))) ++at;
        return bytes.substr(from, at - from);
    };
    Outcome o;
    if (reader == Reader::line) {
        std::string_view line = take([](unsigned char b) { return b != '\n' && b != '\r'; });
        if (line.size() > MaxTextLength) return {"", tooLong(), ""};
        if (at < bytes.size() && bytes[at] == '\r') ++at;
        if (at < bytes.size() && bytes[at] == '\n') ++at;
        o.value = std::string(line);
    } else {
        take(blank);
        if (at == bytes.size()) return {"", noInteger(), ""};
        std::string_view token = take([](unsigned char b) { return !blank(b); });
        if (token.size() > MaxTextLength) return {"", tooLong(), ""};
        std::optional<std::int32_t> value = reference::parse(token);
        if (!value) return {"", quoting(token), ""};
        if (reader == Reader::integer && (*value < -32768 || *value > 32767)) return {"", notInteger16(), ""};
        o.value = std::to_string(*value);
    }
    o.rest = std::string(bytes.substr(at));
    return o;
}

// The file: a first line of `lead` bytes and its LF, then `bytes`. The first line is read
// with readLine, which leaves the look-ahead at `bytes`, lead + 1 bytes into the buffer;
// then `reader` runs. `reached` tells whether the look-ahead stood where the inline path
// may read; a result file is named so that a fault's comment comes back whole.
Outcome runAfterALine(std::size_t lead, const std::string& bytes, Reader reader, FileEnd rule, bool& reached,
                      const std::vector<std::size_t>& sizes) {
    std::string file(lead, 'L');
    file += '\n';
    file += bytes;
    fake::reset({"check"});
    fake::addFile("team.out", {file});
    fake::setReadSizes(sizes);
    Outcome o;
    reached = false;
    InProcessRun run = runInProcess([&] {
        resultFileName = "res";
        open(outputStream, "team.out", output, rule);
        readLine(outputStream);
        // The inline paths read 33 bytes from the look-ahead for a line, 17 for an integer.
        reached = detail::buffered(outputStream).count > (reader == Reader::line ? 33u : 16u);
        switch (reader) {
        case Reader::longInt: o.value = std::to_string(readLongInt(outputStream)); break;
        case Reader::integer: o.value = std::to_string(readInteger(outputStream)); break;
        case Reader::line: o.value = std::string(view(readLine(outputStream))); break;
        }
        while (!isAtEnd(outputStream)) o.rest += static_cast<char>(advance(outputStream));
    });
    if (run.exitCode == -1) return o;
    const std::string head =
        ".Result Number = 2\r\n.Result Description = " + cp866("PE Неверный формат вывода") + "\r\n.Check Comments = ";
    const std::string& result = run.written["res"];
    if (run.exitCode == 0 && result.starts_with(head) && result.ends_with("\r\n"))
        return {"", result.substr(head.size(), result.size() - head.size() - 2), ""};
    return {"", "not a presentation error: " + run.console + result, ""};
}

// Runs one case at each of the leads, read whole and by every schedule of read sizes, and
// checks it against the rules; read whole in a build whose buffer holds the case, the
// look-ahead must also have reached the inline path's place.
// Under the DOS text rule a 26 ends the stream where it stands, so that a case with one
// near its start leaves too few bytes for the inline path; under the other rule the 26 is
// read there as any other byte.
void expectAsTheRules(const std::string& bytes, Reader reader, std::initializer_list<std::size_t> leads) {
    for (FileEnd rule : {FileEnd::atMarker, FileEnd::atLastByte}) {
        const Outcome expected = expectedOutcome(bytes, reader, rule);
        const bool cut = rule == FileEnd::atMarker && bytes.find('\x1a') != std::string::npos;
        for (std::size_t lead : leads) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(bytes) << " after a line of " << lead
                                            << (rule == FileEnd::atMarker ? ", 26 ends the file" : ", 26 a byte"));
            bool reached = false;
            EXPECT_EQ(runAfterALine(lead, bytes, reader, rule, reached, {fake::Whole}), expected);
            EXPECT_TRUE(reached || cut || !InlinePathsReachable) << "the case does not reach the inline path";
            // Reads that end one byte into each token, and a step's width after a long read,
            // which leaves the long one's bytes past the short one's end: the inline paths
            // meet both now and then. The readers' own tests take every schedule.
            for (std::size_t schedule : {std::size_t{1}, std::size_t{4}}) {
                const fake::ReadSizes& reads = fake::readSchedules()[schedule];
                EXPECT_EQ(runAfterALine(lead, bytes, reader, rule, reached, reads.sizes), expected) << "reads " << reads.name;
            }
        }
    }
}

// 32 bytes and more after every case: integers and lines that the readers would take on
// the inline paths too, so that a step that takes a wrong length shows in the rest.
const std::string trailer = " 5 -6 77 line\r\nmore 123456789 0 text\n";

// Tokens at each bound of the inline integer path: every digit count from 1 to 11, the
// 32-bit bounds on both sides and one past them, signs, and the forms it leaves to the
// general path.
std::vector<std::string> boundaryTokens() {
    std::vector<std::string> tokens = {
        "0", "-0", "+0", "00", "-00", "2147483647", "-2147483647", "2147483648", "-2147483648", "2147483649",
        "-2147483649", "4294967295", "4294967296", "4294967297", "-4294967296", "9999999999", "-9999999999",
        "1000000000", "-1000000000", "0000000000", "-0000000000", "0002147483647", "+2147483647", "+2147483648",
        "32767", "32768", "-32768", "-32769", "65535", "65536", "-", "+", "--1", "-+1", "$1F", "-$10",
        "12345678901", "-12345678901", "99999999999", "1999999999", "2999999999", "2147483650", "3147483647",
        "2147483657", "2147483748", "2147484647", "2147493647", "2147583647", "2148483647", "2157483647",
        "2247483647",
    };
    for (std::size_t digits = 1; digits <= 11; ++digits) {
        const std::size_t most = digits < 10 ? digits : 10;
        tokens.push_back(std::string(digits, '9'));
        tokens.push_back(std::string("-").append(digits, '9'));
        tokens.push_back(std::string("1").append(digits - 1, '0'));
        tokens.push_back(std::string("-").append(std::string_view("9081726354").substr(0, most)));
        tokens.push_back(std::string("1234567890").substr(0, most));
        tokens.push_back(std::string("0987654321").substr(0, most));
    }
    return tokens;
}

TEST(InlineIntegerPath, BoundaryTokensReadAsTheRulesSay) {
    // Before the token: nothing, one blank of each kind (the look-ahead), or two blanks.
    const char* befores[] = {"", " ", "\t", "\n", "\r", "  ", "\r\n"};
    // After it: each blank, a 26, and the trailer at once.
    const char* afters[] = {" ", "\t", "\n", "\r", "\x1a"};
    for (const std::string& token : boundaryTokens()) {
        for (const char* before : befores) {
            for (const char* after : afters) {
                for (Reader reader : {Reader::longInt, Reader::integer})
                    expectAsTheRules(before + token + after + trailer, reader, {15, 16, 21, 30});
            }
        }
    }
}

// Every byte value next to a token: as the look-ahead before it, as the byte after it,
// after its sign, and inside its digits. Only the four blanks separate tokens and only a
// 26 ends the file: a form feed, a NUL or any other control byte joins the token, which
// then fails, and so do the bytes next to the digits ('/', ':') and every byte from 128.
TEST(InlineIntegerPath, EveryNeighbouringByte) {
    const std::string tokens[] = {"12", "-12", "7", "1234567890", "2147483647", "-2147483648"};
    for (int value = 0; value < 256; ++value) {
        const std::string b(1, static_cast<char>(value));
        for (const std::string& token : tokens) {
            expectAsTheRules(b + token + " " + trailer, Reader::longInt, {15, 16});
            expectAsTheRules(" " + b + token + " " + trailer, Reader::longInt, {15});
            expectAsTheRules(token + b + " " + trailer, Reader::longInt, {15, 16});
            expectAsTheRules(" " + token + b + trailer, Reader::longInt, {15});
            std::string inside = token;
            inside.insert(inside.size() / 2 + 1, b);
            expectAsTheRules(" " + inside + " " + trailer, Reader::longInt, {15});
        }
        expectAsTheRules(" -" + b + "5 " + trailer, Reader::longInt, {15});
    }
}

// Many tokens in a row, each after the one blank the one before left current, over
// every offset against the inline path's 16-byte load: each value as the rules give it.
TEST(InlineIntegerPath, TokensInARow) {
    std::string bytes;
    for (int k = 0; k < 40; ++k) {
        bytes += std::to_string((k % 2 ? -1 : 1) * (static_cast<long long>(k) * 104729 % 2147483647));
        bytes += k % 5 == 4 ? "\r\n" : " ";
    }
    bytes += trailer;
    for (std::size_t lead = 15; lead <= 31; ++lead) {
        std::string file(lead, 'L');
        file += '\n';
        file += bytes;
        fake::reset({"check"});
        fake::addFile("team.out", {file});
        std::vector<std::int32_t> values;
        InProcessRun run = runInProcess([&] {
            open(outputStream, "team.out", output);
            readLine(outputStream);
            for (int k = 0; k < 42; ++k) values.push_back(readLongInt(outputStream));
        });
        ASSERT_EQ(run.exitCode, -1) << run.console;
        std::vector<std::int32_t> expected;
        for (int k = 0; k < 40; ++k)
            expected.push_back(static_cast<std::int32_t>((k % 2 ? -1 : 1) * (static_cast<long long>(k) * 104729 % 2147483647)));
        expected.push_back(5);
        expected.push_back(-6);
        EXPECT_EQ(values, expected) << "after a line of " << lead;
    }
}

// Lines of every length the inline line path takes and one past it, with every line end,
// and every byte value inside a line: only LF, CR and 26 end it, and a CR LF is one end.
TEST(InlineLinePath, LinesAtItsBoundsReadAsTheRulesSay) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const char* ends[] = {"\n", "\r", "\r\n", "\n\r", "\r\r", "\n\n", "\x1a"};
    for (std::size_t length = 0; length <= 40; ++length)
        for (const char* end : ends)
            expectAsTheRules(letters.substr(0, length) + end + trailer, Reader::line, {15, 16, 20, 31});
    for (int value = 0; value < 256; ++value) {
        const std::string b(1, static_cast<char>(value));
        for (std::size_t at : {0u, 1u, 15u, 16u, 30u, 31u}) {
            std::string line = letters.substr(0, 31);
            line[at] = b[0];
            expectAsTheRules(line + "\n" + trailer, Reader::line, {15});
            expectAsTheRules(line.substr(0, at + 1) + "\r\n" + trailer, Reader::line, {16});
        }
    }
}

// The line reader maps the bytes from the look-ahead's 64-byte block on when it first
// reads in a buffer. Here other readers move the look-ahead first, to every place against
// those blocks, onto a line end (an empty line) or a line's first byte, and the lines
// after it are read as the rules say.
TEST(InlineLinePath, TheFirstLineAfterOtherReadersAtEveryPlace) {
    const CharSet x{'x'};
    for (std::size_t skipped = 0; skipped <= 140; ++skipped) {
        for (const char* next : {"\n", "\r\n", "ab\n", "\x1a"}) {
            const std::string rest = std::string(next) + "abc\nde\r\n" + trailer;
            const std::string file = std::string(skipped, 'x') + rest;
            fake::reset({"check"});
            fake::addFile("team.out", {file});
            std::vector<std::string> lines;
            InProcessRun run = runInProcess([&] {
                open(outputStream, "team.out", output);
                skipChars(outputStream, x);
                for (int k = 0; k < 3; ++k) lines.push_back(std::string(view(readLine(outputStream))));
            });
            ASSERT_EQ(run.exitCode, -1) << run.console;
            std::vector<std::string> expected;
            std::string left = rest;
            for (int k = 0; k < 3; ++k) {
                Outcome o = expectedOutcome(left, Reader::line, FileEnd::atMarker);
                expected.push_back(o.value);
                left = o.rest;
            }
            EXPECT_EQ(lines, expected) << skipped << " bytes skipped before " << testing::PrintToString(next);
        }
    }
}

}  // namespace
}  // namespace checker
