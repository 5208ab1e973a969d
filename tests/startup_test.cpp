#include "checker/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/stream.h"
#include "checker/verdict.h"
#include "tests/support/in_process.h"
#include "tests/support/process.h"

namespace checker {
namespace {

using testing_support::cp866;
using testing_support::InProcessRun;
using testing_support::runInProcess;

const std::string synopsis = " <input file> <output file> <answer file> [<result file>]";

// The console of a checker failure up to its comment line's opening blank.
std::string failureStart() { return "{12}" + cp866("ОШИБКА") + "{tone}{7} "; }

// The console of a usage failure whose comment's second line shows as `shownSecondLine`
// (with the comment line's end, as far as it is kept).
std::string usageConsole(const std::string& shownSecondLine) {
    return failureStart() + cp866("Тестирующая программа должна вызываться со следующими параметрами:") + "\r\n" +
           shownSecondLine;
}

// Start-up alone over `arguments`, with every named file present unless told otherwise.
InProcessRun startUp(const std::vector<std::string>& arguments) {
    fake::reset(arguments);
    for (std::size_t k = 1; k < arguments.size(); ++k) fake::addFile(arguments[k], {"x"});
    return runInProcess([] {
        start(ownChecker);
        quit(wrongAnswer, makeText("started"));
    });
}

// Another protocol's form: the three files opened in order, and no result file,
// whatever name was left from before.
TEST(StartUp, AFormWithoutAResultFileOpensTheThreeFilesAndNamesNone) {
    constexpr Form adapterLike{.fewestArguments = 3,
                               .mostArguments = 3,
                               .usage = {"usage", "usage"},
                               .input = {Opening::namedFile, 1},
                               .output = {Opening::namedFile, 2},
                               .answer = {Opening::namedFile, 3}};
    fake::reset({"adapter", "in", "out", "ans"});
    for (const char* name : {"in", "out", "ans"}) fake::addFile(name, {""});
    InProcessRun run = runInProcess([&] {
        resultFileName = "res";
        checker::run(adapterLike, 0, nullptr, [] { quit(wrongAnswer, makeText("told")); });
    });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.opens, 3);
    EXPECT_TRUE(run.written.empty());
    EXPECT_EQ(run.console, "{12}" + cp866("WA Неверный ответ") + "{7} told \r\n");
}

TEST(StartUp, AWrongCountOfArgumentsIsAUsageFailure) {
    const std::vector<std::vector<std::string>> calls = {
        {"check"},
        {"check", "in"},
        {"check", "in", "out"},
        {"check", "in", "out", "ans", "res", "more"},
        {"check", "in", "out", "ans", "res", "more", "again"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(testing::Message() << call.size() - 1 << " arguments");
        InProcessRun run = startUp(call);
        EXPECT_EQ(run.console, usageConsole("check" + synopsis + " \r\n"));
        EXPECT_EQ(run.exitCode, 5);
        // Nothing is opened, and a fourth argument names no result file.
        EXPECT_EQ(run.opens, 0);
        EXPECT_TRUE(run.written.empty());
    }
}

TEST(StartUp, TheUsageTextNamesTheProgramFileAlone) {
    struct Case {
        std::string argument0;
        std::string shownSecondLine;
    } cases[] = {
        {"C:\\CONTEST\\CHECK.EXE", "CHECK.EXE" + synopsis + " \r\n"},
        {"/usr/local/bin/check", "check" + synopsis + " \r\n"},
        {"C:\\judge/bin\\check.exe", "check.exe" + synopsis + " \r\n"},
        {"judge\\bin/chk", "chk" + synopsis + " \r\n"},
        {"check", "check" + synopsis + " \r\n"},
        {"", synopsis + " \r\n"},
        {"C:\\CONTEST\\", synopsis + " \r\n"},
        {cp866("C:\\ЖЮРИ\\ПРОВЕРКА.EXE"), cp866("ПРОВЕРКА.EXE") + synopsis + " \r\n"},
        // The file name is taken from the whole path, however long; only the text is cut.
        {std::string(300, 'd') + "/check", "check" + synopsis + " \r\n"},
        // The comment keeps 255 bytes (187 of its second line), the console line 254 of them.
        {std::string(150, 'p'), std::string(150, 'p') + synopsis.substr(0, 36)},
        {"dir/" + std::string(300, 'p'), std::string(186, 'p')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument0);
        InProcessRun run = startUp({c.argument0, "in", "out"});
        EXPECT_EQ(run.console, usageConsole(c.shownSecondLine));
        EXPECT_EQ(run.exitCode, 5);
    }
}

// The result file is recorded before the streams are opened, so the missing output
// file's verdict goes there; the answer file is never opened.
TEST(StartUp, AMissingOutputFileIsAPresentationError) {
    const std::string pe = cp866("PE Неверный формат вывода");
    const std::string missing = cp866("Отсутствует файл ") + "team/out.txt";
    fake::reset({"check", "in", "team/out.txt", "ans", "res"});
    fake::addFile("in", {"x"});
    fake::addFile("ans", {"x"});
    InProcessRun inFile = runInProcess([] { start(ownChecker); });
    EXPECT_EQ(inFile.console, "");
    EXPECT_EQ(inFile.exitCode, 0);
    EXPECT_EQ(inFile.written["res"], testing_support::resultLines("2", pe, missing));
    EXPECT_EQ(inFile.opens, 1);

    fake::reset({"check", "in", "team/out.txt", "ans"});
    InProcessRun onConsole = runInProcess([] { start(ownChecker); });
    EXPECT_EQ(onConsole.console, "{12}" + pe + "{7} " + missing + " \r\n");
    EXPECT_EQ(onConsole.exitCode, 2);
}

TEST(StartUp, MissingInputAndAnswerFilesReadAsEmpty) {
    struct Case {
        bool inputPresent, answerPresent;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.inputPresent << ", answer " << c.answerPresent);
        fake::reset({"check", "in", "out", "ans"});
        fake::addFile("out", {""});
        if (c.inputPresent) fake::addFile("in", {"i"});
        if (c.answerPresent) fake::addFile("ans", {"a"});
        bool inputEmpty = false, answerEmpty = false;
        InProcessRun run = runInProcess([&] {
            start(ownChecker);
            inputEmpty = isAtEnd(inputStream);
            answerEmpty = isAtEnd(answerStream);
            quit(ok, {});
        });
        EXPECT_EQ(run.console, "{10}ok{7}  \r\n");
        EXPECT_EQ(inputEmpty, !c.inputPresent);
        EXPECT_EQ(answerEmpty, !c.answerPresent);
    }
}

// Whatever the role, and with no name in parentheses; the streams after it stay unopened,
// and the failure reaches the console even with a result file named.
TEST(StartUp, AFileWhoseLengthCannotBeTakenIsACheckerFailure) {
    const std::vector<std::string> names = {"tests/01.in", "team/01.out", "jury/01.ans"};
    for (std::size_t role = 0; role < names.size(); ++role) {
        SCOPED_TRACE(names[role]);
        fake::reset({"check", names[0], names[1], names[2], "res"});
        for (std::size_t k = 0; k < names.size(); ++k) fake::addFile(names[k], {"x", false, k == role});
        InProcessRun run = runInProcess([] {
            start(ownChecker);
            quit(ok, {});
        });
        EXPECT_EQ(run.console, failureStart() + cp866("Ошибка открытия файла ") + names[role] + " \r\n");
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_EQ(run.opens, static_cast<int>(role) + 1);
        EXPECT_TRUE(run.written.empty());
    }
}

TEST(StartUp, ARoutineThatReturnsWithoutAVerdictIsACheckerFailure) {
    InProcessRun run = testing_support::runChecker({"check", "in", "out", "ans"}, {{"out", ""}}, [] {});
    EXPECT_EQ(run.console, failureStart() + cp866("Программа проверки завершилась без вердикта") + " \r\n");
    EXPECT_EQ(run.exitCode, 5);
}

}  // namespace
}  // namespace checker
