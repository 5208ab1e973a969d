// Interactors through real processes and pipes, in the three protocols, run by the local
// runner as a judging system runs them: the guess example against its solutions, the
// same solution bytes in many chunkings, the jury's faults, transcripts, multi-pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

// The runner's temporary folders go to a folder of the test's own (TMPDIR), which must
// hold none of them at the end: no run leaves its folder behind, on any path.
class RunnerFolders {
public:
    RunnerFolders() {
#ifndef _WIN32
        ::setenv("TMPDIR", folders_.path().c_str(), 1);
#endif
    }
    ~RunnerFolders() {
#ifndef _WIN32
        ::unsetenv("TMPDIR");
        for (const auto& entry : std::filesystem::directory_iterator(folders_.path()))
            ADD_FAILURE() << "left behind: " << entry.path();
#endif
    }

private:
    TempDir folders_;
};

class Protocols : public ::testing::TestWithParam<Protocol> {
    RunnerFolders folders_;
};
#ifdef _WIN32
// CMS, whose FIFOs these are, judges on Linux.
const auto testedProtocols = ::testing::Values(own, kattis);
#else
const auto testedProtocols = ::testing::Values(own, kattis, cms);
#endif
INSTANTIATE_TEST_SUITE_P(Interaction, Protocols, testedProtocols,
                         [](const auto& param) { return std::string(protocolNames[param.param]); });

// Each protocol under each judging system it is judged by, the default first.
enum System { problemtools, domjudge, cmsSystem };
const char* const systemNames[] = {"problemtools", "domjudge", "cms"};
struct Judged {
    Protocol protocol;
    System system;
};
class Systems : public ::testing::TestWithParam<Judged> {
    RunnerFolders folders_;
};
#ifdef _WIN32
const auto judgedBy = ::testing::Values(Judged{own, problemtools}, Judged{own, domjudge}, Judged{kattis, problemtools},
                                        Judged{kattis, domjudge});
#else
const auto judgedBy = ::testing::Values(Judged{own, problemtools}, Judged{own, domjudge}, Judged{kattis, problemtools},
                                        Judged{kattis, domjudge}, Judged{cms, cmsSystem});
#endif
INSTANTIATE_TEST_SUITE_P(Interaction, Systems, judgedBy, [](const auto& param) {
    return std::string(protocolNames[param.param.protocol]) + "_" + systemNames[param.param.system];
});

// Every solution of the example, and solutions that end the exchange in the ways that
// depend on timing elsewhere, get the judging system's verdict, with and without a
// transcript, which only observes.
TEST_P(Systems, EachSolutionGetsTheSystemsVerdictWithAndWithoutATranscript) {
    const auto [p, system] = GetParam();
    TempDir dir;
    std::string input = dir.write("secret.in", "737\n");
    // The verdict under problemtools, DOMjudge and CMS.
    const struct {
        const char* name;
        std::vector<std::string> solution;
        std::string verdict[3];
    } cases[] = {
        {"binary", {GUESS_SOLUTION, "binary"}, {"accepted", "accepted", "accepted"}},
        {"bytewise", {GUESS_SOLUTION, "bytewise"}, {"accepted", "accepted", "accepted"}},
        {"linear", {GUESS_SOLUTION, "linear"}, {rejected(p, "wrong answer"), rejected(p, "wrong answer"), "rejected"}},
        {"garbage", {GUESS_SOLUTION, "garbage"}, {rejected(p, "wrong answer"), rejected(p, "wrong answer"), "rejected"}},
        {"chatty", {GUESS_SOLUTION, "chatty"},
         {rejected(p, "presentation error"), rejected(p, "presentation error"), "rejected"}},
        {"crash", {GUESS_SOLUTION, "crash"},
         {"run-time error", "run-time error", "run-time error (Execution killed by signal)"}},
        {"late", {GUESS_SOLUTION, "late"},
         {"run-time error", "run-time error", "run-time error (Execution killed by signal)"}},
        {"silent", {GUESS_SOLUTION, "silent"},
         {"time limit exceeded", "time limit exceeded",
          "time limit exceeded (Execution timed out (wall clock limit exceeded))"}},
        // problemtools keeps the solution's input open until a program ends; DOMjudge and
        // CMS pass the interactor's end on.
        {"waits", {GUESS_SOLUTION, "waits"}, {"time limit exceeded", "accepted", "accepted"}},
#ifndef _WIN32
        // Dies right after its last read, before the interactor can decide.
        {"exits 3 after its last read", {"sh", "-c", "echo 500; read x; exit 3"},
         {"run-time error", "run-time error", "run-time error (Execution failed because the return code was nonzero)"}},
        {"aborts before a byte", {"sh", "-c", "kill -ABRT $$"},
         {"run-time error", "run-time error", "run-time error (Execution killed by signal)"}},
        // The interactor's rejection came first: what the solution does then changes
        // nothing, but in CMS, where the solution's own end comes first.
        {"spins after a rejection", {"sh", "-c", "echo abc; while :; do :; done"},
         {rejected(p, "wrong answer"), rejected(p, "wrong answer"),
          "time limit exceeded (Execution timed out (wall clock limit exceeded))"}},
        // Its writes after the interactor's end raise SIGPIPE, as in every judging system.
        {"floods", {"sh", "-c", "while :; do echo x; done"},
         {rejected(p, "wrong answer"), rejected(p, "wrong answer"), "run-time error (Execution killed by signal)"}},
#endif
    };
    for (const auto& c : cases)
        for (bool transcript : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (transcript ? ", with a transcript" : ""));
            std::vector<std::string> options = {"--system", systemNames[system]};
            if (transcript) options.insert(options.end(), {"--transcript", dir.path("t.interaction")});
            EXPECT_EQ(verdictOf(runGuess(p, input, c.solution, options)), c.verdict[system]);
        }
}

// Without --system, each protocol is judged by its own system's rules.
TEST_P(Protocols, TheDefaultSystemIsTheProtocols) {
    Protocol p = GetParam();
    TempDir dir;
    std::string input = dir.write("secret.in", "737\n");
    ProcessRun run = runGuess(p, input, {GUESS_SOLUTION, "waits"});
    EXPECT_EQ(verdictOf(run), p == cms ? "accepted" : "time limit exceeded");
    if (p != cms) {
        EXPECT_NE(run.standardOutput.find("domjudge would end the solution's input"), std::string::npos)
            << run.standardOutput;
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
    EXPECT_NE(wrong.standardOutput.find("did not open the FIFOs"), std::string::npos) << wrong.standardOutput;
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
// rest is dropped. The rejection came first, so the solution is not waited for; the
// runner's relay, with a transcript, cannot be held up by it either.
TEST(Quit, RejectsWithoutWaitingForASolutionThatDoesNotRead) {
    RunnerFolders folders;
    TempDir dir;
    std::string script = dir.write("script", "");
    for (bool transcript : {false, true}) {
        SCOPED_TRACE(transcript);
        std::vector<std::string> arguments = {"--time-limit", "20"};
        if (transcript) arguments.insert(arguments.end(), {"--transcript", dir.path("t")});
        arguments.insert(arguments.end(), {FLOOD, dir.write("in", ""), "/dev/null", "--", SCRIPTED, script, "0", "hold"});
        ProcessRun run = runProgram(RUNNER, arguments);
        EXPECT_EQ(verdictOf(run), "wrong answer");
        EXPECT_NE(run.standardOutput.find("interactor: exit 1,"), std::string::npos) << run.standardOutput;
        EXPECT_NE(run.standardOutput.find("solution: killed once the verdict was final"), std::string::npos)
            << run.standardOutput;
    }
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
    ProcessRun run = runProgram(RUNNER, {"--protocol", "kattis", "--checker", "--passes", "2", "--transcript",
                                         dir.path("t"), PASSES_KATTIS, dir.write("pass.in", "1 3 10\n"), "/dev/null",
                                         "--", PASSES_SOLUTION});
    EXPECT_EQ(verdictOf(run), "judge error");  // more passes than allowed
    // Both sides of every pass: its input, read by the solution, and the solution's output.
    EXPECT_EQ(dir.read("t"), "<1 3 10\n>11\n---\n<2 3 11\n>12\n");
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


// An executable shell script in the folder.
std::string script(const TempDir& dir, const std::string& name, const std::string& body) {
    std::string path = dir.write(name, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

std::vector<std::string> runnerCall(const std::string& protocol, const std::string& interactor, const std::string& input,
                                    std::vector<std::string> solution, std::vector<std::string> options = {}) {
    std::vector<std::string> arguments = {"--protocol", protocol, "--time-limit", "2"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {interactor, input, "/dev/null", "--"});
    arguments.insert(arguments.end(), solution.begin(), solution.end());
    return arguments;
}

// Every way an interactor can end, in each protocol, as the runner reads it: only the
// protocol's own verdicts are verdicts, a score or an outcome only as a plain number.
TEST(Runner, DecodesEveryEndingOfTheInteractor) {
    RunnerFolders folders;
    TempDir dir;
    std::string input = dir.write("in", "");
    const struct {
        const char* protocol;
        std::string body;  // the interactor; for CMS it opens the FIFOs as the sandbox needs
        std::string verdict;
    } cases[] = {
        {"own", "cat >/dev/null; exit 0", "accepted"},
        {"own", "cat >/dev/null; exit 1", "wrong answer"},
        {"own", "cat >/dev/null; exit 2", "presentation error"},
        {"own", "cat >/dev/null; exit 3", "judge error"},
        {"own", "cat >/dev/null; exit 4", "judge error"},
        {"own", "cat >/dev/null; exit 5", "judge error"},
        {"own", "cat >/dev/null; exit 6", "partial credit 0"},
        {"own", "cat >/dev/null; exit 50", "partial credit 44"},
        {"own", "cat >/dev/null; exit 127", "partial credit 121"},
        {"own", "cat >/dev/null; exit 250", "partial credit -12"},
        {"own", "cat >/dev/null; kill -KILL $$", "judge error"},
        {"kattis", "cat >/dev/null; exit 42", "accepted"},
        {"kattis", "cat >/dev/null; exit 43", "rejected"},
        {"kattis", "cat >/dev/null; exit 0", "judge error"},
        {"kattis", "cat >/dev/null; exit 1", "judge error"},
        {"kattis", "cat >/dev/null; exit 44", "judge error"},
        {"kattis", "cat >/dev/null; echo 7.5 > \"$3/score.txt\"; exit 42", "partial credit 7.5"},
        {"kattis", "cat >/dev/null; echo garbage > \"$3/score.txt\"; exit 42", "judge error"},
        {"kattis", "cat >/dev/null; echo -5 > \"$3/score.txt\"; exit 42", "judge error"},
        {"kattis", "cat >/dev/null; : > \"$3/score.txt\"; exit 42", "judge error"},
        {"kattis", "cat >/dev/null; echo 1 > \"$3/nextpass.in\"; exit 43", "judge error"},
        {"kattis", "cat >/dev/null; kill -KILL $$", "judge error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        std::string interactor = script(dir, "interactor", c.body + "\n");
        ProcessRun run = runProgram(RUNNER, runnerCall(c.protocol, interactor, input, {"true"}));
        EXPECT_EQ(verdictOf(run), c.verdict) << run.standardOutput;
    }
    const struct {
        const char* outcome;
        int code;
        std::string verdict;
    } outcomes[] = {
        {"1.0", 0, "accepted"}, {"1", 0, "accepted"},      {"1.00", 0, "accepted"}, {"0.0", 0, "rejected"},
        {"0", 0, "rejected"},   {"0.25", 0, "partial credit 0.25"}, {"ok", 0, "judge error"}, {"2.5", 0, "judge error"},
        {"-1", 0, "judge error"}, {"nan", 0, "judge error"}, {"", 0, "judge error"}, {"1.0", 1, "judge error"},
    };
    for (const auto& o : outcomes) {
        SCOPED_TRACE(o.outcome + std::string(" exit ") + std::to_string(o.code));
        std::string manager = script(dir, "manager",
                                     "exec 3>\"$2\" 4<\"$1\"\ncat <&4 >/dev/null\nprintf '%s\\n' '" +
                                         std::string(o.outcome) + "'\nexit " + std::to_string(o.code) + "\n");
        ProcessRun run = runProgram(RUNNER, runnerCall("cms", manager, input, {"true"}));
        EXPECT_EQ(verdictOf(run), o.verdict) << run.standardOutput;
    }
}

// A side's last line is in the transcript whether or not a line end closed it.
TEST(Runner, TheTranscriptKeepsUnfinishedLastLines) {
    RunnerFolders folders;
    TempDir dir;
    std::string input = dir.write("secret.in", "737\n");
    for (Protocol p : {own, kattis, cms}) {
        SCOPED_TRACE(protocolNames[p]);
        ProcessRun run = runGuess(p, input, {"sh", "-c", "printf 500"}, {"--transcript", dir.path("t")});
        EXPECT_EQ(verdictOf(run), rejected(p, "wrong answer"));
        EXPECT_EQ(dir.read("t"), ">500\n");
    }
    // DOMjudge passes the end of the interactor's output on at once.
    std::string interactor = script(dir, "interactor", "printf hi\nexec >&-\ncat >/dev/null\n");
    ProcessRun run = runProgram(RUNNER, runnerCall("own", interactor, input, {"sh", "-c", "read x; printf 500"},
                                                   {"--transcript", dir.path("t"), "--system", "domjudge"}));
    EXPECT_EQ(verdictOf(run), "accepted");
    EXPECT_EQ(dir.read("t"), "<hi\n>500\n");
}

// Each program starts as a new program does: no signal ignored or blocked (a solution
// must die of a write to a closed pipe), and only its standard streams open, whatever
// the runner itself inherited (ls's own listing of the folder is the 3); a program found
// along PATH.
TEST(Runner, ProgramsStartWithTheirOwnStateOnly) {
    RunnerFolders folders;
    TempDir dir;
    std::string input = dir.write("secret.in", "737\n");
    int inherited = ::open(input.c_str(), O_RDONLY);  // not close-on-exec: the runner gets it
    ASSERT_GE(inherited, 0);
    std::string interactor =
        script(dir, "interactor", "cat >/dev/null\nexec ls /proc/self/fd > \"" + dir.path("fds") + "\"\n");
    ProcessRun run = runProgram(
        RUNNER, runnerCall("own", interactor, input,
                           {"sh", "-c", "grep -E '^Sig(Ign|Blk)' /proc/self/status; exec ls /proc/self/fd"},
                           {"--transcript", dir.path("t")}));
    ::close(inherited);
    EXPECT_EQ(verdictOf(run), "accepted");
    EXPECT_EQ(dir.read("t"), ">SigBlk:\t0000000000000000\n>SigIgn:\t0000000000000000\n>0\n>1\n>2\n>3\n");
    EXPECT_EQ(dir.read("fds"), "0\n1\n2\n3\n");
}

// Ended, or a zombie left to its new parent. A kill is delivered a moment after it is sent:
// the end is waited for a while.
bool gone(pid_t pid) {
    for (int i = 0; i < 300; ++i, ::usleep(10000)) {
        if (::kill(pid, 0) != 0) return true;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        std::size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') return true;
    }
    return false;
}

pid_t pidIn(const TempDir& dir, const std::string& name) {
    for (int i = 0; i < 500; ++i) {
        bool there = false;
        std::string text = dir.read(name, &there);
        if (there && !text.empty() && text.back() == '\n') return static_cast<pid_t>(std::stol(text));
        ::usleep(10000);
    }
    return 0;
}

// What a solution starts is its own: a child that holds its output is ended with it
// (the interactor sees the output's end at once), and nothing outlives the run.
TEST(Runner, NothingASolutionStartsOutlivesIt) {
    RunnerFolders folders;
    TempDir dir;
    std::string input = dir.write("secret.in", "500\n");
    std::string pidFile = dir.path("pid");
    ProcessRun run = runGuess(own, input,
                              {"sh", "-c",
                               "sh -c 'echo $$ > " + pidFile + "; exec sleep 30' </dev/null 2>/dev/null & "
                               "until [ -s " + pidFile + " ]; do :; done; exec " GUESS_SOLUTION " binary"});
    EXPECT_EQ(verdictOf(run), "accepted");
    pid_t child = pidIn(dir, "pid");
    ASSERT_GT(child, 0);
    EXPECT_TRUE(gone(child));
    // A child holding the output open: the interactor must not wait for it.
    run = runGuess(own, input, {"sh", "-c", "sleep 30 & exec " GUESS_SOLUTION " binary"});
    EXPECT_EQ(verdictOf(run), "accepted");
    EXPECT_EQ(run.standardOutput.find("killed"), std::string::npos) << run.standardOutput;
}

// A runner asked to end kills both programs and removes its folder.
TEST(Runner, EndsBothProgramsWhenItIsAskedToEnd) {
    RunnerFolders folders;
    TempDir dir;
    std::string input = dir.write("secret.in", "500\n");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::string pidFile = dir.path("pid" + std::to_string(signal));
        testing_support::ArgumentVector argv(
            RUNNER, runnerCall("own", GUESS, input, {"sh", "-c", "echo $$ > " + pidFile + "; exec sleep 30"},
                               {"--time-limit", "60"}));
        pid_t runner = ::fork();
        ASSERT_GE(runner, 0);
        if (runner == 0) {
            int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::execv(RUNNER, argv.data());
            ::_exit(127);
        }
        pid_t solution = pidIn(dir, "pid" + std::to_string(signal));
        ASSERT_GT(solution, 0);
        ::kill(runner, signal);
        int status = 0;
        ::waitpid(runner, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(gone(solution));
    }
}

// The runner's own faults are its usage errors, in English, and leave nothing behind; a
// transcript never overwrites what the run reads.
TEST(Runner, ItsOwnFaultsAreUsageErrors) {
    RunnerFolders folders;
    TempDir dir;
    std::string input = dir.write("secret.in", "500\n");
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {runnerCall("kattis", GUESS_KATTIS, input, {GUESS_SOLUTION}, {"--feedback", dir.path("missing")}),
         "--feedback names no folder"},
        {runnerCall("own", GUESS, input, {GUESS_SOLUTION}, {"--transcript", input}), "would overwrite"},
        {runnerCall("own", GUESS, input, {dir.path("no-such-solution")}), "cannot start the solution"},
        {runnerCall("own", dir.path("no-such-interactor"), input, {GUESS_SOLUTION}), "cannot start the interactor"},
        {runnerCall("own", GUESS, input, {GUESS_SOLUTION}, {"--system", "other"}), "no such judging system"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        ProcessRun run = runProgram(RUNNER, c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.standardError.find(c.says), std::string::npos) << run.standardError;
        EXPECT_EQ(run.standardOutput, "");
    }
    EXPECT_EQ(dir.read("secret.in"), "500\n");
}

// A judging system gives each run an empty feedback folder: what an earlier run left
// there changes nothing.
TEST(MultiPass, AFeedbackFolderIsClearedBeforeTheRun) {
    RunnerFolders folders;
    TempDir dir, feedback;
    std::string input = dir.write("pass.in", "1 2 10\n");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ProcessRun r = runProgram(RUNNER, {"--protocol", "kattis", "--checker", "--feedback", feedback.path(),
                                           PASSES_KATTIS, input, "/dev/null", "--", PASSES_SOLUTION});
        EXPECT_EQ(verdictOf(r), "accepted");
        EXPECT_EQ(feedback.read("judgemessage.txt"), "ok pass 1 right\nok pass 2 right\n");
    }
}

// The verdicts that depend on which program ended first do not depend on the machine's
// load: runs side by side, each the same.
TEST(Runner, FirstDoesNotDependOnTiming) {
    RunnerFolders folders;
    TempDir dir;
    std::string input = dir.write("secret.in", "737\n");
    const struct {
        std::vector<std::string> solution;
        const char* system;
        std::string verdict;
    } cases[] = {
        {{"sh", "-c", "echo 500; read x; exit 3"}, "problemtools", "run-time error"},
        {{"sh", "-c", "echo 500; read x; exit 3"}, "domjudge", "run-time error"},
        {{"sh", "-c", "kill -ABRT $$"}, "problemtools", "run-time error"},
        {{"sh", "-c", "echo abc; read x; exit 3"}, "problemtools", "wrong answer"},
        {{"sh", "-c", "echo abc; read x; exit 3"}, "domjudge", "wrong answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solution[2] + std::string(" ") + c.system);
        constexpr int side = 8;
        std::vector<ProcessRun> runs(side);
        std::vector<std::thread> threads;
        for (int i = 0; i < side; ++i)
            threads.emplace_back([&, i] {
                std::vector<std::string> options = {"--system", c.system};
                std::string transcript = dir.path("t");
                transcript += std::to_string(i);
                if (i % 2 == 1) options.insert(options.end(), {"--transcript", transcript});
                runs[static_cast<std::size_t>(i)] = runGuess(own, input, c.solution, options);
            });
        for (std::thread& t : threads) t.join();
        for (const ProcessRun& run : runs) EXPECT_EQ(verdictOf(run), c.verdict) << run.standardOutput;
    }
}

// A CMS manager that ends before it opens its FIFOs is not waited for.
TEST(CmsProtocol, AManagerThatEndsBeforeItsFifosIsAJudgeErrorAtOnce) {
    RunnerFolders folders;
    TempDir dir;
    std::string manager = script(dir, "manager", "exit 0\n");
    ProcessRun run = runProgram(RUNNER, runnerCall("cms", manager, dir.write("in", ""), {GUESS_SOLUTION},
                                                   {"--time-limit", "60"}));
    EXPECT_EQ(verdictOf(run), "judge error");
    // Its end found at once, not at the limit.
    std::size_t at = run.standardOutput.find("interactor: exit 0, ");
    ASSERT_NE(at, std::string::npos) << run.standardOutput;
    EXPECT_EQ(run.standardOutput.compare(at + 20, 2, "0."), 0) << run.standardOutput;
}

// No program can hold the runner past the limit: not an interactor that sends far more
// than the pipes hold to a solution that never reads, nor an echoing interactor blocked
// on a solution that floods and never reads.
TEST(Runner, NoProgramHoldsTheRunnerPastTheLimit) {
    RunnerFolders folders;
    TempDir dir;
    const struct {
        std::string interactor;
        std::vector<std::string> solution;
    } cases[] = {
        // The solution takes a little first, so that the pipe to it has room, but less
        // than the runner holds.
        {script(dir, "sends", "head -c 4000000 /dev/zero\nexec cat >/dev/null\n"),
         {"sh", "-c", "head -c 5000 >/dev/null; exec sleep 30"}},
        {script(dir, "echo", "exec cat\n"), {"yes"}},
    };
    for (const auto& c : cases)
        for (bool transcript : {false, true}) {
            SCOPED_TRACE(c.interactor + (transcript ? ", with a transcript" : ""));
            std::vector<std::string> options = {"--time-limit", "1"};
            if (transcript) options.insert(options.end(), {"--transcript", dir.path("t")});
            ProcessRun run = runProgram(RUNNER, runnerCall("own", c.interactor, dir.write("in", ""), c.solution, options));
            EXPECT_NE(run.standardOutput.find("solution: killed at the limit"), std::string::npos) << run.standardOutput;
        }
}
#endif
}  // namespace
