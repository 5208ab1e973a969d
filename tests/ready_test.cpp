// The ready checkers as judging systems run them: each of the six programs through its
// protocol, with the exit code, the standard streams and the feedback file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

using namespace testing_support;

// Runs the token and line checkers as child processes, each in an own, a Kattis and a CMS form,
// and compares what comes back with expected values. A case writes its files into a temporary
// folder, starts a program through runProgram, then checks the exit code and the streams, result
// file or feedback file. One table puts the same decisions through the three protocols; the other
// tests cover Kattis flags and raw bytes. The tests create the feedback folder themselves before a
// Kattis run.
struct Program {
    const char* own;
    const char* kattis;
    const char* cms;
};
const Program tokensProgram{CHECK_TOKENS, CHECK_TOKENS_KATTIS, CHECK_TOKENS_CMS};
const Program linesProgram{CHECK_LINES, CHECK_LINES_KATTIS, CHECK_LINES_CMS};

// One decision in the three protocols: the own exit code and console line, Kattis's exit
// code and judge message, and CMS's score. The own protocol speaks Russian, the others
// English to their judges.
struct Row {
    const Program* program;
    std::string output, answer;
    int ownCode;
    // The line is verdict, space, comment, space, CR LF, so an empty comment leaves two spaces
    // after "ok". The judge message has no such trailing blanks.
    std::string console;  // UTF-8; code page 866 on the wire
    int kattisCode;
    std::string judgeMessage;  // UTF-8, as the file holds it
    std::string score;         // CMS's standard output
    std::string message;       // CMS's standard error
};

TEST(ReadyCheckers, EachProtocol) {
    const std::string wrong = "WA Неверный ответ ";
    const std::string form = "PE Неверный формат вывода ";
    const std::string wrongInEnglish = "Wrong answer: ";
    const std::string formInEnglish = "Presentation error: ";
    const Row rows[] = {
        {&tokensProgram, "1  2\n3\n", "1 2 3", 0, "ok  \r\n", 42, "Accepted\n", "1.0\n", "translate:success\n"},
        {&tokensProgram, "1 2 4", "1 2 3", 1, wrong + "Строка 1, слово 3: \"4\" вместо \"3\" \r\n", 43,
         wrongInEnglish + "line 1, token 3: \"4\" instead of \"3\"\n", "0.0\n", "translate:wrong\n"},
        {&tokensProgram, "1 2", "1 2 3", 2, form + "Строка 1, слово 3: конец вывода вместо \"3\" \r\n", 43,
         formInEnglish + "line 1, token 3: end of output instead of \"3\"\n", "0.0\n", "translate:wrong\n"},
        {&linesProgram, "a  b\r\n\n\n", "a b\n", 0, "ok  \r\n", 42, "Accepted\n", "1.0\n", "translate:success\n"},
        {&linesProgram, "a b\nc", "a b\nC", 1, wrong + "Строка 2, слово 1: \"c\" вместо \"C\" \r\n", 43,
         wrongInEnglish + "line 2, token 1: \"c\" instead of \"C\"\n", "0.0\n", "translate:wrong\n"},
        {&linesProgram, "a\nb", "a", 2, form + "Лишнее после строки 1: \"b\" \r\n", 43,
         formInEnglish + "extra output after line 1: \"b\"\n", "0.0\n", "translate:wrong\n"},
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
        {CHECK_TOKENS_KATTIS, "1.0000001", "1", {"float_tolerance", "1e-6"}, 42, "Accepted\n"},
        // Near 0 only the absolute tolerance allows anything: each flag sets its own.
        {CHECK_TOKENS_KATTIS, "0.0000005", "0", {"float_tolerance", "1e-6"}, 42, "Accepted\n"},
        {CHECK_TOKENS_KATTIS, "0.0000005", "0", {"float_absolute_tolerance", "1e-6"}, 42, "Accepted\n"},
        {CHECK_TOKENS_KATTIS, "0.0000005", "0", {"float_relative_tolerance", "1e-6"}, 43,
         "Wrong answer: line 1, token 1: \"0.0000005\" instead of \"0\", beyond the tolerance\n"},
        {CHECK_TOKENS_KATTIS, "1.0000001", "1", {}, 43, ""},
        {CHECK_TOKENS_KATTIS, "1000000.5", "1000000", {"float_absolute_tolerance", "1e-6"}, 43, ""},
        {CHECK_TOKENS_KATTIS, "1000000.5", "1000000", {"float_relative_tolerance", " 1e-6 "}, 42, "Accepted\n"},
        {CHECK_TOKENS_KATTIS, "1.5", "1", {"float_tolerance", "1", "float_tolerance", "-1"}, 43, ""},
        {CHECK_TOKENS_KATTIS, "A", "a", {"case_sensitive"}, 43, ""},
        {CHECK_TOKENS_KATTIS, "a\n", "a", {"space_change_sensitive"}, 43, ""},
        // Each whitespace byte of a run is named, as its bytes would act on a screen.
        {CHECK_TOKENS_KATTIS, "a\t\v\f\r\n b", "a\nb", {"space_change_sensitive"}, 43,
         "Presentation error: line 1, after token 1: whitespace \"\\t\\v\\f\\r\\n \" instead of \"\\n\"\n"},
        {CHECK_TOKENS_KATTIS, "a", "a", {"float_tolerance"}, 1,
         "Checker failure: no value after the flag float_tolerance\n"},
        {CHECK_TOKENS_KATTIS, "a", "a", {"float_tolerance", "nan"}, 1,
         "Checker failure: the flag's value is no finite number: nan\n"},
        {CHECK_TOKENS_KATTIS, "a", "a", {"float_tolerance", "1e999"}, 1,
         "Checker failure: the flag's value is no finite number: 1e999\n"},
        {CHECK_TOKENS_KATTIS, "a", "a", {"ignore_case"}, 1, "Checker failure: unknown flag ignore_case\n"},
        {CHECK_LINES_KATTIS, "a", "a", {"case_sensitive"}, 1,
         "Checker failure: this validator takes no flags\n"},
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

// Tolerance flags of any size, off the powers of ten, and values either side of each
// edge, thirty to a file so that the short pairs' path meets them.
TEST(ReadyCheckers, KattisToleranceFlagsOfEverySize) {
    struct Case {
        const char* output;
        const char* answer;
        std::vector<std::string> flags;
        bool accepted;
    } cases[] = {
        {"10.00002", "10.00000", {"float_relative_tolerance", "3e-6"}, true},
        {"10.00009", "10.00000", {"float_relative_tolerance", "3e-6"}, false},
        {"9.99998", "10.00000", {"float_relative_tolerance", "3e-6"}, true},
        {"9.99996", "10.00000", {"float_relative_tolerance", "3e-6"}, false},
        {"1.000749", "1", {"float_absolute_tolerance", "7.5e-4"}, true},
        {"1.000751", "1", {"float_absolute_tolerance", "7.5e-4"}, false},
        {"0.999251", "1", {"float_absolute_tolerance", "7.5e-4"}, true},
        {"0.999249", "1", {"float_absolute_tolerance", "7.5e-4"}, false},
        {"1000.749", "1000", {"float_absolute_tolerance", "7.5e-4"}, false},
        {"1000.749", "1000", {"float_tolerance", "7.5e-4"}, true},
        {"12.9", "10", {"float_tolerance", "0.3"}, true},
        {"13.1", "10", {"float_tolerance", "0.3"}, false},
        {"0.29", "0", {"float_tolerance", "0.3"}, true},
        {"-0.31", "0", {"float_tolerance", "0.3"}, false},
        {"12.9", "10", {"float_absolute_tolerance", "0.3"}, false},
        {"5e-324", "1e-323", {"float_absolute_tolerance", "4.9e-324"}, true},
        {"1.5e-323", "5e-324", {"float_absolute_tolerance", "4.9e-324"}, false},
        {"1e-310", "1.1e-310", {"float_relative_tolerance", "0.1"}, true},
        {"1e-310", "1.2e-310", {"float_relative_tolerance", "0.1"}, false},
        {"5e299", "-4e299", {"float_absolute_tolerance", "1e300"}, true},
        {"1e300", "-1e299", {"float_absolute_tolerance", "1e300"}, false},
        {"1e-300", "0", {"float_relative_tolerance", "1e300"}, false},
        {"-1.7e308", "1.7e308", {"float_relative_tolerance", "1.7976931348623157e308"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.output << " for " << c.answer << ", " << c.flags[0] << " " << c.flags[1]);
        std::string out, ans;
        for (int k = 0; k < 30; ++k) {
            out += std::string(c.output) + " ";
            ans += std::string(c.answer) + " ";
        }
        TempDir dir;
        std::string output = dir.write("output", out);
        std::vector<std::string> arguments{dir.write("input", ""), dir.write("answer", ans), dir.path("feedback") + "/"};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        std::filesystem::create_directory(dir.path("feedback"));
        ProcessOptions fromOutput;
        fromOutput.standardInput = output.c_str();
        ProcessRun run = runProgram(CHECK_TOKENS_KATTIS, arguments, fromOutput);
        EXPECT_EQ(run.exitCode, c.accepted ? 42 : 43) << dir.read("feedback/judgemessage.txt");
        // Every token is off alike: the first is the one named.
        if (!c.accepted) {
            EXPECT_EQ(dir.read("feedback/judgemessage.txt"), "Wrong answer: line 1, token 1: \"" + std::string(c.output) +
                                                                 "\" instead of \"" + c.answer + "\", beyond the tolerance\n");
        }
    }
}

// The Kattis and CMS forms require the answer file, in English for their judges; the own
// form reads a missing one as empty, which an empty output matches.
TEST(ReadyCheckers, AMissingAnswerFileIsAJuryFaultInTheOtherForms) {
    for (const Program* program : {&tokensProgram, &linesProgram}) {
        TempDir dir;
        std::string input = dir.write("input", ""), output = dir.write("output", "");
        const std::string message = "Checker failure: no answer file (" + dir.path("answer") + ")\n";
        std::filesystem::create_directory(dir.path("feedback"));
        ProcessOptions fromOutput;
        fromOutput.standardInput = output.c_str();
        ProcessRun kattis =
            runProgram(program->kattis, {input, dir.path("answer"), dir.path("feedback") + "/"}, fromOutput);
        EXPECT_EQ(kattis.exitCode, 1);
        EXPECT_EQ(dir.read("feedback/judgemessage.txt"), message);
        ProcessRun cms = runProgram(program->cms, {input, dir.path("answer"), output});
        EXPECT_EQ(cms.exitCode, 1);
        EXPECT_EQ(cms.standardOutput, "");
        EXPECT_EQ(cms.standardError, message);
        EXPECT_EQ(runProgram(program->own, {input, output, dir.path("answer")}).exitCode, 0);
    }
}

// A contestant's bytes reach each protocol in a form it takes: as they are in the result
// file; for the other systems' judges, every byte outside printable ASCII as \xHH, a
// token cut where its escapes fill the room of one.
TEST(ReadyCheckers, ContestantBytes) {
    std::string cut(1, '"');
    for (int k = 0; k < 24; ++k) cut.append("\\x80");
    cut.append("...\"");
    struct Case {
        std::string output;
        std::string shown;  // in the Kattis and CMS forms' comments
    } cases[] = {
        {std::string("\x01\x80\xff\x1b[31m", 8), "\"\\x01\\x80\\xFF\\x1B[31m\""},
        {std::string("a\0b", 3), "\"a\\x00b\""},
        {"a\x7F" "c", "\"a\\x7Fc\""},
        {std::string(40, '\x80'), cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TempDir dir;
        std::string input = dir.write("input", "");
        std::string output = dir.write("output", c.output);
        std::string answer = dir.write("answer", "x");
        ProcessRun own = runProgram(CHECK_TOKENS, {input, output, answer, dir.path("result")});
        EXPECT_EQ(own.exitCode, 0);
        EXPECT_NE(dir.read("result").find("\"" + c.output + "\""), std::string::npos);
        std::filesystem::create_directory(dir.path("feedback"));
        ProcessOptions fromOutput;
        fromOutput.standardInput = output.c_str();
        ProcessRun kattis = runProgram(CHECK_TOKENS_KATTIS, {input, answer, dir.path("feedback") + "/"}, fromOutput);
        EXPECT_EQ(kattis.exitCode, 43);
        const std::string message = "Wrong answer: line 1, token 1: " + c.shown + " instead of \"x\"\n";
        EXPECT_EQ(dir.read("feedback/judgemessage.txt"), message);
        ProcessRun cms = runProgram(CHECK_TOKENS_CMS, {input, answer, output});
        EXPECT_EQ(cms.standardError, "translate:wrong\nADMIN_MESSAGE: " + message);
    }
}

// The other systems' judges read their messages as ASCII: whatever bytes the contestant
// wrote, in a token of either checker, as the token after the answer's last or as a
// number, each message holds printable ASCII and LF alone. Every byte but whitespace
// stands in some token, a few dozen to a token.
TEST(ReadyCheckers, EnglishMessagesAreAsciiOnly) {
    auto ascii = [](const std::string& message) {
        for (char c : message)
            if (c != '\n' && (c < 0x20 || c > 0x7E)) return false;
        return !message.empty();
    };
    for (int from = 0; from < 256; from += 20) {
        std::string token;
        for (int b = from; b < from + 20 && b < 256; ++b)
            if (!(b >= 9 && b <= 13) && b != ' ') token += static_cast<char>(b);
        struct Form {
            const Program* program;
            std::string output, answer;
        } forms[] = {
            {&tokensProgram, "1 " + token, "1 x"},   // a token other than the answer's
            {&tokensProgram, "1 " + token, "1"},     // one past the answer's last
            {&tokensProgram, token + "\n", "1.5"},  // no number where one stands
            {&linesProgram, "a\n" + token, "a\nb"},
            {&linesProgram, "a\n" + token, "a"},
        };
        for (const Form& form : forms) {
            SCOPED_TRACE(testing::Message() << "bytes from " << from << ", output " << testing::PrintToString(form.output));
            TempDir dir;
            std::string input = dir.write("input", "");
            std::string output = dir.write("output", form.output);
            std::string answer = dir.write("answer", form.answer);
            std::filesystem::create_directory(dir.path("feedback"));
            ProcessOptions fromOutput;
            fromOutput.standardInput = output.c_str();
            ProcessRun kattis = runProgram(form.program->kattis, {input, answer, dir.path("feedback") + "/"}, fromOutput);
            EXPECT_EQ(kattis.exitCode, 43);
            EXPECT_TRUE(ascii(dir.read("feedback/judgemessage.txt"))) << dir.read("feedback/judgemessage.txt");
            ProcessRun cms = runProgram(form.program->cms, {input, answer, output});
            EXPECT_TRUE(ascii(cms.standardError)) << cms.standardError;
        }
    }
}

}  // namespace
