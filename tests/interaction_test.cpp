// Interactors through real processes and pipes, in the three protocols, run by the local
// runner as a judging system runs them: the guess example against its solutions, the
// same solution bytes in many chunkings, the jury's faults, transcripts, multi-pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/process.h"

using testing_support::ProcessRun;
using testing_support::runProgram;
using testing_support::TempDir;

namespace {

enum Protocol { own, kattis, cms };
const char* const protocolNames[] = {"own", "kattis", "cms"};
const char* const guessPrograms[] = {GUESS, GUESS_KATTIS, GUESS_CMS};

// The runner's first line, "verdict: ...".
std::string verdictOf(const ProcessRun& run) {
    std::string out = run.standardOutput;
    std::size_t at = out.find("verdict: ");
    if (at == std::string::npos) return "(no verdict) " + out + run.standardError;
    std::size_t end = out.find('\n', at);
    return out.substr(at + 9, end - at - 9);
}

ProcessRun runGuess(Protocol protocol, const std::string& input, std::vector<std::string> solution,
                    std::vector<std::string> options = {}) {
    std::vector<std::string> arguments = {"--protocol", protocolNames[protocol], "--time-limit", "1"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {guessPrograms[protocol], input, "/dev/null", "--"});
    arguments.insert(arguments.end(), solution.begin(), solution.end());
    return runProgram(RUNNER, arguments);
}

// What a rejection is called in each protocol: the own one tells the two apart.
std::string rejected(Protocol protocol, const std::string& own) { return protocol == Protocol::own ? own : "rejected"; }

// The guesses of a binary search for `secret`, one a line.
std::string binaryGuesses(int secret, const char* lineEnd = "\n") {
    std::string guesses;
    for (int low = 1, high = 1000;;) {
        int guess = (low + high) / 2;
        guesses += std::to_string(guess) + lineEnd;
        if (guess == secret) return guesses;
        if (guess < secret)
            low = guess + 1;
        else
            high = guess - 1;
    }
}

class Protocols : public ::testing::TestWithParam<Protocol> {};
#ifdef _WIN32
// CMS, whose FIFOs these are, judges on Linux.
const auto testedProtocols = ::testing::Values(own, kattis);
#else
const auto testedProtocols = ::testing::Values(own, kattis, cms);
#endif
INSTANTIATE_TEST_SUITE_P(Interaction, Protocols, testedProtocols,
                         [](const auto& param) { return std::string(protocolNames[param.param]); });

// Every solution of the example, judged in each protocol, with the runner's verdict in
// the judging systems' order.
TEST_P(Protocols, TheGuessExampleJudgesEachSolution) {
    Protocol p = GetParam();
    TempDir dir;
    std::string input = dir.write("secret.in", "737\n");
    const struct {
        const char* mode;
        std::string verdict;
    } cases[] = {
        {"binary", "accepted"},
        {"bytewise", "accepted"},                      // a byte at a time, with pauses
        {"linear", rejected(p, "wrong answer")},       // more than 10 guesses
        {"garbage", rejected(p, "wrong answer")},      // it then reads to its input's end
        {"chatty", rejected(p, "presentation error")}, // a word after `correct`
        {"crash", "run-time error"},                   // dead before the interactor decided
        {"late", "run-time error"},                    // dead after an acceptance
        {"silent", "time limit exceeded"},             // waits for input that never comes
        {"waits", "accepted"},                         // reads its input to the end after `correct`
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(verdictOf(runGuess(p, input, {GUESS_SOLUTION, c.mode})), c.verdict);
    }
}

// The same bytes, split into writes in many ways and with pauses, or with the solution's
// input closed at once so that every reply is dropped, give the same verdict.
TEST_P(Protocols, TheVerdictDependsOnlyOnTheBytes) {
    Protocol p = GetParam();
    TempDir dir;
    std::string input = dir.write("secret.in", "737\n");
    std::string accepted = binaryGuesses(737);
    const struct {
        const char* name;
        std::string bytes;
        std::string verdict;
    } scripts[] = {
        {"binary search", accepted, "accepted"},
        {"CR LF line ends", binaryGuesses(737, "\r\n"), "accepted"},
        {"blanks after the end", accepted + "\n \t\n", "accepted"},
        {"more after the end", accepted + "thanks\n", rejected(p, "presentation error")},
        {"a word among the guesses", "500\nabc\n", rejected(p, "wrong answer")},
        {"a guess out of range", "500\n1001\n", rejected(p, "wrong answer")},
        {"stops early", "500\n750\n", rejected(p, "wrong answer")},
        {"eleven guesses", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n", rejected(p, "wrong answer")},
        {"nothing", "", rejected(p, "wrong answer")},
    };
    for (const auto& s : scripts) {
        std::string script = dir.write("script", s.bytes);
        for (const char* seed : {"0", "1", "2", "3", "4", "5", "6", "7"}) {
            for (bool closeInput : {false, true}) {
                SCOPED_TRACE(std::string(s.name) + ", seed " + seed + (closeInput ? ", input closed" : ""));
                std::vector<std::string> solution = {SCRIPTED, script, seed};
                if (closeInput) solution.push_back("close-input");
                ProcessRun run = runGuess(p, input, solution);
                EXPECT_EQ(verdictOf(run), s.verdict);
                // A write to a solution that has gone is dropped, never a signal.
                EXPECT_NE(run.standardOutput.find("interactor: exit"), std::string::npos) << run.standardOutput;
            }
        }
    }
}

// A fault in the jury's input is the interactor's failure, never the contestant's.
TEST_P(Protocols, FaultsOfTheJurysInputAreJudgeErrors) {
    Protocol p = GetParam();
    TempDir dir;
    for (const char* secret : {"5000\n", "abc\n", ""}) {
        SCOPED_TRACE(secret);
        std::string input = dir.write("secret.in", secret);
        ProcessRun run = runGuess(p, input, {GUESS_SOLUTION, "binary"});
        EXPECT_EQ(verdictOf(run), "judge error");
        // The fault names the jury's file: CMS gives the input on standard input, "input".
        if (*secret == 'a') {
            std::string named = p == cms ? std::string("input") : input;
            named.insert(0, 1, '(').push_back(')');
            EXPECT_NE(run.standardError.find(named), std::string::npos) << run.standardError;
        }
    }
}

// The transcript holds each line as it went: the interactor's after `<`, the solution's
// after `>`, every line to the solution ended by LF alone.
TEST_P(Protocols, TheTranscriptShowsTheExchange) {
    Protocol p = GetParam();
    TempDir dir;
    std::string input = dir.write("secret.in", "3\n");
    ProcessRun run = runGuess(p, input, {GUESS_SOLUTION, "binary"}, {"--transcript", dir.path("t.interaction")});
    EXPECT_EQ(verdictOf(run), "accepted");
    EXPECT_EQ(dir.read("t.interaction"),
              ">500\n<lower\n>250\n<lower\n>125\n<lower\n>62\n<lower\n>31\n<lower\n>15\n<lower\n>7\n<lower\n"
              ">3\n<correct\n");
}

// The Kattis form requires the answer file, as the checkers' does: a missing one, or a
// folder, is the jury's fault.
TEST(KattisProtocol, AnAnswerFileThatIsNoneIsAJudgeError) {
    TempDir dir;
    std::string input = dir.write("secret.in", "737\n");
    for (const std::string& answer : {dir.path("missing.ans"), dir.path("")}) {
        SCOPED_TRACE(answer);
        ProcessRun run = runProgram(RUNNER, {"--protocol", "kattis", "--time-limit", "1", GUESS_KATTIS, input, answer,
                                             "--", GUESS_SOLUTION, "binary"});
        EXPECT_EQ(verdictOf(run), "judge error");
    }
}

#ifdef EXCHANGE
// An interactor that reads integers: after each the token reader stands at the LF that
// ended it, and the reply goes out before the next token's read waits for the next query.
TEST(Readers, WaitForNoByteTheyDoNotNeed) {
    TempDir dir;
    std::string input = dir.write("count.in", "1000\n");
    ProcessRun run = runProgram(RUNNER, {"--time-limit", "20", EXCHANGE, input, "/dev/null", "--", EXCHANGE_SOLUTION,
                                         "1000"});
    EXPECT_EQ(verdictOf(run), "accepted");
}
#endif

#ifndef _WIN32
// The own protocol's verdict is every run's: the console on standard error and the exit
// code, or the result file; a wrong call shows the usage.
TEST(OwnProtocol, ReportsAsEveryRunAndRefusesAWrongCall) {
    TempDir dir;
    std::string input = dir.write("secret.in", "500\n");
    std::string guess = dir.write("guess", "500\n");
    ProcessRun run = runProgram(GUESS, {input, "/dev/null"}, {.standardInput = guess.c_str()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, "correct\n");
    EXPECT_EQ(run.standardError, "ok guessed in 1 \r\n");
    run = runProgram(GUESS, {input, "/dev/null", dir.path("result")}, {.standardInput = guess.c_str()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(dir.read("result"), testing_support::resultLines("0", "ok", "guessed in 1"));
    run = runProgram(GUESS, {input});
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_NE(run.standardError.find("guess <input file> <answer file> [<result file>]"), std::string::npos);
    EXPECT_EQ(run.standardOutput, "");
}

// The CMS form opens its FIFOs in the sandbox's order, to_solution first: a manager that
// opens them the other way round waits for ever, which the runner ends at the limit as
// the manager's failure.
TEST(CmsProtocol, TheFifosOpenInTheSandboxsOrder) {
    TempDir dir;
    std::string input = dir.write("secret.in", "500\n");
    ProcessRun right = runGuess(cms, input, {GUESS_SOLUTION, "binary"});
    EXPECT_EQ(verdictOf(right), "accepted");
    ProcessRun wrong = runProgram(RUNNER, {"--protocol", "cms", "--time-limit", "1", WRONG_ORDER, input, "/dev/null",
                                           "--", GUESS_SOLUTION, "binary"});
    EXPECT_EQ(verdictOf(wrong), "judge error");
    EXPECT_NE(wrong.standardError.find("did not open the FIFOs"), std::string::npos) << wrong.standardError;
}

// The CMS form reports as the CMS checkers do: CMS's stock text for the contestant, then
// the verdict and comment for the admins.
TEST(CmsProtocol, TheAdminsSeeTheVerdictAndComment) {
    TempDir dir;
    std::string input = dir.write("secret.in", "500\n");
    ProcessRun wrong = runGuess(cms, input, {GUESS_SOLUTION, "garbage"});
    EXPECT_EQ(verdictOf(wrong), "rejected");
    EXPECT_NE(wrong.standardError.find("translate:wrong\nADMIN_MESSAGE: WA "), std::string::npos) << wrong.standardError;
}

// A rejection is reported without waiting, even for a solution that reads nothing more
// while more is left to send than its pipe holds: what it takes at once goes out, the
// rest is dropped. The solution itself then runs to the limit.
TEST(Quit, RejectsWithoutWaitingForASolutionThatDoesNotRead) {
    TempDir dir;
    std::string script = dir.write("script", "");
    ProcessRun run = runProgram(RUNNER, {"--time-limit", "2", FLOOD, dir.write("in", ""), "/dev/null", "--", SCRIPTED,
                                         script, "0", "hold"});
    EXPECT_EQ(verdictOf(run), "time limit exceeded");
    EXPECT_NE(run.standardOutput.find("interactor: exit 1,"), std::string::npos) << run.standardOutput;
}

// CMS passes a pair of FIFOs for each solution process: one pair only.
TEST(CmsProtocol, MoreThanOneSolutionProcessIsAnEvaluationError) {
    TempDir dir;
    std::string input = dir.write("secret.in", "500\n");
    ProcessRun run = runProgram(GUESS_CMS, {"a", "b", "c", "d"}, {.standardInput = input.c_str()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_NE(run.standardError.find("каналов больше двух"), std::string::npos) << run.standardError;
    run = runProgram(GUESS_CMS, {"a"}, {.standardInput = input.c_str()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.standardError.find("Вызов: manager"), std::string::npos) << run.standardError;
}

// The Kattis form appends to judgemessage.txt, which earlier passes and the judging
// system may have written, and refuses flags.
TEST(KattisProtocol, AppendsTheJudgeMessageAndRefusesFlags) {
    TempDir dir;
    std::string input = dir.write("secret.in", "500\n");
    std::string guess = dir.write("guess", "500\n");
    dir.write("judgemessage.txt", "before\n");
    ProcessRun run = runProgram(GUESS_KATTIS, {input, "/dev/null", dir.path() + "/"}, {.standardInput = guess.c_str()});
    EXPECT_EQ(run.exitCode, 42);
    EXPECT_EQ(run.standardOutput, "correct\n");
    EXPECT_EQ(dir.read("judgemessage.txt"), "before\nok guessed in 1\n");
    run = runProgram(GUESS_KATTIS, {input, "/dev/null", dir.path(), "flag"}, {.standardInput = guess.c_str()});
    EXPECT_EQ(run.exitCode, 1);
}

// Multi-pass: each accepted pass but the last writes the next one's input, the checker
// knows its pass from what the passes before it kept, and every pass adds its line.
TEST(MultiPass, RunsPassAfterPass) {
    TempDir dir;
    const struct {
        const char* input;
        const char* how;
        std::string verdict;
        std::string message;
    } cases[] = {
        {"1 2 10\n", "right", "accepted", "ok pass 1 right\nok pass 2 right\n"},
        {"1 3 10\n", "right", "accepted", "ok pass 1 right\nok pass 2 right\nok pass 3 right\n"},
        {"1 3 10\n", "wrong", "rejected", "ok pass 1 right\nWA \xD0\x9D\xD0\xB5\xD0\xB2\xD0\xB5\xD1\x80\xD0\xBD\xD1\x8B\xD0\xB9 \xD0\xBE\xD1\x82\xD0\xB2\xD0\xB5\xD1\x82 pass 2: wrong number\n"},
        // The input of the first pass must be the first pass's: the checker kept none.
        {"2 3 10\n", "right", "judge error", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input + std::string(c.how));
        TempDir feedback;
        std::string input = dir.write("pass.in", c.input);
        ProcessRun run = runProgram(RUNNER, {"--protocol", "kattis", "--checker", "--feedback", feedback.path(),
                                             "--transcript", dir.path("t"), PASSES_KATTIS, input, "/dev/null", "--",
                                             PASSES_SOLUTION, c.how});
        EXPECT_EQ(verdictOf(run), c.verdict);
        if (!c.message.empty()) {
            EXPECT_EQ(feedback.read("judgemessage.txt"), c.message);
        }
        bool left = true;
        feedback.read("nextpass.in", &left);
        EXPECT_FALSE(left);
    }
    EXPECT_EQ(dir.read("t"), "");
    ProcessRun run = runProgram(RUNNER, {"--protocol", "kattis", "--checker", "--passes", "2", "--transcript",
                                         dir.path("t"), PASSES_KATTIS, dir.write("pass.in", "1 3 10\n"), "/dev/null",
                                         "--", PASSES_SOLUTION});
    EXPECT_EQ(verdictOf(run), "judge error");  // more passes than allowed
    EXPECT_EQ(dir.read("t"), "---\n");
}

// A pass that asks for another but holds more output than it should is rejected, and
// leaves no next pass behind.
// The passes share judgemessage.txt: a judge error in a later pass adds its line to the
// earlier passes' lines.
TEST(MultiPass, AJudgeErrorKeepsTheEarlierPassesMessages) {
    TempDir dir, feedback;
    std::string input = dir.write("pass.in", "1 2 10\n");
    std::string output = dir.write("out", "11\n");
    ProcessRun first = runProgram(PASSES_KATTIS, {input, "/dev/null", feedback.path()}, {.standardInput = output.c_str()});
    EXPECT_EQ(first.exitCode, 42);
    // The same input again, where the folder now says pass 2.
    ProcessRun second =
        runProgram(PASSES_KATTIS, {input, "/dev/null", feedback.path()}, {.standardInput = output.c_str()});
    EXPECT_EQ(second.exitCode, 1);
    std::string message = feedback.read("judgemessage.txt");
    EXPECT_EQ(message.rfind("ok pass 1 right\n", 0), 0u) << message;
    EXPECT_NE(message.find("the pass in the input is not this pass"), std::string::npos) << message;
}

TEST(MultiPass, ARejectedPassWritesNoNextPass) {
    TempDir dir, feedback;
    std::string input = dir.write("pass.in", "1 2 10\n");
    std::string output = dir.write("out", "11 more\n");
    ProcessRun run = runProgram(PASSES_KATTIS, {input, "/dev/null", feedback.path()}, {.standardInput = output.c_str()});
    EXPECT_EQ(run.exitCode, 43);
    bool left = true;
    feedback.read("nextpass.in", &left);
    EXPECT_FALSE(left);
}

#endif
}  // namespace
