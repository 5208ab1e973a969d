/*
 * Checks which bytes a stream hands out, where it ends, how far ahead it reads and how its
 * failures are reported, and checks the byte sets that steer its skipping. For most stream tests
 * overFile puts a fake file in place, opens the role's global stream and passes it to a lambda,
 * which stores what it sees in locals. The assertions come after the run, since a failing stream
 * operation leaves the lambda through the fake exit. Tables run over the read schedules expect one
 * result however the file's bytes are divided between reads.
 */
#include "checker/stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "checker/readers.h"
#include "checker/verdict.h"
#include "tests/support/in_process.h"
#include "tests/support/process.h"

namespace checker {
namespace {

using testing_support::cp866;
using testing_support::InProcessRun;
using testing_support::runInProcess;


// A role that is neither input nor output falls through to the answer, here and in nameOf, so the
// two stay in step.
CheckedStream& streamOf(StreamRole role) {
    return role == input ? inputStream : role == output ? outputStream : answerStream;
}

const char* nameOf(StreamRole role) { return role == input ? "test.in" : role == output ? "team.out" : "jury.ans"; }

// Opens the stream of `role` over a file holding `file`, read as `sizes` say,
// and hands it to `body`.
InProcessRun overFile(StreamRole role, const fake::FakeFile& file, const std::vector<std::size_t>& sizes,
                      const std::function<void(CheckedStream&)>& body) {
    fake::reset({"check"});
    fake::addFile(nameOf(role), file);
    fake::setReadSizes(sizes);
    return runInProcess([&] {
        // Opening belongs inside the body: the globals are cleared just before it is called, and a
        // failure while opening then becomes the run's exit code instead of an exception that
        // escapes into the test.
        open(streamOf(role), nameOf(role), role);
        body(streamOf(role));
    });
}

// Every byte `advance` hands out until the stream is at its end.
std::string drain(CheckedStream& stream) {
    // The end is tested before each advance, because an advance at the end is a checker failure.
    // When a read fails here, the fake exit unwinds through the loop and nothing is returned.
    std::string taken;
    while (!isAtEnd(stream)) taken += static_cast<char>(advance(stream));
    return taken;
}

// Where two long byte strings part, for a failure message that stays readable.
std::string firstDifference(const std::string& got, const std::string& expected) {
    // The scan stops at the shorter length, so "ab" against "abc" reports lengths 2 and 3 and
    // first difference at 2. For equal strings the position is their common length.
    std::size_t k = 0;
    while (k < got.size() && k < expected.size() && got[k] == expected[k]) ++k;
    return "lengths " + std::to_string(got.size()) + " and " + std::to_string(expected.size()) +
           ", first difference at " + std::to_string(k);
}

// The console of a checker failure with `comment`; the comment line keeps 255 bytes.
std::string failureConsole(const std::string& comment) {
    // The cut applies to the whole line, with its leading blank and the closing blank, CR and LF.
    // A comment of 251 bytes makes 1 + 251 + 3 = 255 and stays whole; one of 252 loses the LF.
    return "{12}" + cp866("ОШИБКА") + "{tone}{7}" + (" " + comment + " \r\n").substr(0, 255);
}

// Bytes 0 to 255 except 26, each once.
std::string everyByteBut26() {
    std::string bytes;
    // The counter is an int: an unsigned char would wrap from 255 to 0 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        if (b != EndMarker) bytes += static_cast<char>(b);
    return bytes;
}

// A file that takes three refills of the stream's buffer and part of a fourth.
std::string largerThanTheBuffer() {
    std::string bytes;
    // The bytes within one pattern all differ, so a byte lost or repeated at a refill shows in the
    // comparison. Whole patterns are appended, so the length passes the bound by up to 254 bytes.
    const std::string pattern = everyByteBut26();
    while (bytes.size() < 3 * StreamBufferSize + 1000) bytes += pattern;
    return bytes;
}

// Works on its own copy, so one string can serve for several positions. The byte is replaced, not
// inserted, so the bytes before it are still the first `position` bytes of the original.
// `position` must be less than the size.
std::string with26At(std::string bytes, std::size_t position) {
    bytes[position] = static_cast<char>(EndMarker);
    return bytes;
}

TEST(CheckedStream, AdvanceHandsOutEveryByteUntilTheEndOrAByte26) {
    const std::string large = largerThanTheBuffer();
    // The literals are split after \x1a because a hex escape takes in all hex digits that follow:
    // "\x1a" "abc" written as one literal would be a single oversized escape, not byte 26 and
    // three letters.
    struct Case {
        const char* name;
        std::string file;
        std::string read;  // what advance hands out before the end
    } cases[] = {
        {"empty file", "", ""},
        {"a and b", "ab", "ab"},
        {"26 after YES", "YES\x1a" "more text\r\n", "YES"},
        {"26 first", "\x1a" "abc", ""},
        {"26 last", "ab\x1a", "ab"},
        {"high bytes, 0, CR, LF unchanged", everyByteBut26() + "\r\n\n\r", everyByteBut26() + "\r\n\n\r"},
        {"larger than the buffer", large, large},
        {"26 as the last byte of the first block", with26At(large, StreamBufferSize - 1),
         large.substr(0, StreamBufferSize - 1)},
        {"26 as the first byte of the second block", with26At(large, StreamBufferSize),
         large.substr(0, StreamBufferSize)},
    };
    for (const Case& c : cases) {
        for (const fake::ReadSizes& reads : fake::readSchedules()) {
            SCOPED_TRACE(testing::Message() << c.name << ", reads " << reads.name);
            // Filled in by the lambda and checked after the run. The flags start false, so a run
            // that exits before the last end tests fails on them.
            bool atEndAtOnce = false, atEndAfter = false, seekEndAfter = false;
            std::string read;
            InProcessRun run = overFile(output, {c.file}, reads.sizes, [&](CheckedStream& s) {
                atEndAtOnce = isAtEnd(s);
                read = drain(s);
                atEndAfter = isAtEnd(s);
                seekEndAfter = seekEnd(s);
            });
            EXPECT_EQ(run.exitCode, -1) << run.console;
            EXPECT_EQ(atEndAtOnce, c.read.empty());
            // Compared as a bool, so that a mismatch prints the position from firstDifference and
            // not both long strings.
            EXPECT_TRUE(read == c.read) << firstDifference(read, c.read);
            EXPECT_TRUE(atEndAfter);
            EXPECT_TRUE(seekEndAfter);
        }
    }
}

TEST(CheckedStream, SeekEndSkipsBlanksAndStopsAtAnythingElse) {
    struct Case {
        const char* name;
        std::string file;
        bool atEnd;           // what seekEnd answers
        unsigned char stays;  // the byte current after a false answer
    } cases[] = {
        {"empty file", "", true, 0},
        {"blanks, tabs, line ends", " \t\r\n \n\r\t", true, 0},
        {"blanks, then 26 and more", " \r\n\x1a" "x", true, 0},
        {"blanks across refills", std::string(2 * StreamBufferSize + 5, ' '), true, 0},
        {"byte 0", std::string(" \t\0 ", 4), false, 0},
        {"form feed", "\r\n\f\n", false, 12},
        {"vertical tab", "\v", false, 11},
        {"high byte", " \xa0", false, 0xa0},
        {"a letter after many blanks", std::string(StreamBufferSize + 7, '\n') + "x", false, 'x'},
    };
    for (const Case& c : cases) {
        for (const fake::ReadSizes& reads : fake::readSchedules()) {
            SCOPED_TRACE(testing::Message() << c.name << ", reads " << reads.name);
            bool first = false, second = false;
            unsigned char afterFirst = 0, afterSecond = 0;
            overFile(output, {c.file}, reads.sizes, [&](CheckedStream& s) {
                first = seekEnd(s);
                // current at the end is a checker failure, so the end is tested first and 0 then
                // means no byte. A file with a byte 0 also gives 0 here; the answer of seekEnd
                // tells the two apart.
                afterFirst = isAtEnd(s) ? 0 : current(s);
                second = seekEnd(s);
                // The second seekEnd must stop at the same byte as the first; advance then takes
                // it, which shows that it was still unread.
                if (!second) afterSecond = advance(s);
            });
            EXPECT_EQ(first, c.atEnd);
            EXPECT_EQ(second, c.atEnd);
            if (c.atEnd) continue;
            // Nothing is consumed by a seekEnd that answers false.
            EXPECT_EQ(afterFirst, c.stays);
            EXPECT_EQ(afterSecond, c.stays);
        }
    }
}

TEST(CheckedStream, SkipCharsStopsAtTheEndWhateverTheSet) {
    CharSet everyByte{};
    for (int b = 0; b < 256; ++b) everyByte.add(static_cast<unsigned char>(b));
    const CharSet nothing{};
    const CharSet ab{'a', 'b'};
    const CharSet aAnd26{'a', 26};
    struct Case {
        const char* name;
        const CharSet& set;
        std::string file;
        bool atEnd;             // where skipChars stops: the end,
        unsigned char current;  // or this byte
    } cases[] = {
        {"every byte, 26 included", everyByte, "abc\x1a" "def", true, 0},
        {"every byte, across refills", everyByte, largerThanTheBuffer(), true, 0},
        {"nothing", nothing, "abc", false, 'a'},
        {"a and b to the end", ab, "abba", true, 0},
        {"a and b, then c", ab, "abbac", false, 'c'},
        // A set that holds 26 still stops at one, which ends the file.
        {"a and 26, then b", aAnd26, "a\x1a" "b", true, 0},
    };
    for (const Case& c : cases) {
        for (const fake::ReadSizes& reads : fake::readSchedules()) {
            SCOPED_TRACE(testing::Message() << c.name << ", reads " << reads.name);
            bool atEnd = false;
            // This local hides the function of the same name, hence the qualified call in the
            // lambda.
            unsigned char current = 0;
            InProcessRun run = overFile(output, {c.file}, reads.sizes, [&](CheckedStream& s) {
                skipChars(s, c.set);
                atEnd = isAtEnd(s);
                current = isAtEnd(s) ? 0 : checker::current(s);
            });
            EXPECT_EQ(run.exitCode, -1) << run.console;
            EXPECT_EQ(atEnd, c.atEnd);
            if (!c.atEnd) {
                EXPECT_EQ(current, c.current);
            }
        }
    }
}

// The look-ahead is taken when it is looked at: each reader reads its file no further
// than the byte it needs, so that a read that would fail, as one from a solution that has
// not written yet would wait, is never made after a line's LF or the token's end, and is
// made as soon as a byte behind it is looked at. The file's reads fail right after
// `bytes`, read in every schedule of read sizes.
TEST(CheckedStream, NothingIsReadBeyondWhatAReaderNeeds) {
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(CheckedStream&)> reads;
        // True where the reader cannot finish on the bytes it has: "line\n" is complete at its LF,
        // but after "line\r" an LF could follow, so one more byte is asked for and the fault
        // comes.
        bool faults;  // the reads need a byte behind `bytes`
    } cases[] = {
        {"a line to its LF", "line\n", [](CheckedStream& s) { readLine(s); }, false},
        {"lines to the last LF", "a\nb\r\n", [](CheckedStream& s) { readLine(s), readLine(s); }, false},
        {"a line to its CR, which must see what follows", "line\r", [](CheckedStream& s) { readLine(s); }, true},
        {"an integer to the blank after it", "-12 ", [](CheckedStream& s) { readLongInt(s); }, false},
        {"an integer at the end, which must see what follows", "-12", [](CheckedStream& s) { readLongInt(s); }, true},
        {"a token to its stop", "abc\n", [](CheckedStream& s) { readToken(s, EmptySet, LineEnds); }, false},
        {"an advance over the last byte", "x", [](CheckedStream& s) { advance(s); }, false},
        {"an end test after it", "x", [](CheckedStream& s) { advance(s), isAtEnd(s); }, true},
        {"blanks up to a letter", "  \n\tx", [](CheckedStream& s) { skipChars(s, Blanks); }, false},
        {"blanks up to the end", "  \n\t", [](CheckedStream& s) { skipChars(s, Blanks); }, true},
    };
    for (const Case& c : cases) {
        for (const fake::ReadSizes& reads : fake::readSchedules()) {
            SCOPED_TRACE(testing::Message() << c.name << ", reads " << reads.name);
            fake::FakeFile file{c.bytes};
            // Offset of the first byte that cannot be read. For "x" it is 1: advance alone takes
            // offset 0 and returns, while isAtEnd after it needs offset 1 and ends the run.
            file.faultAt = c.bytes.size();
            InProcessRun run = overFile(output, file, reads.sizes, c.reads);
            EXPECT_EQ(run.exitCode, c.faults ? 5 : -1) << run.console;
        }
    }
}

// Reading past the end and read faults are checker failures for every role; the output's
// message stands alone, the input's and the answer's name the file.
TEST(CheckedStream, FaultsAreChargedByRole) {
    const std::string pastEnd = cp866("Чтение после конца файла");
    const std::string readFault = cp866("Ошибка чтения файла");
    enum Fault { advancePastEnd, currentPastEnd, faultyRead };
    struct Case {
        StreamRole role;
        Fault fault;
        std::string file;
        std::string comment;
    } cases[] = {
        {output, advancePastEnd, "", pastEnd},
        {output, advancePastEnd, "ab\x1a" "cd", pastEnd},
        {answer, advancePastEnd, "ab", pastEnd + " (jury.ans)"},
        {input, advancePastEnd, "", pastEnd + " (test.in)"},
        {output, currentPastEnd, "x", pastEnd},
        {answer, currentPastEnd, "\x1a", pastEnd + " (jury.ans)"},
        {output, faultyRead, "abc", readFault},
        {answer, faultyRead, "abc", readFault + " (jury.ans)"},
        {input, faultyRead, "abc", readFault + " (test.in)"},
    };
    for (const Case& c : cases) {
        for (const fake::ReadSizes& reads : fake::readSchedules()) {
            SCOPED_TRACE(testing::Message() << nameOf(c.role) << ", " << c.comment << ", reads " << reads.name);
            fake::FakeFile file{c.file};
            file.readFault = c.fault == faultyRead;
            InProcessRun run = overFile(c.role, file, reads.sizes, [&](CheckedStream& s) {
                // drain brings the stream to its end, so the next call is the one that fails. With
                // currentPastEnd that is current, and advance is not reached; with a faulty read
                // the run is over before advance could report the end instead.
                drain(s);
                if (c.fault == currentPastEnd) current(s);
                advance(s);
            });
            EXPECT_EQ(run.console, failureConsole(c.comment));
            EXPECT_EQ(run.exitCode, 5);
        }
    }
}

TEST(CheckedStream, StreamErrorNamesTheJuryFilesAndKeeps255Bytes) {
    const std::string longName(300, 'n');
    // Nine Cyrillic letters take 9 bytes in code page 866 but 18 in UTF-8, so the lengths below
    // hold only after the conversion.
    const std::string message = cp866("Сообщение");  // 9 bytes
    // A blank, two brackets and jury.ans add 11 bytes, so 240 + 11 = 251 fits. With 250 the joined
    // 261 bytes are cut to 255, ending in (jur, and the leading blank of the console line then
    // pushes out the r. For the input, 9 + 2 leaves 244 bytes for the name.
    struct Case {
        const char* what;
        StreamRole role;
        std::string name;
        std::string message;
        // The code passed in decides the exit code only for the output; the cases for the other
        // two roles end with 5 whatever is passed.
        ResultCode code;
        std::string console;
        int exitCode;
    } cases[] = {
        {"output: the caller's code, the message alone", output, "team.out", message, wrongAnswer,
         "{12}" + cp866("WA Неверный ответ") + "{7} " + message + " \r\n", 1},
        {"answer: a failure naming the file", answer, "jury.ans", message, wrongAnswer,
         failureConsole(message + " (jury.ans)"), 5},
        {"answer: joined message of 251 bytes, whole", answer, "jury.ans", std::string(240, 'm'), presentationError,
         failureConsole(std::string(240, 'm') + " (jury.ans)"), 5},
        {"answer: the end of the name cut", answer, "jury.ans", std::string(250, 'm'), presentationError,
         failureConsole(std::string(250, 'm') + " (jur"), 5},
        {"answer: a message of 255 bytes keeps nothing of the name", answer, "jury.ans", std::string(255, 'm'),
         presentationError, failureConsole(std::string(255, 'm')), 5},
        {"input: a long name cut to what fits", input, longName, message, checkerFailure,
         failureConsole(message + " (" + std::string(255 - 9 - 2, 'n')), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake::reset({"check"});
        fake::addFile(c.name, {"x"});
        InProcessRun run = runInProcess([&] {
            open(streamOf(c.role), c.name.c_str(), c.role);
            streamError(streamOf(c.role), c.code, c.message);
        });
        EXPECT_EQ(run.console, c.console);
        EXPECT_EQ(run.exitCode, c.exitCode);
    }
}

// A stream closed twice, or never opened, is left as it is; quit closes all three again.
TEST(CheckedStream, CloseTwiceOrOnAClearedStreamDoesNothing) {
    // make_unique value-initializes the object, as clearLibraryState does with the global, so
    // `cleared` can be compared with a stream that was not opened.
    auto before = std::make_unique<CheckedStream>();
    auto cleared = std::make_unique<CheckedStream>();
    bool closedUnchanged = false, clearedUnchanged = false, wasOpened = false, isOpened = true;
    fake::reset({"check"});
    fake::addFile("team.out", {"abc"});
    InProcessRun run = runInProcess([&] {
        open(outputStream, "team.out", output);
        wasOpened = outputStream.opened;
        close(outputStream);
        isOpened = outputStream.opened;
        *before = outputStream;
        close(outputStream);
        closedUnchanged = std::memcmp(before.get(), &outputStream, sizeof outputStream) == 0;
        close(answerStream);
        clearedUnchanged = std::memcmp(cleared.get(), &answerStream, sizeof answerStream) == 0;
        // quit closes outputStream a third time, and inputStream, which was not opened; exit code
        // 1 shows that neither turned the wrong answer into a failure.
        quit(wrongAnswer, makeText("c"));
    });
    EXPECT_TRUE(wasOpened);
    EXPECT_FALSE(isOpened);
    EXPECT_TRUE(closedUnchanged);
    EXPECT_TRUE(clearedUnchanged);
    EXPECT_EQ(run.exitCode, 1);
}

// The members of a set, in byte order.
std::string membersOf(const CharSet& set) {
    // Built by asking contains about each byte in turn, so the text depends only on membership:
    // '+' (43) and '-' (45) come before the digits, whatever the order of the union.
    std::string members;
    for (unsigned b = 0; b < 256; ++b)
        if (set.contains(static_cast<unsigned char>(b))) members += static_cast<char>(b);
    return members;
}

TEST(CharSet, RangeComplementAndUnion) {
    constexpr CharSet digits = charRange('0', '9');
    const std::string everyByte = membersOf(charRange(0, 255));
    struct Case {
        const char* name;
        CharSet set;
        std::string members;
    } cases[] = {
        {"empty", EmptySet, ""},
        {"a range", digits, "0123456789"},
        {"a range of one", charRange('x', 'x'), "x"},
        {"a range backwards", charRange('9', '0'), ""},
        {"a union", digits | CharSet{'+', '-'}, "+-0123456789"},
        {"a union with itself", Blanks | Blanks, "\t\n\r "},
        {"the complement twice", ~~digits, "0123456789"},
        {"the complement of nothing", ~EmptySet, everyByte},
        {"a set and its complement", digits | ~digits, everyByte},
    };
    // everyByte comes from charRange itself and is the expected value of two complement cases, so
    // its size is checked on its own first.
    EXPECT_EQ(everyByte.size(), 256u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(membersOf(c.set), c.members);
    }
}

}  // namespace
}  // namespace checker
