// The answer checker as a judging system runs it: the real program over files in a
// temporary folder, standard error a pipe, so the console bytes carry no colour.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

using namespace testing_support;

// Stands in an expected console text for the answer file's path, which each run picks.
const std::string answerPath = "<answer>";

struct Case {
    const char* name;
    std::string output;                 // the contestant's output file
    std::optional<std::string> answer;  // the jury's answer file; absent when empty
    int exitCode;                       // of a run with three arguments
    std::string console;                // standard error of that run
};

std::string line255() { return std::string(255, 'a'); }
std::string line256() { return std::string(256, 'a'); }

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // The first lines.
        {"both empty, answer absent", "", std::nullopt, 0, "ok  \r\n"},
        {"YES against an absent answer", "YES\n5\n", std::nullopt, 1, cp866("WA Неверный ответ \"YES\" вместо \"\" \r\n")},
        {"an empty line and blanks against an absent answer", "\r\n\t \n", std::nullopt, 0, "ok  \r\n"},
        // The comparison of the lines reaches every byte, past the first 32 and beyond.
        {"lines that differ in their 33rd byte", std::string(32, 'a') + "b\n", std::string(33, 'a') + "\n", 1,
         cp866("WA Неверный ответ \"") + std::string(32, 'a') + "b" + cp866("\" вместо \"") + std::string(33, 'a') +
             "\" \r\n"},
        {"lines that differ in their 100th byte", std::string(99, 'a') + "b\n", std::string(100, 'a') + "\n", 1,
         cp866("WA Неверный ответ \"") + std::string(99, 'a') + "b" + cp866("\" вместо \"") + std::string(100, 'a') +
             "\" \r\n"},
        {"NO against YES", "NO\n", "YES\n7\n", 1, cp866("WA Неверный ответ \"NO\" вместо \"YES\" \r\n")},
        {"empty output against YES", "", "YES\n7\n", 1, cp866("WA Неверный ответ \"\" вместо \"YES\" \r\n")},
        {"letter case counts", "yes\n7\n", "YES\n7\n", 1, cp866("WA Неверный ответ \"yes\" вместо \"YES\" \r\n")},
        {"equal lines other than YES", "NO\n", "NO\n", 0, "ok  \r\n"},
        {"lines of 255 bytes compare whole", line255() + "\n", line255() + "\n", 0, "ok  \r\n"},
        // "YES " is not YES: no count is read from either file.
        {"YES and a blank in both", "YES \n", "YES \n7\n", 0, "ok  \r\n"},
        {"YES and a blank, then output", "YES \n7\n", "YES \n7\n", 2,
         cp866("PE Неверный формат вывода Лишняя информация в выходном файле \r\n")},
        {"YES 7 in both is one line", "YES 7\n", "YES 7\n", 0, "ok  \r\n"},
        {"YES 7 in both, then output", "YES 7\n7\n", "YES 7\n7\n", 2,
         cp866("PE Неверный формат вывода Лишняя информация в выходном файле \r\n")},
        // The counts.
        {"equal counts", "YES\n7\n", "YES\n7\n", 0, "ok  \r\n"},
        {"smaller count", "YES\n6\n", "YES\n7\n", 1, cp866("WA Неверный ответ Слишком мало! \r\n")},
        {"larger count", "YES\n8\n", "YES\n7\n", 1, cp866("WA Неверный ответ Слишком много! \r\n")},
        {"negative count", "YES\n-1\n", "YES\n0\n", 1, cp866("WA Неверный ответ Слишком мало! \r\n")},
        {"count behind empty lines and blanks", "YES\n\n\r\n \t\n  7", "YES\n7\n", 0, "ok  \r\n"},
        {"the answer's rest is not read", "YES\n7\n", "YES\n7\nanything\n", 0, "ok  \r\n"},
        // What follows the compared part of the output.
        {"output after equal lines", "NO\nmore\n", "NO\n", 2,
         cp866("PE Неверный формат вывода Лишняя информация в выходном файле \r\n")},
        {"output after equal counts", "YES\n7 7\n", "YES\n7\n", 2,
         cp866("PE Неверный формат вывода Лишняя информация в выходном файле \r\n")},
        {"blanks after equal counts", "YES\n7 \t\r\n\r\n", "YES\n7\n", 0, "ok  \r\n"},
        {"output after a smaller count", "YES\n6\nmore\n", "YES\n7\n", 1, cp866("WA Неверный ответ Слишком мало! \r\n")},
        {"output after a larger count", "YES\n8 more", "YES\n7\n", 1, cp866("WA Неверный ответ Слишком много! \r\n")},
        // Line ends: CR, LF and CR LF close a first line alike.
        {"CR against LF", "YES\r7\r", "YES\n7\n", 0, "ok  \r\n"},
        {"LF against CR LF", "YES\n7\n", "YES\r\n7\r\n", 0, "ok  \r\n"},
        {"CR LF against CR", "YES\r\n7\r\n", "YES\r7\r", 0, "ok  \r\n"},
        {"CR LF against LF, no count", "NO\r\n", "NO\n", 0, "ok  \r\n"},
        // Faults in reading. The output is read first: its fault ends the run before the
        // answer's, which would otherwise be a checker failure.
        {"no count in the output", "YES\n", "YES\nx\n", 2,
         cp866("PE Неверный формат вывода Неожиданный конец файла, ожидалось целое число \r\n")},
        {"no count in the answer", "YES\n7\n", "YES\n", 5,
         cp866("ОШИБКА Неожиданный конец файла, ожидалось целое число (") + answerPath + ") \r\n"},
        {"first output line of 256 bytes", line256() + "\n", line256() + "\n", 2,
         cp866("PE Неверный формат вывода Слишком длинная строка во входном файле \r\n")},
        {"count above the 16-bit range", "YES\n32768\n", "YES\n7\n", 2,
         cp866("PE Неверный формат вывода Слишком большое число (ожидалось Integer) \r\n")},
        {"count below the 16-bit range", "YES\n-32769\n", "YES\n7\n", 2,
         cp866("PE Неверный формат вывода Слишком большое число (ожидалось Integer) \r\n")},
        {"malformed count", "YES\n7a\n", "YES\n7\n", 2,
         cp866("PE Неверный формат вывода Вместо \"7a\" ожидалось целое число \r\n")},
    };
    return table;
}

std::string replaced(std::string text, const std::string& marker, const std::string& by) {
    if (std::size_t at = text.find(marker); at != std::string::npos) text.replace(at, marker.size(), by);
    return text;
}

// The result file of a run with four arguments: the console line's verdict and comment
// on their own lines, after the code.
std::string resultFile(const Case& c) {
    std::string verdict = c.exitCode == 0   ? "ok"
                          : c.exitCode == 1 ? cp866("WA Неверный ответ")
                                            : cp866("PE Неверный формат вывода");
    std::string comment = c.console.substr(verdict.size() + 1, c.console.size() - verdict.size() - 4);
    return resultLines(std::to_string(c.exitCode), verdict, comment);
}

// Read, it would spoil every verdict: its first line is no YES and its second too long.
const std::string inputBytes = "NO\n" + std::string(300, '9') + "\n";

TEST(AnswerChecker, EveryCaseOnTheConsoleAndInTheResultFile) {
    for (const Case& c : cases()) {
        for (bool withInput : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withInput ? ", input present" : ", input absent"));
            TempDir dir;
            if (withInput) dir.write("input.txt", inputBytes);
            dir.write("output.txt", c.output);
            if (c.answer) dir.write("answer.txt", *c.answer);
            std::vector<std::string> names{dir.path("input.txt"), dir.path("output.txt"), dir.path("answer.txt")};
            std::string console = replaced(c.console, answerPath, dir.path("answer.txt"));

            ProcessRun onConsole = runProgram(CHECK_PROGRAM, names);
            EXPECT_EQ(onConsole.exitCode, c.exitCode);
            EXPECT_EQ(onConsole.standardError, console);
            EXPECT_EQ(onConsole.standardOutput, "");

            names.push_back(dir.path("result.txt"));
            ProcessRun toFile = runProgram(CHECK_PROGRAM, names);
            bool written = false;
            std::string result = dir.read("result.txt", &written);
            EXPECT_EQ(toFile.standardOutput, "");
            if (c.exitCode == 5) {
                // A checker failure is never written to the result file.
                EXPECT_EQ(toFile.exitCode, 5);
                EXPECT_EQ(toFile.standardError, console);
                EXPECT_FALSE(written);
            } else {
                EXPECT_EQ(toFile.exitCode, 0);
                EXPECT_EQ(toFile.standardError, "");
                EXPECT_TRUE(written);
                EXPECT_EQ(result, resultFile(c));
            }
        }
    }
}

// The samples in examples/, with what examples/README.md says they give.
struct Sample {
    const char* folder;
    int exitCode;
    const char* verdict;  // UTF-8, as the README shows it
    const char* comment;
};

const Sample samples[] = {
    {"accepted", 0, "ok", ""},
    {"wrong-count", 1, "WA Неверный ответ", "Слишком мало!"},
    {"wrong-first-line", 1, "WA Неверный ответ", "\"NO\" вместо \"YES\""},
    {"extra-output", 2, "PE Неверный формат вывода", "Лишняя информация в выходном файле"},
};

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The README line that holds `text`, or an empty one.
std::string lineHolding(const std::string& readme, const std::string& text) {
    std::size_t at = readme.find(text);
    if (at == std::string::npos) return {};
    std::size_t begin = readme.rfind('\n', at) + 1;  // npos + 1 is 0: the first line
    return readme.substr(begin, readme.find('\n', at) - begin);
}

TEST(AnswerChecker, SamplesGiveTheVerdictsTheirReadmeShows) {
    const std::filesystem::path examples = EXAMPLES_DIR;
    std::set<std::string> folders;
    // interactive/ and validators/ hold the interactors' and validators' examples, no
    // sample test of this checker.
    for (const auto& entry : std::filesystem::directory_iterator(examples))
        if (entry.is_directory() && entry.path().filename() != "interactive" && entry.path().filename() != "validators")
            folders.insert(entry.path().filename().string());
    std::set<std::string> known;
    for (const Sample& s : samples) known.insert(s.folder);
    EXPECT_EQ(folders, known) << "every sample folder needs its row here and in the README";

    const std::string readme = readAll(examples / "README.md");
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.folder);
        const std::filesystem::path folder = examples / s.folder;
        ProcessRun run = runProgram(CHECK_PROGRAM, {(folder / "input.txt").string(), (folder / "output.txt").string(),
                                                    (folder / "answer.txt").string()});
        EXPECT_EQ(run.exitCode, s.exitCode);
        EXPECT_EQ(run.standardError, cp866(std::string(s.verdict) + " " + s.comment + " \r\n"));

        std::string prefix = "examples/" + std::string(s.folder) + "/";
        std::string command = "`build/check " + prefix + "input.txt " + prefix + "output.txt " + prefix + "answer.txt`";
        std::string row = lineHolding(readme, command);
        ASSERT_FALSE(row.empty()) << "the README gives no command " << command;
        std::string cells = std::string("| ") + s.verdict + " | " + s.comment + " | " + std::to_string(s.exitCode) + " |";
        EXPECT_NE(row.find(cells), std::string::npos) << row;
    }
}

}  // namespace
