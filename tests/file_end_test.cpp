// Where a file ends, in each protocol: a byte 26 ends a file only in the checker's own
// protocol, as the end of a DOS text file; the Kattis and CMS protocols' files, and the
// ready comparisons in every form, end at their last byte, so that nothing can hide
// behind a 26.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/process.h"

namespace {

using namespace testing_support;

// A program in the three protocols.
struct Program {
    const char* own;
    const char* kattis;
    const char* cms;
};
const Program tokens{CHECK_TOKENS, CHECK_TOKENS_KATTIS, CHECK_TOKENS_CMS};
const Program lines{CHECK_LINES, CHECK_LINES_KATTIS, CHECK_LINES_CMS};
const Program answerChecker{CHECK, CHECK_KATTIS, CHECK_CMS};

enum class Decision { accepted, rejected };

// The run of `program` in each protocol over one output and answer: the own protocol's
// exit code, Kattis's and CMS's decisions.
struct Decisions {
    int ownCode;
    Decision kattis, cms;
};

Decisions decide(const Program& program, const std::string& outputBytes, const std::string& answerBytes) {
    TempDir dir;
    std::string input = dir.write("input", "");
    std::string output = dir.write("output", outputBytes);
    std::string answer = dir.write("answer", answerBytes);
    Decisions d{};
    d.ownCode = runProgram(program.own, {input, output, answer}).exitCode;
    std::filesystem::create_directory(dir.path("feedback"));
    ProcessOptions fromOutput;
    fromOutput.standardInput = output.c_str();
    ProcessRun kattis = runProgram(program.kattis, {input, answer, dir.path("feedback") + "/"}, fromOutput);
    EXPECT_TRUE(kattis.exitCode == 42 || kattis.exitCode == 43) << kattis.standardError;
    d.kattis = kattis.exitCode == 42 ? Decision::accepted : Decision::rejected;
    ProcessRun cms = runProgram(program.cms, {input, answer, output});
    EXPECT_TRUE(cms.standardOutput == "1.0\n" || cms.standardOutput == "0.0\n") << cms.standardOutput;
    d.cms = cms.standardOutput == "1.0\n" ? Decision::accepted : Decision::rejected;
    return d;
}

// The outputs that hid what follows a 26 from the ready checkers: each comparison judges
// all of the output, in every protocol, its own included.
TEST(FileEnd, TheReadyComparisonsReadPastA26) {
    struct Case {
        const char* name;
        std::string output, answer;
        int tokensCode, linesCode;  // the own protocol's verdicts: 1 wrong answer, 2 presentation
    } cases[] = {
        {"garbage after a 26 in the output", "Hello world!\x1aGARBAGE", "Hello world!", 1, 1},
        {"a line after a 26 in the output", "1 2 3\n\x1agarbage\n", "1 2 3\n", 2, 2},
        {"a 26 inside the answer's line", "5\n", "5\x1a" "6\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decisions byTokens = decide(tokens, c.output, c.answer);
        EXPECT_EQ(byTokens.ownCode, c.tokensCode);
        EXPECT_EQ(byTokens.kattis, Decision::rejected);
        EXPECT_EQ(byTokens.cms, Decision::rejected);
        Decisions byLines = decide(lines, c.output, c.answer);
        EXPECT_EQ(byLines.ownCode, c.linesCode);
        EXPECT_EQ(byLines.kattis, Decision::rejected);
        EXPECT_EQ(byLines.cms, Decision::rejected);
    }
}

// The library's own readers over the same bytes: the answer checker's own protocol stops
// at the 26, the other protocols read on and find what follows it.
TEST(FileEnd, A26EndsAFileOnlyInTheOwnProtocol) {
    struct Case {
        const char* name;
        std::string output, answer;
        int ownCode;
        Decision others;
    } cases[] = {
        {"extra output after a 26", "YES\n5\x1a garbage", "YES\n5\n", 0, Decision::rejected},
        {"the integer after a 26", "YES\n\x1a" "5", "YES\n5\n", 2, Decision::rejected},
        {"a 26 inside the first line", "NO\x1a!\n", "NO\x1a!\n", 0, Decision::accepted},
        {"the first lines differ after a 26", "NO\x1a!\n", "NO\x1a?\n", 0, Decision::rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decisions d = decide(answerChecker, c.output, c.answer);
        EXPECT_EQ(d.ownCode, c.ownCode);
        EXPECT_EQ(d.kattis, c.others);
        EXPECT_EQ(d.cms, c.others);
    }
}

}  // namespace
