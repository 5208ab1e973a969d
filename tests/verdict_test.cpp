#include "checker/verdict.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "checker/startup.h"
#include "checker/stream.h"
#include "tests/support/in_process.h"
#include "tests/support/process.h"

namespace checker {
namespace {

using testing_support::cp866;
using testing_support::resultLines;
using testing_support::InProcessRun;
using testing_support::runInProcess;

// A run through start-up with the output file holding `output` (input and answer files
// absent), then `quit` with `code` and `comment`; `resultFile` names the fourth argument.
InProcessRun quitAfterStartUp(int code, const std::string& comment, const std::string& output,
                              const char* resultFile = nullptr) {
    std::vector<std::string> arguments{"check", "in", "out", "ans"};
    if (resultFile) arguments.push_back(resultFile);
    fake::reset(arguments);
    fake::addFile("out", {output});
    return runInProcess([&] {
        start(ownChecker);
        quit(static_cast<ResultCode>(code), makeText(comment));
    });
}

TEST(Quit, EveryVerdictOnTheConsoleAndInTheResultFile) {
    const std::string wa = cp866("WA Неверный ответ");
    const std::string pe = cp866("PE Неверный формат вывода");
    const std::string failure = cp866("ОШИБКА");
    const std::string partial = cp866(" Частично верный ответ");
    const std::string extra = cp866("Лишняя информация в выходном файле");
    const std::string badCode = cp866("Неверный код результата проверки");
    const std::string rawBytes = std::string("a\0\x1a\x1b\x07\xff\r\nz", 9) + cp866("ё");

    struct Case {
        const char* name;
        int code;
        std::string comment;
        std::string output;  // what the output file holds; only `ok` looks at it
        std::string console; // with no result file named
        int exitCode;        // with no result file named
        std::string result;  // the result file when one is named; "" for a checker failure
    } cases[] = {
        {"ok, empty output", 0, "", "", "{10}ok{7}  \r\n", 0, resultLines("0", "ok", "")},
        {"ok, only blanks left", 0, "kept", " \t\r\n \n\r", "{10}ok{7} kept \r\n", 0, resultLines("0", "ok", "kept")},
        {"ok, byte 26 ends the output", 0, "", "  \x1a junk", "{10}ok{7}  \r\n", 0, resultLines("0", "ok", "")},
        {"ok, extra output", 0, "dropped", " \r\n\tx", "{11}" + pe + "{7} " + extra + " \r\n", 2,
         resultLines("2", pe, extra)},
        {"ok, a form feed is no blank", 0, "", "\f", "{11}" + pe + "{7} " + extra + " \r\n", 2, resultLines("2", pe, extra)},
        {"ok, a byte 0 is no blank", 0, "", std::string(1, '\0'), "{11}" + pe + "{7} " + extra + " \r\n", 2,
         resultLines("2", pe, extra)},
        {"wrong answer", 1, "c", "x", "{12}" + wa + "{7} c \r\n", 1, resultLines("1", wa, "c")},
        {"comment bytes pass unchanged", 1, rawBytes, "", "{12}" + wa + "{7} " + rawBytes + " \r\n", 1,
         resultLines("1", wa, rawBytes)},
        {"presentation error", 2, "c", "", "{12}" + pe + "{7} c \r\n", 2, resultLines("2", pe, "c")},
        {"checker failure", 5, "c", "", "{12}" + failure + "{tone}{7} c \r\n", 5, ""},
        {"checker failure, empty comment", 5, "", "", "{12}" + failure + "{tone}{7}  \r\n", 5, ""},
        {"code 3", 3, "lost", "", "{12}" + failure + "{tone}{7} " + badCode + " \r\n", 5, ""},
        {"code 4", 4, "lost", "", "{12}" + failure + "{tone}{7} " + badCode + " \r\n", 5, ""},
        {"code 6, no points", 6, "c", "", "{14}PC" + partial + "{7} c \r\n", 6, resultLines("6", "PC" + partial, "c")},
        {"code 7", 7, "c", "", "{14}PC1" + partial + "{7} c \r\n", 7, resultLines("7", "PC1" + partial, "c")},
        {"code 8", 8, "", "", "{14}PC2" + partial + "{7}  \r\n", 8, resultLines("8", "PC2" + partial, "")},
        {"code 127", 127, "c", "", "{14}PC121" + partial + "{7} c \r\n", 127, resultLines("127", "PC121" + partial, "c")},
        {"code -1", -1, "c", "", "{14}PC-7" + partial + "{7} c \r\n", 255, resultLines("-1", "PC-7" + partial, "c")},
        {"code -128", -128, "c", "", "{14}PC-134" + partial + "{7} c \r\n", 128,
         resultLines("-128", "PC-134" + partial, "c")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool failed = c.result.empty();

        InProcessRun onConsole = quitAfterStartUp(c.code, c.comment, c.output);
        EXPECT_EQ(onConsole.console, c.console);
        EXPECT_EQ(onConsole.exitCode, c.exitCode);
        EXPECT_TRUE(onConsole.written.empty());
        // A checker failure ends the run at once; every other verdict closes the streams.
        EXPECT_EQ(outputStream.opened, failed);

        InProcessRun inFile = quitAfterStartUp(c.code, c.comment, c.output, "res");
        if (failed) {
            EXPECT_EQ(inFile.console, c.console);
            EXPECT_EQ(inFile.exitCode, 5);
            EXPECT_TRUE(inFile.written.empty());
        } else {
            EXPECT_EQ(inFile.console, "");
            EXPECT_EQ(inFile.exitCode, 0);
            EXPECT_EQ(inFile.written, (std::map<std::string, std::string>{{"res", c.result}}));
        }
        EXPECT_EQ(outputStream.opened, failed);
    }
}

// `quit` takes code page 866 texts and byte strings as they come, and partial credit by
// its points; points that no code carries are a checker failure that names them.
TEST(Quit, CommentsOfEveryKindAndPartialCreditByPoints) {
    const std::string wa = cp866("WA Неверный ответ");
    const std::string partial = cp866(" Частично верный ответ");
    const std::string refused = "{12}" + cp866("ОШИБКА") + "{tone}{7} " + cp866("Число баллов вне пределов от 0 до 121: ");
    const std::string runtime("\x80\xff", 2);
    static_assert(partialCreditFor(0) == partialCredit && partialCreditFor(MaxPoints) == 127);
    struct Case {
        const char* name;
        std::function<void()> quitting;
        std::string console;
        int exitCode;
    } cases[] = {
        {"a code page 866 text", [] { quit(wrongAnswer, Cp866{"Слишком мало!"}); },
         "{12}" + wa + "{7} " + cp866("Слишком мало!") + " \r\n", 1},
        {"an ASCII literal", [] { quit(wrongAnswer, "plain"); }, "{12}" + wa + "{7} plain \r\n", 1},
        {"runtime bytes", [&] { quit(wrongAnswer, std::string_view(runtime)); }, "{12}" + wa + "{7} " + runtime + " \r\n", 1},
        {"no points", [] { quit(partialCreditFor(0), ""); }, "{14}PC" + partial + "{7}  \r\n", 6},
        {"3 points", [] { quit(partialCreditFor(3), "c"); }, "{14}PC3" + partial + "{7} c \r\n", 9},
        {"121 points", [] { quit(partialCreditFor(121), "c"); }, "{14}PC121" + partial + "{7} c \r\n", 127},
        {"122 points", [] { quit(partialCreditFor(122), "c"); }, refused + "122 \r\n", 5},
        {"-1 points", [] { quit(partialCreditFor(-1), "c"); }, refused + "-1 \r\n", 5},
        {"2^32 + 3 points", [] { quit(partialCreditFor(4294967299LL), "c"); }, refused + "4294967299 \r\n", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset({"check", "in", "out", "ans"});
        fake::addFile("out", {""});
        InProcessRun run = runInProcess([&] {
            start(ownChecker);
            c.quitting();
        });
        EXPECT_EQ(run.console, c.console);
        EXPECT_EQ(run.exitCode, c.exitCode);
    }
}

// The console's comment line is one text of at most 255 bytes, so a long comment loses
// the line end, then the closing blank, then its own last byte; the result file keeps it.
TEST(Quit, LongCommentsAreCutOnTheConsoleOnly) {
    const std::string wa = cp866("WA Неверный ответ");
    struct Case {
        std::size_t length;  // of the comment
        std::size_t shown;   // comment bytes on the console
        const char* after;   // what follows them on the console
    } cases[] = {{251, 251, " \r\n"}, {252, 252, " \r"}, {253, 253, " "}, {254, 254, ""}, {255, 254, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes");
        std::string comment = std::string(c.length - 1, 'c') + "z";

        InProcessRun onConsole = quitAfterStartUp(1, comment, "");
        EXPECT_EQ(onConsole.console, "{12}" + wa + "{7} " + comment.substr(0, c.shown) + c.after);

        InProcessRun inFile = quitAfterStartUp(1, comment, "", "res");
        EXPECT_EQ(inFile.written["res"], resultLines("1", wa, comment));
    }
}

TEST(Quit, AResultFileThatCannotBeWrittenIsACheckerFailure) {
    const std::string failure = "{12}" + cp866("ОШИБКА") + "{tone}{7} ";
    const std::string cannot = cp866("Невозможно создать файл с результатом проверки ");
    const std::string longName(300, 'n');
    struct Case {
        const char* name;
        int code;
        std::string file;
        std::string console;
    } cases[] = {
        {"ok", 0, "res", failure + cannot + "res \r\n"},
        {"partial credit", -1, "res", failure + cannot + "res \r\n"},
        {"wrong answer", 1, "dir/res", failure + cannot + "dir/res \r\n"},
        // The failure text keeps 208 bytes of the name; the console line loses one more.
        {"a long name", 1, longName, failure + cannot + longName.substr(0, 207)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"check", "in", "out", "ans", c.file};
        fake::reset(arguments);
        fake::addFile("out", {""});
        fake::failWritesTo(c.file);
        InProcessRun run = runInProcess([&] {
            start(ownChecker);
            quit(static_cast<ResultCode>(c.code), makeText("decided"));
        });
        EXPECT_EQ(run.console, c.console);
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_TRUE(outputStream.opened);
    }
}

// The end-of-output test of `ok` reads the output; a read fault there enters `quit` again
// as a checker failure, which ends the run before the outer call shows anything.
TEST(Quit, AReadFaultWhileTestingForExtraOutputEndsTheRunAsAFailure) {
    const std::string expected =
        "{12}" + cp866("ОШИБКА") + "{tone}{7} " + cp866("Ошибка чтения файла") + " \r\n";
    for (std::vector<std::string> arguments : {std::vector<std::string>{"check", "in", "out", "ans"},
                                               std::vector<std::string>{"check", "in", "out", "ans", "res"}}) {
        SCOPED_TRACE(arguments.size() == 5 ? "result file named" : "no result file");
        fake::reset(arguments);
        // Blanks to skip, then the fault where the end of the file would be.
        fake::addFile("out", {" \r\n ", true});
        InProcessRun run = runInProcess([] {
            start(ownChecker);
            quit(ok, makeText("outer"));
        });
        EXPECT_EQ(run.console, expected);
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_TRUE(run.written.empty());
    }
}

}  // namespace
}  // namespace checker
