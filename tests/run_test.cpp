// What a judging system sees of a real run: the exit code, the exact bytes of standard
// error and of the result file, and a standard output that stays empty. The quit probe
// reaches every verdict: its input file holds the code on its first line, the comment after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const std::string synopsis = " <input file> <output file> <answer file> [<result file>]";

// The probe over `input` and `output` in `dir` (no answer file), with `more` arguments after.
ProcessRun probe(const TempDir& dir, const std::string& input, const std::string& output,
                 const std::vector<std::string>& more = {}, const ProcessOptions& options = {}) {
    std::vector<std::string> arguments{dir.write("in", input), dir.write("out", output), dir.path("ans")};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return runProgram(PROBE_PROGRAM, arguments, options);
}

TEST(RealRun, AWrongCallShowsTheUsageText) {
    const std::string programFile = fs::path(CHECK_PROGRAM).filename().string();
    TempDir dir;
    std::vector<std::string> files{dir.write("in", "0\n"), dir.write("out", ""), dir.write("ans", "")};
    struct Case {
        const char* argument0;  // nullptr: the program's path
        std::vector<std::string> arguments;
        std::string shownName;
    } cases[] = {
        {nullptr, {}, programFile},
        {nullptr, {files[0]}, programFile},
        {nullptr, {files[0], files[1]}, programFile},
        {nullptr, {files[0], files[1], files[2], dir.path("res"), "more"}, programFile},
        {"C:\\CONTEST\\CHECK.EXE", {}, "CHECK.EXE"},
        {"/opt/judge/bin/check", {}, "check"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.argument0 ? c.argument0 : "path") << ", " << c.arguments.size()
                                        << " arguments");
        ProcessRun run = runProgram(CHECK_PROGRAM, c.arguments, {.argument0 = c.argument0});
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_EQ(run.standardError,
                  cp866("ОШИБКА Тестирующая программа должна вызываться со следующими параметрами:") + "\r\n" +
                      c.shownName + synopsis + " \r\n");
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_FALSE(fs::exists(dir.path("res")));
    }
}

TEST(RealRun, VerdictsOnTheConsoleAndInTheResultFile) {
    const std::string wa = cp866("WA Неверный ответ");
    const std::string pe = cp866("PE Неверный формат вывода");
    const std::string partial = cp866(" Частично верный ответ");
    const std::string extra = cp866("Лишняя информация в выходном файле");
    const std::string badCode = cp866("ОШИБКА Неверный код результата проверки");
    struct Case {
        const char* name;
        std::string input;   // code, then the comment
        std::string output;
        int exitCode;        // with no result file
        std::string console; // with no result file
        std::string result;  // the result file when named; "" for a checker failure
    } cases[] = {
        {"ok", "0\n", " \t\r\n", 0, "ok  \r\n", resultLines("0", "ok", "")},
        {"ok with extra output", "0\nfine", "  \r\n x", 2, pe + " " + extra + " \r\n", resultLines("2", pe, extra)},
        {"wrong answer", "1\n" + cp866("не так"), "", 1, wa + " " + cp866("не так") + " \r\n",
         resultLines("1", wa, cp866("не так"))},
        {"presentation error", "2\nc", "", 2, pe + " c \r\n", resultLines("2", pe, "c")},
        {"code 3", "3\nc", "", 5, badCode + " \r\n", ""},
        {"code 4", "4\nc", "", 5, badCode + " \r\n", ""},
        {"checker failure", "5\n" + cp866("беда"), "", 5, cp866("ОШИБКА беда \r\n"), ""},
        {"code 6", "6\n", "", 6, "PC" + partial + "  \r\n", resultLines("6", "PC" + partial, "")},
        {"code 7", "7\nc", "", 7, "PC1" + partial + " c \r\n", resultLines("7", "PC1" + partial, "c")},
        {"code 127", "127\nc", "", 127, "PC121" + partial + " c \r\n", resultLines("127", "PC121" + partial, "c")},
        {"code -1", "-1\nc", "", 255, "PC-7" + partial + " c \r\n", resultLines("-1", "PC-7" + partial, "c")},
        {"code -128", "-128\nc", "", 128, "PC-134" + partial + " c \r\n", resultLines("-128", "PC-134" + partial, "c")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ProcessRun onConsole = probe(dir, c.input, c.output);
        EXPECT_EQ(onConsole.exitCode, c.exitCode);
        EXPECT_EQ(onConsole.standardError, c.console);
        EXPECT_EQ(onConsole.standardOutput, "");

        ProcessRun inFile = probe(dir, c.input, c.output, {dir.path("res")});
        bool exists = false;
        std::string result = dir.read("res", &exists);
        if (c.result.empty()) {
            EXPECT_EQ(inFile.exitCode, 5);
            EXPECT_EQ(inFile.standardError, c.console);
            EXPECT_FALSE(exists);
        } else {
            EXPECT_EQ(inFile.exitCode, 0);
            EXPECT_EQ(inFile.standardError, "");
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(inFile.standardOutput, "");
    }
}

TEST(RealRun, MissingFiles) {
    const std::string pe = cp866("PE Неверный формат вывода");
    const std::string missing = cp866("Отсутствует файл ");
    TempDir dir;
    dir.write("in", "1\nc");
    fs::create_directory(dir.path("folder"));
    // A directory given as the output file counts as missing.
    for (const std::string& out : {dir.path("out"), dir.path("folder")}) {
        SCOPED_TRACE(out);
        ProcessRun onConsole = runProgram(PROBE_PROGRAM, {dir.path("in"), out, dir.path("ans")});
        EXPECT_EQ(onConsole.exitCode, 2);
        EXPECT_EQ(onConsole.standardError, pe + " " + missing + out + " \r\n");
        EXPECT_EQ(onConsole.standardOutput, "");

        ProcessRun inFile = runProgram(PROBE_PROGRAM, {dir.path("in"), out, dir.path("ans"), dir.path("res")});
        EXPECT_EQ(inFile.exitCode, 0);
        EXPECT_EQ(inFile.standardError, "");
        EXPECT_EQ(dir.read("res"), resultLines("2", pe, missing + out));
    }

    // Absent input and answer files read as empty: both first lines are empty and equal.
    dir.write("empty", "");
    ProcessRun run = runProgram(CHECK_PROGRAM, {dir.path("no-in"), dir.path("empty"), dir.path("no-ans")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "ok  \r\n");
    EXPECT_EQ(run.standardOutput, "");
}

TEST(RealRun, AResultFileIsReplacedWholeOrLeftAlone) {
    TempDir dir;
    const std::string old = std::string(1000, 'o') + "\r\n.Result Number = 0\r\n";
    struct Case {
        const char* name;
        std::string input;
        std::string file;  // the result file afterwards
    } cases[] = {
        {"a verdict empties the old file", "1\nc", resultLines("1", cp866("WA Неверный ответ"), "c")},
        {"a checker failure leaves it as it was", "5\nc", old},
        {"an invalid code leaves it as it was", "3\nc", old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("res", old);
        ProcessRun run = probe(dir, c.input, "", {dir.path("res")});
        EXPECT_EQ(dir.read("res"), c.file);
        EXPECT_EQ(run.standardOutput, "");
    }
}

TEST(RealRun, AResultFileThatCannotBeWrittenIsACheckerFailure) {
    TempDir dir;
    fs::create_directory(dir.path("folder"));
    for (const std::string& res : {std::string("/dev/full"), dir.path("missing/res"), dir.path("folder")}) {
        SCOPED_TRACE(res);
        ProcessRun run = probe(dir, "1\nc", "", {res});
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_EQ(run.standardError, cp866("ОШИБКА Невозможно создать файл с результатом проверки ") + res + " \r\n");
        EXPECT_EQ(run.standardOutput, "");
    }
    EXPECT_FALSE(fs::exists(dir.path("missing")));
}

// /proc/self/mem opens for reading, and reading it at offset 0 fails.
TEST(RealRun, AReadErrorIsACheckerFailure) {
    TempDir dir;
    dir.write("in", "1\nc");
    dir.write("out", "");
    const std::string readFault = cp866("ОШИБКА Ошибка чтения файла");
    ProcessRun output = runProgram(PROBE_PROGRAM, {dir.path("in"), "/proc/self/mem", dir.path("ans"), dir.path("res")});
    EXPECT_EQ(output.exitCode, 5);
    EXPECT_EQ(output.standardError, readFault + " \r\n");
    EXPECT_FALSE(fs::exists(dir.path("res")));

    ProcessRun input = runProgram(PROBE_PROGRAM, {"/proc/self/mem", dir.path("out"), dir.path("ans")});
    EXPECT_EQ(input.exitCode, 5);
    EXPECT_EQ(input.standardError, readFault + " (/proc/self/mem) \r\n");
    EXPECT_EQ(input.standardOutput, "");
}

// A file that may only be read is read like any other. Root reads past permissions, so
// as root the run drops to nobody, who may read the files and their folder but write none.
// The probe runs from a copy in the folder, since the build tree may be closed to nobody.
TEST(RealRun, ReadOnlyFilesAreRead) {
    TempDir dir;
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms runnable = readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    fs::copy_file(PROBE_PROGRAM, dir.path("probe"));
    fs::permissions(dir.path("probe"), runnable);
    std::vector<std::string> files{dir.write("in", "0\n"), dir.write("out", " x"), dir.write("ans", "a")};
    for (const std::string& file : files) fs::permissions(file, readable);
    ProcessRun run = runProgram(dir.path("probe"), files, {.asNobody = true});
    // The code 0 came from the input, and the x after a blank from the output.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError, cp866("PE Неверный формат вывода Лишняя информация в выходном файле \r\n"));
    EXPECT_EQ(run.standardOutput, "");
}

// Only the texts built from a name keep 255 bytes; the file system gets the name whole.
// A name cut at 255 bytes would end inside the second folder's name and so still name a
// place inside the first folder, which must therefore stay as it is.
TEST(RealRun, LongNamesReachTheFileSystemWhole) {
    TempDir dir;
    const std::string first = std::string(200, 'a'), second = std::string(200, 'b');
    fs::create_directories(dir.path(first + "/" + second));
    const std::string deep = dir.path(first + "/" + second + "/") + std::string(200, 'f');
    ASSERT_GT(deep.size(), 600u);
    const std::string input = deep + ".in", output = deep + ".out", result = deep + ".res";
    {
        std::ofstream(input, std::ios::binary) << "1\nfound";
        std::ofstream(output, std::ios::binary) << "";
    }
    ProcessRun run = runProgram(PROBE_PROGRAM, {input, output, deep + ".ans", result});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(run.standardOutput, "");
    std::set<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) left.insert(entry.path().string());
    EXPECT_EQ(left, (std::set<std::string>{dir.path(first), dir.path(first + "/" + second), input, output, result}));
    std::ifstream in(result, std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, resultLines("1", cp866("WA Неверный ответ"), "found"));
}

// On a terminal the console shows what a DOS screen showed: the palette as ANSI colours,
// the code page as UTF-8, control bytes as pictures, and the bell for the failure tone.
TEST(RealRun, ATerminalShowsColoursAndCharacters) {
    struct Case {
        const char* name;
        std::string input;
        std::string output;
        std::string shown;  // the terminal's bytes, UTF-8
    } cases[] = {
        {"ok", "0\n", "", "\x1b[92mok\x1b[39m  \r\n"},
        {"extra output", "0\n", "x", "\x1b[96mPE Неверный формат вывода\x1b[39m Лишняя информация в выходном файле \r\n"},
        {"wrong answer in Cyrillic", "1\n" + cp866("привет, Ёж"), "", "\x1b[91mWA Неверный ответ\x1b[39m привет, Ёж \r\n"},
        {"presentation error", "2\nc", "", "\x1b[91mPE Неверный формат вывода\x1b[39m c \r\n"},
        {"partial credit", "7\nc", "", "\x1b[93mPC1 Частично верный ответ\x1b[39m c \r\n"},
        {"the bell follows the word", "5\nc", "", "\x1b[91mОШИБКА\a\x1b[39m c \r\n"},
        {"control bytes as pictures", "1\n" + std::string("\x1b[31m\x07\x01\x7f\0\x09|", 11), "",
         "\x1b[91mWA Неверный ответ\x1b[39m ←[31m•☺⌂ ○| \r\n"},
        {"CR LF pass", "1\na\r\nb", "", "\x1b[91mWA Неверный ответ\x1b[39m a\r\nb \r\n"},
        {"box drawing and signs", "1\n\xb0\xc5\xf8\xfc", "", "\x1b[91mWA Неверный ответ\x1b[39m ░┼°№ \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ProcessRun run = probe(dir, c.input, c.output, {}, {.onTerminal = true});
        EXPECT_EQ(run.standardError, c.shown);
        EXPECT_EQ(run.standardOutput, "");
    }

    TempDir dir;
    ProcessRun inFile = probe(dir, "1\nc", "", {dir.path("res")}, {.onTerminal = true});
    EXPECT_EQ(inFile.standardError, "");
    EXPECT_EQ(inFile.exitCode, 0);

    // A byte 26 cannot reach a comment through a file, which it ends, but it can through
    // a file name; with an escape sequence beside it, neither acts on the terminal.
    const std::string named = dir.path("a\x1a\x1b[2Jb");
    ProcessRun missing = runProgram(PROBE_PROGRAM, {dir.path("in"), named, dir.path("ans")}, {.onTerminal = true});
    EXPECT_EQ(missing.standardError,
              "\x1b[91mPE Неверный формат вывода\x1b[39m Отсутствует файл " + dir.path("a→←[2Jb") + " \r\n");
}

}  // namespace
