#include "checker/readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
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


std::string tooLong() { return cp866("Слишком длинная строка во входном файле"); }
std::string noInteger() { return cp866("Неожиданный конец файла, ожидалось целое число"); }
std::string notInteger16() { return cp866("Слишком большое число (ожидалось Integer)"); }

// The not-an-integer message for a token short enough to stand whole in it.
std::string quoting(const std::string& token) {
    return cp866("Вместо \"") + token + cp866("\" ожидалось целое число");
}

enum class Reader { line, word, skipLine, longInt, integer, seekEnd, blankLookAhead };

// What a run of readers made of the contestant's output: what each returned, the comment
// of the presentation error that ended the run (empty when none did), and the bytes left
// after the last reader (what it left current first).
struct Script {
    std::vector<std::string> results;
    std::string fault;
    std::string rest;

    bool operator==(const Script&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Script& s) {
        out << "{results";
        for (const std::string& r : s.results) out << " [" << r << "]";
        return out << ", fault [" << s.fault << "], rest [" << s.rest << "]}";
    }
};

std::string apply(Reader reader, CheckedStream& s) {
    switch (reader) {
    case Reader::line: return std::string(view(readLine(s)));
    case Reader::word: return std::string(view(readToken(s, Blanks, Blanks)));
    case Reader::skipLine: skipLine(s); return "";
    case Reader::longInt: return std::to_string(readLongInt(s));
    case Reader::integer: return std::to_string(readInteger(s));
    case Reader::seekEnd: return seekEnd(s) ? "at the end" : "";
    case Reader::blankLookAhead: markEnd(s, false); return "";
    }
    return "?";
}

// Runs `readers` over an output file holding `bytes`, read as `sizes` say. A
// result file is named so that a fault's comment comes back whole.
Script runScript(const std::string& bytes, const std::vector<Reader>& readers, const std::vector<std::size_t>& sizes) {
    fake::reset({"check"});
    fake::addFile("team.out", {bytes});
    fake::setReadSizes(sizes);
    Script script;
    InProcessRun run = runInProcess([&] {
        resultFileName = "res";
        open(outputStream, "team.out", output);
        for (Reader r : readers) script.results.push_back(apply(r, outputStream));
        while (!isAtEnd(outputStream)) script.rest += static_cast<char>(advance(outputStream));
    });
    if (run.exitCode == -1) return script;
    const std::string head =
        ".Result Number = 2\r\n.Result Description = " + cp866("PE Неверный формат вывода") + "\r\n.Check Comments = ";
    const std::string& file = run.written["res"];
    bool presentationError = run.exitCode == 0 && file.size() >= head.size() + 2 && file.starts_with(head) &&
                             file.ends_with("\r\n");
    script.fault = presentationError ? file.substr(head.size(), file.size() - head.size() - 2)
                                     : "not a presentation error: " + run.console + file;
    return script;
}

// What the readers make of `bytes`, worked out by the byte-by-byte model of the stream and
// the readers, which shares no code with the library.
Script modelScript(const std::string& bytes, const std::vector<Reader>& readers) {
    Script script;
    try {
        reference::Stream s = reference::open({bytes}, "team.out", reference::output);
        std::string held(s.bytes);  // the look-ahead a blank takes the place of
        s.bytes = held;
        for (Reader r : readers) {
            switch (r) {
            case Reader::line: script.results.push_back(s.line()); break;
            case Reader::word: script.results.push_back(s.token(reference::isBlank, reference::isBlank)); break;
            case Reader::skipLine: s.skipLine(); script.results.emplace_back(); break;
            case Reader::longInt: script.results.push_back(std::to_string(s.longInt())); break;
            case Reader::integer: script.results.push_back(std::to_string(s.integer())); break;
            case Reader::seekEnd: script.results.push_back(s.seekEnd() ? "at the end" : ""); break;
            case Reader::blankLookAhead:
                if (s.pos < held.size()) held[s.pos] = ' ';
                else held.push_back(' ');
                s.bytes = held;
                script.results.emplace_back();
                break;
            }
        }
        while (!s.atEnd()) script.rest += static_cast<char>(s.advance());
    } catch (const reference::Quit& quit) {
        script.fault = quit.code == presentationError ? quit.comment : "not a presentation error: " + quit.comment;
    }
    return script;
}

// How readInteger ends on a token, beside what parseLongInt makes of it.
enum class As16 { value, tooLarge, quoted, tooLongToken };

TEST(Readers, IntegerTokens) {
    const std::string zeros255(255, '0'), zeros256(256, '0');
    struct Case {
        std::string token;
        std::optional<std::int32_t> parsed;  // nothing: parseLongInt refuses it
        As16 as16;
    } cases[] = {
        // decimal
        {"0", 0, As16::value},
        {"-0", 0, As16::value},
        {"+0", 0, As16::value},
        {"+17", 17, As16::value},
        {"007", 7, As16::value},
        {"32767", 32767, As16::value},
        {"+32767", 32767, As16::value},
        {"32768", 32768, As16::tooLarge},
        {"32769", 32769, As16::tooLarge},
        {"-32767", -32767, As16::value},
        {"-32768", -32768, As16::value},
        {"-32769", -32769, As16::tooLarge},
        {"2147483647", 2147483647, As16::tooLarge},
        {"2147483648", std::nullopt, As16::quoted},
        {"2147483649", std::nullopt, As16::quoted},
        {"-2147483647", -2147483647, As16::tooLarge},
        {"-2147483648", INT32_MIN, As16::tooLarge},
        {"-2147483649", std::nullopt, As16::quoted},
        {"4294967296", std::nullopt, As16::quoted},
        {"4294967295", std::nullopt, As16::quoted},
        {"99999999999999999999999", std::nullopt, As16::quoted},
        {"0000000000000000002147483647", 2147483647, As16::tooLarge},
        {"-0000000000000000002147483648", INT32_MIN, As16::tooLarge},
        {"0000000000000000002147483648", std::nullopt, As16::quoted},
        {"000000000000000000000032767", 32767, As16::value},
        // hexadecimal
        {"$1F", 31, As16::value},
        {"$aBc", 2748, As16::value},
        {"+$10", 16, As16::value},
        {"$7FFF", 32767, As16::value},
        {"$8000", 32768, As16::tooLarge},
        {"$FFFF", 65535, As16::tooLarge},
        {"$FFFF8000", -32768, As16::value},
        {"$FFFF7FFF", -32769, As16::tooLarge},
        {"$FFFFFFFF", -1, As16::value},
        {"$ffffffff", -1, As16::value},
        {"-$1", -1, As16::value},
        {"-$FFFFFFFF", 1, As16::value},
        {"-$7FFF", -32767, As16::value},
        {"$7FFFFFFF", 2147483647, As16::tooLarge},
        {"$80000000", INT32_MIN, As16::tooLarge},
        {"-$80000000", INT32_MIN, As16::tooLarge},
        {"$100000000", std::nullopt, As16::quoted},
        {"$FFFFFFFF0", std::nullopt, As16::quoted},
        {"$0000000000FF", 255, As16::value},
        {"$0000000000000000000000000FFFFFFFF", -1, As16::value},
        {"$00000000000000000000100000000", std::nullopt, As16::quoted},
        // not integers
        {"+", std::nullopt, As16::quoted},
        {"-", std::nullopt, As16::quoted},
        {"$", std::nullopt, As16::quoted},
        {"+$", std::nullopt, As16::quoted},
        {"-$", std::nullopt, As16::quoted},
        {"--5", std::nullopt, As16::quoted},
        {"+-5", std::nullopt, As16::quoted},
        {"-+5", std::nullopt, As16::quoted},
        {"$-1", std::nullopt, As16::quoted},
        {"$+1", std::nullopt, As16::quoted},
        {"$$1", std::nullopt, As16::quoted},
        {"0$1", std::nullopt, As16::quoted},
        {"1-", std::nullopt, As16::quoted},
        {"12a", std::nullopt, As16::quoted},
        {"1.0", std::nullopt, As16::quoted},
        {"1e3", std::nullopt, As16::quoted},
        {"0x10", std::nullopt, As16::quoted},
        {"$G", std::nullopt, As16::quoted},
        {"$1g", std::nullopt, As16::quoted},
        {"5,6", std::nullopt, As16::quoted},
        {"\xb3" "1", std::nullopt, As16::quoted},
        {"1\xff", std::nullopt, As16::quoted},
        {std::string("4\0" "2", 3), std::nullopt, As16::quoted},
        {"\f42", std::nullopt, As16::quoted},
        {"42\f", std::nullopt, As16::quoted},
        // the length limit comes before the syntax
        {zeros255, 0, As16::value},
        {std::string(254, '0') + "7", 7, As16::value},
        {std::string(1, '-') + std::string(253, '0') + "1", -1, As16::value},
        {std::string(1, '$') + std::string(246, '0') + "FFFFFFFF", -1, As16::value},
        {zeros256, std::nullopt, As16::tooLongToken},
        {std::string(255, '0') + "7", std::nullopt, As16::tooLongToken},
        {std::string(256, 'x'), std::nullopt, As16::tooLongToken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "token [" << c.token << "] of " << c.token.size() << " bytes");
        // A text holds at most 255 bytes, so a longer token never reaches parseLongInt.
        if (c.token.size() <= MaxTextLength) {
            EXPECT_EQ(parseLongInt(makeText(c.token)), c.parsed);
        }

        Script asLong{}, as16{};
        if (c.as16 == As16::tooLongToken) {
            asLong.fault = as16.fault = tooLong();
        } else if (c.parsed) {
            asLong.results = {std::to_string(*c.parsed)};
            if (c.as16 == As16::value) as16.results = {std::to_string(*c.parsed)};
            else as16.fault = notInteger16();
        } else {
            asLong.fault = as16.fault = quoting(c.token);
        }
        for (const fake::ReadSizes& reads : fake::readSchedules()) {
            SCOPED_TRACE(testing::Message() << "reads " << reads.name);
            EXPECT_EQ(runScript(c.token, {Reader::longInt}, reads.sizes), asLong);
            EXPECT_EQ(runScript(c.token, {Reader::integer}, reads.sizes), as16);
        }
    }
}

TEST(Readers, SmallFiles) {
    using enum Reader;
    const std::string x255(255, 'x'), x256(256, 'x');
    struct Case {
        const char* what;
        std::string file;
        std::vector<Reader> readers;
        Script expected;
    } cases[] = {
        // line ends
        {"CR LF", "a\r\nb", {line, line}, {{"a", "b"}, "", ""}},
        {"LF CR is two line ends", "a\n\rb", {line, line, line}, {{"a", "", "b"}, "", ""}},
        {"CR CR LF is two line ends", "a\r\r\nb", {line, line, line}, {{"a", "", "b"}, "", ""}},
        {"LF LF is two line ends", "a\n\nb", {line, line, line}, {{"a", "", "b"}, "", ""}},
        {"CR alone, LF alone", "a\rb\nc", {line, line, line}, {{"a", "b", "c"}, "", ""}},
        {"the next line stays", "a\r\nb\r\n", {line}, {{"a"}, "", "b\r\n"}},
        {"a last line without a line end", "last", {line, line, line}, {{"last", "", ""}, "", ""}},
        {"empty file", "", {line, line}, {{"", ""}, "", ""}},
        {"blanks kept", "  a b\t \r\nc", {line}, {{"  a b\t "}, "", "c"}},
        {"control and high bytes kept", std::string("\x01\0\f\xa0\xff\n", 6), {line},
         {{std::string("\x01\0\f\xa0\xff", 5)}, "", ""}},
        {"26 inside a line", "ab\x1a" "cd\r\nef", {line, line}, {{"ab", ""}, "", ""}},
        {"a line of 255", x255 + "\r\ny", {line, line}, {{x255, "y"}, "", ""}},
        {"a line of 255 at the end", x255, {line, line}, {{x255, ""}, "", ""}},
        {"a line of 256", x256 + "\r\n", {line}, {{}, tooLong(), ""}},
        {"a line of 256 at the end", x256, {line}, {{}, tooLong(), ""}},
        {"a long second line", "ok\n" + x256, {line, line}, {{"ok"}, tooLong(), ""}},
        // skipLine
        {"skipLine takes CR LF", "skip me\r\nkept", {skipLine}, {{""}, "", "kept"}},
        {"skipLine takes LF only once", "a\n\rb", {skipLine}, {{""}, "", "\rb"}},
        {"skipLine takes one CR of two", "a\r\rb", {skipLine}, {{""}, "", "\rb"}},
        {"skipLine at the end", "", {skipLine, skipLine}, {{"", ""}, "", ""}},
        // tokens
        {"a word between blanks", " \t\r\nword\r\nnext", {word}, {{"word"}, "", "\r\nnext"}},
        {"a word ended by the end", "  word", {word, word}, {{"word", ""}, "", ""}},
        {"a word of 255", " " + x255 + " ", {word}, {{x255}, "", " "}},
        {"a word of 256", " " + x256, {word}, {{}, tooLong(), ""}},
        // integers
        {"blanks before 42, the blank after it current", "  \r\n\t42 ", {integer}, {{"42"}, "", " "}},
        {"a line end after the number current", "-7\r\n8", {longInt}, {{"-7"}, "", "\r\n8"}},
        {"numbers on further lines", "1\n\n\n  2\r\n", {integer, longInt}, {{"1", "2"}, "", "\r\n"}},
        {"a number ended by the end", "42", {integer}, {{"42"}, "", ""}},
        {"26 inside a number", "12\x1a" "34", {integer}, {{"12"}, "", ""}},
        {"a line, then its count", "YES\r\n5\r\n", {line, integer}, {{"YES", "5"}, "", "\r\n"}},
        {"NUL joins the token", std::string(" 4\0" "2 ", 5), {integer}, {{}, quoting(std::string("4\0" "2", 3)), ""}},
        {"form feed joins the token", "\f42", {longInt}, {{}, quoting("\f42"), ""}},
        {"a comma joins the token", "5,6 7", {integer}, {{}, quoting("5,6"), ""}},
        {"an empty file holds no integer", "", {longInt}, {{}, noInteger(), ""}},
        {"blanks hold no integer", " \t\r\n \n", {integer}, {{}, noInteger(), ""}},
        {"26 after blanks", "  \x1a" "5", {longInt}, {{}, noInteger(), ""}},
        {"26 after one blank", " \x1a" "5", {longInt}, {{}, noInteger(), ""}},
        {"seekEnd over one blank to 26", "7 \x1a" "5", {longInt, seekEnd}, {{"7", "at the end"}, "", ""}},
        {"no second integer", "5 \r\n", {longInt, longInt}, {{"5"}, noInteger(), ""}},
        // a look-ahead set by markEnd stands in place of the buffer's byte, also where the
        // readers could read straight from a buffer holding all the rest
        {"a blank look-ahead before a line", "x\nabc\n" + x255, {line, blankLookAhead, line},
         {{"x", "", " bc"}, "", x255}},
        {"a blank look-ahead before an integer", "x\n12 " + x255, {line, blankLookAhead, longInt},
         {{"x", "", "2"}, "", " " + x255}},
    };
    for (const Case& c : cases) {
        for (const fake::ReadSizes& reads : fake::readSchedules()) {
            SCOPED_TRACE(testing::Message() << c.what << ", reads " << reads.name);
            EXPECT_EQ(runScript(c.file, c.readers, reads.sizes), c.expected);
        }
    }
}

// The integer and line readers read straight from the buffer when what they read lies
// whole in it, and byte by byte when it does not (a read of one byte at a time leaves them
// nothing there). Every read size must give the model's values, faults and rest for every
// token at every limit and of every malformed shape, wherever the buffer ends.

TEST(Readers, TheIntegerFastPathReadsAsTheTokenPath) {
    std::vector<std::string> tokens = {
        "0", "-0", "+0", "7", "-7", "+7", "00", "0000000000", "00000000000", "0000000001", "99999999",
        "100000000", "999999999", "1000000000", "2147483647", "2147483648", "-2147483647", "-2147483648",
        "-2147483649", "+2147483647", "+2147483648", "4294967295", "4294967296", "9999999999", "10000000000",
        "-9999999999", "12345678901", "1234567890123456", "12345678901234567", "0002147483647",
        "-00002147483648", "00000000000000002147483648", "+", "-", "$", "--1", "+-1", "-+1", "1-", "1+",
        "12a", "a12", "1.5", "1e3", "0x1F", "$1F", "-$80000000", "$FFFFFFFF", "$100000000", "5,6",
        std::string(255, '9'), std::string(254, '0') + "1", std::string(256, '0'),
    };
    // Every digit count from 1 to 12, as the largest, the smallest and a mixed value.
    for (std::size_t digits = 1; digits <= 12; ++digits) {
        tokens.push_back(std::string(digits, '9'));
        tokens.push_back(std::string("-").append(digits, '9'));
        tokens.push_back(std::string("1").append(digits - 1, '0'));
        tokens.push_back(std::string("908172635412").substr(0, digits));
    }
    // Each byte that is no blank and no 26, after one, nine and ten digits, before the
    // digits and after a sign: the bytes next to the digits ('/', ':', 0xB0) among them.
    std::vector<std::string> neighbours;
    for (int b = 0; b < 256; ++b) {
        if (b == EndMarker || Blanks.contains(static_cast<unsigned char>(b))) continue;
        const std::string c(1, static_cast<char>(b));
        for (const char* digits : {"1", "123456789", "1234567890"}) neighbours.push_back(std::string(digits).append(c));
        neighbours.push_back(std::string(c).append("12"));
        neighbours.push_back(std::string("-").append(c).append("1"));
    }
    // More than 32 bytes after the token, so that the inline path, which wants 32 bytes
    // readable from the look-ahead, reads it whenever it stands 16 bytes into the buffer.
    const std::string trailer = " 1 22 333 4444 55555 666666 7777777 88888888";
    const std::size_t chunks[] = {static_cast<std::size_t>(-1), 1, 2, 5, 8, 13, 16, 17};
    // Each file as it stands, and behind a first token of 16 bytes, which puts the token
    // far enough into the buffer for the fast path to look behind it; there read once after
    // the first token's blank, and once after a seekEnd that leaves its first byte current.
    const std::string pad = "0000000000000000 ";
    auto compare = [&](const std::string& file, std::initializer_list<std::size_t> sizes) {
        using enum Reader;
        const std::pair<std::string, std::vector<Reader>> runs[] = {
            {file, {longInt, longInt, integer}},
            {pad + file, {longInt, longInt, longInt, integer}},
            {pad + file, {longInt, seekEnd, longInt, longInt, integer}},
        };
        for (const auto& [bytes, readers] : runs) {
            Script expected = modelScript(bytes, readers);
            for (std::size_t chunk : sizes) {
                SCOPED_TRACE(testing::Message() << "file [" << bytes << "], " << readers.size() << " readers, chunk "
                                                << chunk);
                EXPECT_EQ(runScript(bytes, readers, {chunk}), expected);
            }
        }
    };
    for (const std::string& token : tokens)
        for (const char* before : {"", " ", "\r\n\t  "})
            for (const char* after : {" ", "\t", "\r\n", "\x1a", ""})
                compare(std::string(before).append(token).append(after).append(*after ? trailer : ""),
                        {chunks[0], chunks[1], chunks[2], chunks[3], chunks[4], chunks[5], chunks[6], chunks[7]});
    for (const std::string& token : neighbours) compare(std::string(" ").append(token).append(trailer), {chunks[0], 3});
}

TEST(Readers, TheLineFastPathReadsAsTheTokenPath) {
    // Lines of bytes that the short-line path takes (none below 27), and of bytes among
    // which control bytes send a line to the general path.
    static constexpr char plain[] = "abc def\x1bghi\x7fjkl\xffmno pqrstuvwxyz";
    static constexpr char mixed[] = "abc d\tefg\x01hij\xffklm nop\0qrstuvwxyz";
    const std::size_t lengths[] = {0, 1, 2, 15, 16, 17, 30, 31, 32, 33, 34, 63, 64, 65, 200, 223, 224, 225, 254, 255, 256, 300};
    const std::size_t chunks[] = {static_cast<std::size_t>(-1), 1, 7, 32, 33, 34, 256, 257, 260};
    for (const std::string& letters : {std::string(plain, sizeof plain - 1), std::string(mixed, sizeof mixed - 1)}) {
        std::string text;
        while (text.size() < 300) text += letters;
        for (std::size_t length : lengths)
            for (const char* before : {"", "x\n"})
                for (const char* end : {"\n", "\r", "\r\n", "\n\r", "\r\r", "\x1a", ""}) {
                    std::string file = std::string(before).append(text, 0, length).append(end).append(*end ? "next\r\n" : "");
                    const std::vector<Reader> readers = {Reader::line, Reader::line, Reader::line};
                    Script expected = modelScript(file, readers);
                    for (std::size_t chunk : chunks) {
                        SCOPED_TRACE(testing::Message() << "line of " << length << ", end " << testing::PrintToString(end)
                                                        << ", chunk " << chunk);
                        EXPECT_EQ(runScript(file, readers, {chunk}), expected);
                    }
                }
    }
}

// Lines of every length from 0 to 40 with every line end, over several of the line map's
// blocks and across the buffer's refills, which leave the map's bits of the bytes before
// them behind: each line is read as the model reads it, wherever it falls
// against a block of the map or the end of a read.
TEST(Readers, ManyLinesReadAsTheTokenPath) {
    std::string file;
    std::size_t lines = 0;
    const char* ends[] = {"\n", "\r\n", "\r", "\n", "\n\r", "\n"};
    for (std::size_t k = 0; file.size() < 40000; ++k, ++lines) {
        for (std::size_t i = 0; i < k % 41; ++i) file += static_cast<char>(k % 97 == 0 && i == 5 ? '\t' : 'a' + (k + i) % 26);
        file += ends[k % 6];
    }
    const std::vector<Reader> readers(lines + 1, Reader::line);
    Script expected = modelScript(file, readers);
    for (std::size_t chunk : {static_cast<std::size_t>(-1), std::size_t{1}, std::size_t{4099}, std::size_t{8000}, std::size_t{12007}}) {
        SCOPED_TRACE(testing::Message() << "chunk " << chunk);
        EXPECT_EQ(runScript(file, readers, {chunk}), expected);
    }
}

// A script of many results, told apart by its first difference rather than printed whole.
void expectSameLongScript(const Script& got, const Script& expected) {
    EXPECT_EQ(got.fault, expected.fault);
    EXPECT_EQ(got.rest, expected.rest);
    ASSERT_EQ(got.results.size(), expected.results.size());
    auto differ = std::mismatch(got.results.begin(), got.results.end(), expected.results.begin());
    if (differ.first != got.results.end())
        ADD_FAILURE() << "result " << differ.first - got.results.begin() << ": [" << *differ.first << "] instead of ["
                      << *differ.second << "]";
}

// A short read after a long one leaves the long one's bytes in the buffer past the short
// one's end: an integer at the end of the short read must end there, though bytes that
// would go on with it stand right after it. After a whole block of "7 ", a read of 30
// bytes ends with "123456789", with the earlier block's "7 7 7 ..." behind it.
TEST(Readers, AnIntegerAtTheEndOfAShortReadEndsThere) {
    std::string file;
    for (int k = 0; k < 262144; ++k) file += "7 ";
    file += " ";
    for (int k = 0; k < 10; ++k) file += "1 ";
    file += "123456789";
    const std::vector<Reader> readers(262144 + 11, Reader::longInt);
    Script expected = modelScript(file, readers);
    ASSERT_EQ(expected.results.back(), "123456789");
    for (const fake::ReadSizes& reads : fake::readSchedules()) {
        if (reads.sizes[0] < 4) continue;  // a few bytes at a time leave no stale bytes to show
        SCOPED_TRACE(testing::Message() << "reads " << reads.name);
        expectSameLongScript(runScript(file, readers, reads.sizes), expected);
    }
}

// A refill leaves the map's bits of the buffer before it, which a line must never be read
// by. Two reads of 8,192 bytes: in the first, byte 4,099 ends a line and bytes 4,096 to
// 4,098 do not; in the second, a line of six letters starts at 4,090 and ends at 4,096,
// and the next ends at 4,099. The second buffer's first block of the map ends at 4,096, so
// a reader that used the bits past it would find the first buffer's line end at 4,099, a
// line end in the second buffer too, and read the two lines as one.
TEST(Readers, NoLineIsReadByTheMapOfAnEarlierBuffer) {
    constexpr std::size_t half = 8192;
    std::string file;
    while (file.size() < 3 * half) file += "abcdefghi\n";  // line ends at every index ending in 9
    file[half + 4087] = '\n';
    file[half + 4089] = '\n';
    for (std::size_t i = 4090; i < 4096; ++i) file[half + i] = 'p';
    file[half + 4096] = '\n';
    file[half + 4097] = 'q';
    file[half + 4098] = 'q';
    file[half + 4099] = '\n';
    ASSERT_EQ(file[4099], '\n');
    ASSERT_NE(file[4096], '\n');
    std::size_t lines = 0;
    for (char c : file) lines += c == '\n';
    const std::vector<Reader> readers(lines + 1, Reader::line);
    Script expected = modelScript(file, readers);
    ASSERT_EQ(std::count(expected.results.begin(), expected.results.end(), "pppppp"), 1);
    EXPECT_EQ(runScript(file, readers, {half}), expected);
}

// The not-an-integer message keeps its first 255 bytes: 8 before the token, 23 after it.
TEST(Readers, ALongNotAnIntegerMessageIsCut) {
    auto letters = [](std::size_t n) {
        std::string token;
        for (std::size_t k = 0; k < n; ++k) token += static_cast<char>('a' + k % 26);
        return token;
    };
    const std::string before = cp866("Вместо \"");
    const std::string after = cp866("\" ожидалось целое число");
    ASSERT_EQ(before.size(), 8u);
    ASSERT_EQ(after.size(), 23u);
    struct Case {
        std::size_t length;
        std::string comment;
    } cases[] = {
        {224, before + letters(224) + after},
        {225, before + letters(225) + after.substr(0, 22)},
        {246, before + letters(246) + "\""},
        {247, before + letters(247)},
        {248, before + letters(247)},
        {255, before + letters(247)},
    };
    for (const Case& c : cases) {
        for (const fake::ReadSizes& reads : fake::readSchedules()) {
            SCOPED_TRACE(testing::Message() << c.length << " bytes, reads " << reads.name);
            EXPECT_EQ(runScript(std::string(1, ' ') + letters(c.length) + " ", {Reader::integer}, reads.sizes), (Script{{}, c.comment, ""}));
        }
    }
}

// A fault in the contestant's output is a presentation error with the message alone; in the
// jury's files it is a checker failure naming the file.
TEST(Readers, FaultsAreChargedByRole) {
    struct Fault {
        const char* what;
        std::string file;
        Reader reader;
        std::string message;
    } faults[] = {
        {"too long a line", std::string(300, 'x'), Reader::line, tooLong()},
        {"no integer", " \r\n", Reader::longInt, noInteger()},
        {"not an integer", "5,6", Reader::integer, quoting("5,6")},
        {"out of the Integer range", "-32769", Reader::integer, notInteger16()},
    };
    const std::string failure = "{12}" + cp866("ОШИБКА") + "{tone}{7} ";
    const std::string pe = "{12}" + cp866("PE Неверный формат вывода") + "{7} ";
    struct Role {
        StreamRole role;
        const char* name;
        std::string consoleStart;
        std::string nameSuffix;
        int exitCode;
    } roles[] = {
        {output, "team.out", pe, "", 2},
        {answer, "jury.ans", failure, " (jury.ans)", 5},
        {input, "test.in", failure, " (test.in)", 5},
    };
    for (const Fault& f : faults) {
        for (const Role& r : roles) {
            SCOPED_TRACE(testing::Message() << f.what << " in " << r.name);
            fake::reset({"check"});
            fake::addFile(r.name, {f.file});
            InProcessRun run = runInProcess([&] {
                CheckedStream& s = r.role == input ? inputStream : r.role == output ? outputStream : answerStream;
                open(s, r.name, r.role);
                apply(f.reader, s);
            });
            EXPECT_EQ(run.console, r.consoleStart + f.message + r.nameSuffix + " \r\n");
            EXPECT_EQ(run.exitCode, r.exitCode);
        }
    }
}

}  // namespace
}  // namespace checker
