// The ready checkers as judging systems run them: each of the six programs through its
// protocol, with the exit code, the standard streams and the feedback file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

using namespace testing_support;

struct Program {
    const char* own;
    const char* kattis;
    const char* cms;
};
const Program tokensProgram{CHECK_TOKENS, CHECK_TOKENS_KATTIS, CHECK_TOKENS_CMS};
const Program linesProgram{CHECK_LINES, CHECK_LINES_KATTIS, CHECK_LINES_CMS};

// One decision in the three protocols: the own exit code and console line, Kattis's exit
// code and judge message, and CMS's score.
struct Row {
    const Program* program;
    std::string output, answer;
    int ownCode;
    std::string console;  // UTF-8; code page 866 on the wire
    int kattisCode;
    std::string judgeMessage;  // UTF-8, as the file holds it
    std::string score;         // CMS's standard output
    std::string message;       // CMS's standard error
};

TEST(ReadyCheckers, EachProtocol) {
    const std::string wrong = "WA Неверный ответ ";
    const std::string form = "PE Неверный формат вывода ";
    const Row rows[] = {
        {&tokensProgram, "1  2\n3\n", "1 2 3", 0, "ok  \r\n", 42, "ok\n", "1.0\n", "translate:success\n"},
        {&tokensProgram, "1 2 4", "1 2 3", 1, wrong + "Строка 1, слово 3: \"4\" вместо \"3\" \r\n", 43,
         wrong + "Строка 1, слово 3: \"4\" вместо \"3\"\n", "0.0\n", "translate:wrong\n"},
        {&tokensProgram, "1 2", "1 2 3", 2, form + "Строка 1, слово 3: конец вывода вместо \"3\" \r\n", 43,
         form + "Строка 1, слово 3: конец вывода вместо \"3\"\n", "0.0\n", "translate:wrong\n"},
        {&linesProgram, "a  b\r\n\n\n", "a b\n", 0, "ok  \r\n", 42, "ok\n", "1.0\n", "translate:success\n"},
        {&linesProgram, "a b\nc", "a b\nC", 1, wrong + "Строка 2, слово 1: \"c\" вместо \"C\" \r\n", 43,
         wrong + "Строка 2, слово 1: \"c\" вместо \"C\"\n", "0.0\n", "translate:wrong\n"},
        {&linesProgram, "a\nb", "a", 2, form + "Лишнее после строки 1: \"b\" \r\n", 43,
         form + "Лишнее после строки 1: \"b\"\n", "0.0\n", "translate:wrong\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.output);
        TempDir dir;
        std::string input = dir.write("input", "");
        std::string output = dir.write("output", row.output);
        std::string answer = dir.write("answer", row.answer);
        ProcessRun own = runProgram(row.program->own, {input, output, answer});
        EXPECT_EQ(own.exitCode, row.ownCode);
        EXPECT_EQ(own.standardError, cp866(row.console));
        std::filesystem::create_directory(dir.path("feedback"));
        ProcessOptions fromOutput;
        fromOutput.standardInput = output.c_str();
        ProcessRun kattis = runProgram(row.program->kattis, {input, answer, dir.path("feedback") + "/"}, fromOutput);
        EXPECT_EQ(kattis.exitCode, row.kattisCode);
        EXPECT_EQ(dir.read("feedback/judgemessage.txt"), row.judgeMessage);
        ProcessRun cms = runProgram(row.program->cms, {input, answer, output});
        EXPECT_EQ(cms.exitCode, 0);
        EXPECT_EQ(cms.standardOutput, row.score);
        // The admins read the judge message's verdict and comment.
        EXPECT_EQ(cms.standardError, row.message + "ADMIN_MESSAGE: " + row.judgeMessage);
    }
}

// The Kattis form of check-tokens takes the validator flags of a problem package; a flag
// refused is a judge error.
TEST(ReadyCheckers, KattisFlags) {
    struct Case {
        const char* program;
        std::string output, answer;
        std::vector<std::string> flags;
        int code;
        std::string judgeMessage;
    } cases[] = {
        {CHECK_TOKENS_KATTIS, "1.0000001", "1", {"float_tolerance", "1e-6"}, 42, "ok\n"},
        {CHECK_TOKENS_KATTIS, "1.0000001", "1", {}, 43, ""},
        {CHECK_TOKENS_KATTIS, "1000000.5", "1000000", {"float_absolute_tolerance", "1e-6"}, 43, ""},
        {CHECK_TOKENS_KATTIS, "1000000.5", "1000000", {"float_relative_tolerance", " 1e-6 "}, 42, "ok\n"},
        {CHECK_TOKENS_KATTIS, "1.5", "1", {"float_tolerance", "1", "float_tolerance", "-1"}, 43, ""},
        {CHECK_TOKENS_KATTIS, "A", "a", {"case_sensitive"}, 43, ""},
        {CHECK_TOKENS_KATTIS, "a\n", "a", {"space_change_sensitive"}, 43, ""},
        {CHECK_TOKENS_KATTIS, "a", "a", {"float_tolerance"}, 1, "ОШИБКА Нет значения после флага float_tolerance\n"},
        {CHECK_TOKENS_KATTIS, "a", "a", {"float_tolerance", "nan"}, 1,
         "ОШИБКА Значение флага не конечное число: nan\n"},
        {CHECK_TOKENS_KATTIS, "a", "a", {"float_tolerance", "1e999"}, 1,
         "ОШИБКА Значение флага не конечное число: 1e999\n"},
        {CHECK_TOKENS_KATTIS, "a", "a", {"ignore_case"}, 1, "ОШИБКА Неизвестный флаг ignore_case\n"},
        {CHECK_LINES_KATTIS, "a", "a", {"case_sensitive"}, 1,
         "ОШИБКА Программа проверки не принимает флагов\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags.empty() ? "" : c.flags[0]);
        TempDir dir;
        std::string output = dir.write("output", c.output);
        std::vector<std::string> arguments{dir.write("input", ""), dir.write("answer", c.answer),
                                           dir.path("feedback") + "/"};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        std::filesystem::create_directory(dir.path("feedback"));
        ProcessOptions fromOutput;
        fromOutput.standardInput = output.c_str();
        ProcessRun run = runProgram(c.program, arguments, fromOutput);
        EXPECT_EQ(run.exitCode, c.code);
        if (!c.judgeMessage.empty()) {
            EXPECT_EQ(dir.read("feedback/judgemessage.txt"), c.judgeMessage);
        }
    }
}

// A contestant's bytes reach each protocol in a form it takes: as they are in the result
// file, as UTF-8 of their glyphs for Kattis.
TEST(ReadyCheckers, ContestantBytes) {
    TempDir dir;
    std::string input = dir.write("input", "");
    std::string output = dir.write("output", std::string("\x01\x80\xff\x1b[31m", 8));
    std::string answer = dir.write("answer", "x");
    ProcessRun own = runProgram(CHECK_TOKENS, {input, output, answer, dir.path("result")});
    EXPECT_EQ(own.exitCode, 0);
    EXPECT_NE(dir.read("result").find(std::string("\"\x01\x80\xff\x1b[31m\"", 10)), std::string::npos);
    std::filesystem::create_directory(dir.path("feedback"));
    ProcessOptions fromOutput;
    fromOutput.standardInput = output.c_str();
    ProcessRun kattis = runProgram(CHECK_TOKENS_KATTIS, {input, answer, dir.path("feedback") + "/"}, fromOutput);
    EXPECT_EQ(kattis.exitCode, 43);
    EXPECT_NE(dir.read("feedback/judgemessage.txt").find("\"☺А\u00a0←[31m\""), std::string::npos);
}

}  // namespace
