// The protocols' edges, through the built programs as judging systems run them: every
// form's command line at every length, the feedback folder's pass files in every state,
// the options a form is built with reaching it, and the bytes of the English forms.
// The pass probe (tests/probe/pass_as_told.h) stands in for a jury's interactor and
// multi-pass checker; the quit probe for a checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/process.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

constexpr int ownFailure = 5;
constexpr int accepted = 42, rejected = 43, judgeError = 1;  // Kattis
constexpr int evaluationError = 1;                           // CMS

// Every file under `folder`, as sorted paths relative to it.
std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Command lines

// One form, called with the first `count` of its longest call's arguments, in a folder
// that holds the files they name (the extra ones name files that must not appear).
struct Form {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;  // the longest call tried
    const char* standardInput;           // a file of the folder
};

struct Call {
    std::size_t count;
    int exitCode;
    std::string message;  // a part of standard error; "" for a call that judges
    std::vector<std::string> created;  // files the call leaves that were not there before
};

// The folder every call runs in: the probes' inputs ask for an acceptance, so that only the
// command line can keep a call from judging.
void prepare(const TempDir& dir) {
    fs::create_directory(dir.path("feedback"));
    dir.write("in", "0\nnone\n");  // the pass probe's
    dir.write("told", "0\n");      // the quit probe's
    dir.write("answer", "");
    dir.write("out", "");
    dir.write("from", "");
    dir.write("to", "");
}

TEST(CommandLines, EveryFormAtEveryLength) {
    const std::string ownUsage = cp866("Тестирующая программа должна вызываться со следующими параметрами:\r\n");
    const std::string interactorSynopsis = "pass_probe <input file> <answer file> [<result file>]";
    const std::string checkerSynopsis = "quit_probe <input file> <output file> <answer file> [<result file>]";
    const std::string kattisInteractorUsage = "ОШИБКА Вызов: interactor <входной файл> <файл ответа> <папка отзыва>/";
    const std::string kattisCheckerUsage = "ОШИБКА Вызов: validator <входной файл> <файл ответа> <папка отзыва>/";
    const std::string noFlags = "ОШИБКА Программа проверки не принимает флагов\n";
    const std::string cmsCheckerUsage = "ОШИБКА Вызов: checker <входной файл> <файл ответа> <выходной файл>\n";
    const std::string managerUsage = "ОШИБКА Вызов: manager <канал от решения> <канал к решению>";
    const std::string manyProcesses = "ОШИБКА Программа взаимодействия ведёт один процесс решения, а каналов больше двух\n";
    const std::vector<std::string> judged{"feedback/judgemessage.txt"};
    struct Case {
        Form form;
        std::vector<Call> calls;
    };
    const std::vector<Case> cases{
        {{"own checker", QUIT_PROBE, {"told", "out", "answer", "result", "extra"}, "out"},
         {{0, ownFailure, ownUsage + checkerSynopsis, {}},
          {1, ownFailure, ownUsage + checkerSynopsis, {}},
          {2, ownFailure, ownUsage + checkerSynopsis, {}},
          {3, 0, "", {}},
          {4, 0, "", {"result"}},
          {5, ownFailure, ownUsage + checkerSynopsis, {}}}},
        {{"own interactor", PASS_PROBE, {"in", "answer", "result", "extra"}, "out"},
         {{0, ownFailure, ownUsage + interactorSynopsis, {}},
          {1, ownFailure, ownUsage + interactorSynopsis, {}},
          {2, 0, "", {}},
          {3, 0, "", {"result"}},
          {4, ownFailure, ownUsage + interactorSynopsis, {}}}},
        {{"Kattis checker", QUIT_PROBE_KATTIS, {"told", "answer", "feedback/", "flag"}, "out"},
         {{0, judgeError, kattisCheckerUsage, {}},
          {1, judgeError, kattisCheckerUsage, {}},
          {2, judgeError, kattisCheckerUsage, {}},
          {3, accepted, "", judged},
          {4, judgeError, noFlags, judged}}},
        {{"Kattis interactor", PASS_PROBE_KATTIS, {"in", "answer", "feedback/", "flag"}, "out"},
         {{0, judgeError, kattisInteractorUsage, {}},
          {1, judgeError, kattisInteractorUsage, {}},
          {2, judgeError, kattisInteractorUsage, {}},
          {3, accepted, "", judged},
          {4, judgeError, noFlags, judged}}},
        {{"Kattis multi-pass checker", PASS_PROBE_PASSES_KATTIS, {"in", "answer", "feedback/", "flag"}, "out"},
         {{0, judgeError, kattisInteractorUsage, {}},
          {1, judgeError, kattisInteractorUsage, {}},
          {2, judgeError, kattisInteractorUsage, {}},
          {3, accepted, "", judged},
          {4, judgeError, noFlags, judged}}},
        {{"CMS checker", QUIT_PROBE_CMS, {"told", "answer", "out", "extra"}, "out"},
         {{0, evaluationError, cmsCheckerUsage, {}},
          {1, evaluationError, cmsCheckerUsage, {}},
          {2, evaluationError, cmsCheckerUsage, {}},
          {3, 0, "", {}},
          {4, evaluationError, cmsCheckerUsage, {}}}},
        // CMS passes a pair of FIFOs for each process of the solution: an even count past
        // two is more processes than one, an odd one no call of CMS's at all.
        {{"CMS interactor", PASS_PROBE_CMS, {"from", "to", "from2", "to2", "from3", "to3"}, "in"},
         {{0, evaluationError, managerUsage, {}},
          {1, evaluationError, managerUsage, {}},
          {2, 0, "", {}},
          {3, evaluationError, managerUsage, {}},
          {4, evaluationError, manyProcesses, {}},
          {5, evaluationError, managerUsage, {}},
          {6, evaluationError, manyProcesses, {}}}},
    };
    for (const Case& c : cases) {
        for (const Call& call : c.calls) {
            SCOPED_TRACE(testing::Message() << c.form.name << " with " << call.count << " arguments");
            TempDir dir;
            prepare(dir);
            std::vector<std::string> before = listing(dir.path());
            std::vector<std::string> arguments(c.form.arguments.begin(),
                                               c.form.arguments.begin() + static_cast<std::ptrdiff_t>(call.count));
            std::string standardInput = dir.path(c.form.standardInput);
            ProcessRun run = runProgram(c.form.program, arguments,
                                        {.standardInput = standardInput.c_str(), .workingDirectory = dir.path().c_str()});
            EXPECT_EQ(run.exitCode, call.exitCode);
            if (call.message.empty()) {
                EXPECT_FALSE(contains(run.standardError, "ОШИБКА")) << run.standardError;
            } else {
                EXPECT_TRUE(contains(run.standardError, call.message)) << run.standardError;
                // A wrong call writes nothing to the solution nor a score.
                EXPECT_EQ(run.standardOutput, "");
            }
            std::vector<std::string> after = before;
            after.insert(after.end(), call.created.begin(), call.created.end());
            std::sort(after.begin(), after.end());
            EXPECT_EQ(listing(dir.path()), after);
        }
    }
}

// Pass files

// What the feedback folder holds before a pass and after it; "-" for a file that is not
// there.
struct Folder {
    std::string pass;      // pass.txt
    std::string nextPass;  // nextpass.in
};

constexpr const char* none = "-";

void put(const TempDir& dir, const std::string& name, const std::string& bytes) {
    if (bytes != none) dir.write(name, bytes);
}

std::string got(const TempDir& dir, const std::string& name) {
    bool exists = false;
    std::string bytes = dir.read(name, &exists);
    return exists ? bytes : none;
}

// Both Kattis forms that run passes, the interactor and the multi-pass checker, find the
// pass in pass.txt, refuse a pass file that holds no pass, never leave a next pass beside
// any verdict but accepted, and keep nothing but the files of the format and pass.txt.
TEST(Passes, EveryPassFileState) {
    const std::string corrupt = "ОШИБКА Испорченный файл номера прохода pass.txt\n";
    const std::string passWithRejection = "ОШИБКА Файл nextpass.in при вердикте, отличном от принятого\n";
    struct Case {
        const char* what;
        std::string input;  // the probe's: the code, then what to do of a next pass
        Folder before;
        int exitCode;
        std::string judgeMessage;
        Folder after;
        bool scored = false;
        std::string output = "";  // the solution's
    } cases[] = {
        {"the first pass", "0\nnone\n", {none, none}, accepted, "ok pass 1\n", {none, none}},
        {"a later pass", "0\nnone\n", {"2\n", none}, accepted, "ok pass 2\n", {"2\n", none}},
        {"a pass without its line end", "1\nnone\n", {"12", none}, rejected,
         "WA Неверный ответ pass 12\n", {"12", none}},
        // A pass file that holds no pass is the library's own file gone wrong.
        {"pass 0", "0\nnone\n", {"0\n", none}, judgeError, corrupt, {"0\n", none}},
        {"a negative pass", "0\nnone\n", {"-1\n", none}, judgeError, corrupt, {"-1\n", none}},
        {"an empty pass file", "0\nnone\n", {"", none}, judgeError, corrupt, {"", none}},
        {"a word", "0\nnone\n", {"two\n", none}, judgeError, corrupt, {"two\n", none}},
        {"two numbers", "0\nnone\n", {"2 3\n", none}, judgeError, corrupt, {"2 3\n", none}},
        {"past 32 bits", "0\nnone\n", {"4294967298\n", none}, judgeError, corrupt, {"4294967298\n", none}},
        // The last pass's nextpass.in, left in the folder, is no input of this pass's.
        {"a stale next pass, accepted", "0\nnone\n", {"2\n", "old\n"}, accepted, "ok pass 2\n", {"2\n", none}},
        {"a stale next pass, rejected", "1\nnone\n", {"2\n", "old\n"}, rejected, "WA Неверный ответ pass 2\n",
         {"2\n", none}},
        // A next pass asked for through the library: its input, and the pass after this.
        {"a next pass", "0\nnext\n", {none, none}, accepted, "ok pass 1\n", {"2\n", "next\n"}},
        {"a next pass after pass 5", "0\nnext\n", {"5\n", "old\n"}, accepted, "ok pass 5\n", {"6\n", "next\n"}},
        // ... which the end-of-output test may still turn into a rejection: then no next pass.
        {"a next pass beside extra output", "0\nnext\n", {"5\n", "old\n"}, rejected,
         "PE Неверный формат вывода Лишняя информация в выходном файле\n", {"5\n", none}, false, "junk\n"},
        // nextpass.in written by the checker itself: another pass when it accepts, a judge
        // error beside every other verdict.
        {"written, accepted", "0\nwrite feedback/nextpass.in\n", {none, none}, accepted, "ok pass 1\n",
         {none, "by hand\n"}},
        {"written, wrong answer", "1\nwrite feedback/nextpass.in\n", {none, none}, judgeError, passWithRejection,
         {none, "by hand\n"}},
        {"written, presentation error", "2\nwrite feedback/nextpass.in\n", {none, none}, judgeError,
         passWithRejection, {none, "by hand\n"}},
        {"written, partial credit", "8\nwrite feedback/nextpass.in\n", {none, none}, judgeError, passWithRejection,
         {none, "by hand\n"}},
        {"written, checker failure", "5\nwrite feedback/nextpass.in\n", {none, none}, judgeError, "ОШИБКА pass 1\n",
         {none, "by hand\n"}},
        // A partial credit of a pass: accepted, its points in score.txt.
        {"partial credit", "8\nnone\n", {"3\n", none}, accepted, "PC2 Частично верный ответ pass 3\n", {"3\n", none},
         true},
    };
    for (const char* program : {PASS_PROBE_KATTIS, PASS_PROBE_PASSES_KATTIS}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << program << ": " << c.what);
            TempDir dir;
            fs::create_directory(dir.path("feedback"));
            dir.write("in", c.input);
            dir.write("answer", "");
            std::string output = dir.write("out", c.output);
            put(dir, "feedback/pass.txt", c.before.pass);
            put(dir, "feedback/nextpass.in", c.before.nextPass);
            ProcessRun run = runProgram(program, {"in", "answer", "feedback/"},
                                        {.standardInput = output.c_str(), .workingDirectory = dir.path().c_str()});
            EXPECT_EQ(run.exitCode, c.exitCode);
            EXPECT_EQ(run.standardOutput, "");
            EXPECT_EQ(dir.read("feedback/judgemessage.txt"), c.judgeMessage);
            EXPECT_EQ(run.standardError, c.exitCode == judgeError ? c.judgeMessage : "");
            EXPECT_EQ(got(dir, "feedback/pass.txt"), c.after.pass);
            EXPECT_EQ(got(dir, "feedback/nextpass.in"), c.after.nextPass);
            // Nothing else: no pass kept under another name, no file beside the folder.
            std::vector<std::string> files{"answer", "feedback", "feedback/judgemessage.txt", "in", "out"};
            if (c.after.pass != none) files.push_back("feedback/pass.txt");
            if (c.after.nextPass != none) files.push_back("feedback/nextpass.in");
            if (c.scored) files.push_back("feedback/score.txt");
            std::sort(files.begin(), files.end());
            EXPECT_EQ(listing(dir.path()), files);
        }
    }
}

// A judging system may hand the last pass's nextpass.in, where it stands in the feedback
// folder, as the next pass's input: the pass reads it whole, and removes it only after.
TEST(Passes, TheLastPasssInputIsReadWhereItStands) {
    struct Case {
        std::string input;
        int exitCode;
        std::string judgeMessage;
        std::string nextPass;  // afterwards
    } cases[] = {
        {"0\nnone\n", accepted, "ok pass 2\n", none},
        {"1\nnone\n", rejected, "WA Неверный ответ pass 2\n", none},
        {"0\nnext\n", accepted, "ok pass 2\n", "next\n"},
    };
    for (const char* program : {PASS_PROBE_KATTIS, PASS_PROBE_PASSES_KATTIS}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << program << ": " << c.input);
            TempDir dir;
            fs::create_directory(dir.path("feedback"));
            dir.write("feedback/nextpass.in", c.input);
            dir.write("feedback/pass.txt", "2\n");
            dir.write("answer", "");
            std::string output = dir.write("out", "");
            ProcessRun run = runProgram(program, {"feedback/nextpass.in", "answer", "feedback/"},
                                        {.standardInput = output.c_str(), .workingDirectory = dir.path().c_str()});
            EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError;
            EXPECT_EQ(dir.read("feedback/judgemessage.txt"), c.judgeMessage);
            EXPECT_EQ(got(dir, "feedback/nextpass.in"), c.nextPass);
        }
    }
}

// The multi-pass example, pass after pass as a judging system runs it: each pass's input
// is the one before's nextpass.in where it stands, and the folder holds the format's files
// and pass.txt, nothing else.
TEST(Passes, TheExampleRunsEachPassOnTheLastOnesFile) {
    TempDir dir;
    fs::create_directory(dir.path("feedback"));
    dir.write("answer", "");
    std::string first = dir.write("first.in", "1 3 10\n");
    const struct {
        std::string input;
        std::string output;
        int exitCode;
        std::vector<std::string> feedback;  // the folder's files afterwards
        std::string nextPass;
    } passes[] = {
        {first, "11\n", accepted, {"judgemessage.txt", "nextpass.in", "pass.txt"}, "2 3 11\n"},
        {dir.path("feedback/nextpass.in"), "12\n", accepted, {"judgemessage.txt", "nextpass.in", "pass.txt"},
         "3 3 12\n"},
        {dir.path("feedback/nextpass.in"), "13\n", accepted, {"judgemessage.txt", "pass.txt"}, none},
    };
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.output);
        std::string output = dir.write("out", pass.output);
        ProcessRun run = runProgram(PASSES_KATTIS, {pass.input, dir.path("answer"), dir.path("feedback")},
                                    {.standardInput = output.c_str()});
        EXPECT_EQ(run.exitCode, pass.exitCode) << run.standardError;
        EXPECT_EQ(listing(dir.path("feedback")), pass.feedback);
        EXPECT_EQ(got(dir, "feedback/nextpass.in"), pass.nextPass);
    }
    EXPECT_EQ(dir.read("feedback/judgemessage.txt"), "ok pass 1 right\nok pass 2 right\nok pass 3 right\n");
}

// A next pass in a protocol that runs no passes is the jury's fault, not an acceptance.
TEST(Passes, ANextPassWhereNoneRunsIsACheckerFailure) {
    TempDir dir;
    std::string input = dir.write("in", "0\nnext\n"), answer = dir.write("answer", ""), empty = dir.write("out", "");
    const std::string message = "Следующий проход в протоколе без проходов";
    ProcessRun own = runProgram(PASS_PROBE, {input, answer}, {.standardInput = empty.c_str()});
    EXPECT_EQ(own.exitCode, ownFailure);
    EXPECT_TRUE(contains(own.standardError, cp866(message))) << own.standardError;
    EXPECT_EQ(own.standardOutput, "");
    ProcessRun cms = runProgram(PASS_PROBE_CMS, {dir.path("out"), dir.write("to", "")}, {.standardInput = input.c_str()});
    EXPECT_EQ(cms.exitCode, evaluationError);
    EXPECT_EQ(cms.standardOutput, "");
    EXPECT_EQ(cms.standardError, "ОШИБКА " + message + "\n");
}

// Options a form is built with

// CMS passes no options: the maximum of points is built into each CMS form, the least and
// the largest alike, and so is showing the comment (the largest's). The quit probe's
// code is 6 plus the points.
TEST(Options, TheLeastAndTheLargestMaximumOfPoints) {
    const std::string beyond = "ОШИБКА Число баллов вне пределов от 0 до наибольшего\n";
    struct Case {
        const char* program;
        int code;
        int exitCode;
        std::string score;
        std::string message;  // the first line of standard error
    } cases[] = {
        {QUIT_PROBE_MAX1_CMS, 6, 0, "0.0\n", "translate:partial\n"},
        {QUIT_PROBE_MAX1_CMS, 7, 0, "1.0\n", "translate:partial\n"},
        {QUIT_PROBE_MAX1_CMS, 8, evaluationError, "", beyond},
        {QUIT_PROBE_MAX121_CMS, 7, 0, "0.008264463\n", "PC1 Частично верный ответ x\n"},
        {QUIT_PROBE_MAX121_CMS, 66, 0, "0.495867769\n", "PC60 Частично верный ответ x\n"},
        {QUIT_PROBE_MAX121_CMS, 126, 0, "0.991735537\n", "PC120 Частично верный ответ x\n"},
        {QUIT_PROBE_MAX121_CMS, 127, 0, "1.0\n", "PC121 Частично верный ответ x\n"},
        {QUIT_PROBE_MAX121_CMS, 0, 0, "1.0\n", "ok x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.program << ", code " << c.code);
        TempDir dir;
        ProcessRun run = runProgram(c.program, {dir.write("in", std::to_string(c.code) + "\nx"),
                                                dir.write("answer", ""), dir.write("out", "")});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.standardOutput, c.score);
        EXPECT_EQ(run.standardError.substr(0, run.standardError.find('\n') + 1), c.message);
    }
    // The whole checker's own form judges as every run does.
    TempDir dir;
    ProcessRun own = runProgram(QUIT_PROBE_MAX121, {dir.write("in", "127\n"), dir.write("out", ""), dir.write("answer", "")});
    EXPECT_EQ(own.exitCode, 127);
}

// The interactor's CMS form carries both CMS options: partial credit scored against its
// maximum of 7, the comment shown to the contestant. The manager's channels may be any
// files it can open: here plain ones, the solution's output empty.
TEST(Options, TheManagerCarriesTheMaximumAndTheShownComment) {
    struct Case {
        int code;
        std::string score;
        std::string message;  // the contestant's line and the admins'
    } cases[] = {
        {9, "0.428571429\n", "PC3 Частично верный ответ pass 1\nADMIN_MESSAGE: PC3 Частично верный ответ pass 1\n"},
        {13, "1.0\n", "PC7 Частично верный ответ pass 1\nADMIN_MESSAGE: PC7 Частично верный ответ pass 1\n"},
        {1, "0.0\n", "WA Неверный ответ pass 1\nADMIN_MESSAGE: WA Неверный ответ pass 1\n"},
        {14, "", "ОШИБКА Число баллов вне пределов от 0 до наибольшего\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TempDir dir;
        std::string input = dir.write("in", std::to_string(c.code) + "\nnone\n");
        ProcessRun run = runProgram(PASS_PROBE_CMS, {dir.write("from", ""), dir.write("to", "")},
                                    {.standardInput = input.c_str()});
        EXPECT_EQ(run.exitCode, c.score.empty() ? evaluationError : 0);
        EXPECT_EQ(run.standardOutput, c.score);
        EXPECT_EQ(run.standardError, c.message);
        EXPECT_EQ(dir.read("to"), "");
    }
}

// A comparison's options are fixed in all three of its forms (CMS passes none), and its
// comments' language too; the Kattis form takes flags on top of them.
TEST(Options, AComparisonsOptionsReachEveryForm) {
    struct Case {
        std::string output;
        std::vector<std::string> flags;  // the Kattis form's alone
        bool right;
    } cases[] = {
        {"a 1.4\n", {}, true},     // within the absolute tolerance of 0.5
        {"a 1.6\n", {}, false},    // beyond it
        {"A 1\n", {}, false},      // case sensitive
        {"a 1.6\n", {"float_absolute_tolerance", "1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output + (c.flags.empty() ? "" : " with flags"));
        TempDir dir;
        fs::create_directory(dir.path("feedback"));
        std::string input = dir.write("in", ""), answer = dir.write("answer", "a 1\n"), output = dir.write("out", c.output);
        std::vector<std::string> kattisArguments{input, answer, dir.path("feedback") + "/"};
        kattisArguments.insert(kattisArguments.end(), c.flags.begin(), c.flags.end());
        ProcessRun kattis = runProgram(NEAR_TOKENS_KATTIS, kattisArguments, {.standardInput = output.c_str()});
        EXPECT_EQ(kattis.exitCode, c.right ? accepted : rejected);
        EXPECT_EQ(dir.read("feedback/judgemessage.txt").substr(0, c.right ? 8 : 13), c.right ? "Accepted" : "Wrong answer:");
        if (!c.flags.empty()) continue;
        ProcessRun own = runProgram(NEAR_TOKENS, {input, output, answer});
        EXPECT_EQ(own.exitCode, c.right ? 0 : 1);
        ProcessRun cms = runProgram(NEAR_TOKENS_CMS, {input, answer, output});
        EXPECT_EQ(cms.exitCode, 0);
        EXPECT_EQ(cms.standardOutput, c.right ? "1.0\n" : "0.0\n");
        if (!c.right) {
            // COMMENTS ENGLISH: the own form's comment is English too.
            EXPECT_TRUE(contains(own.standardError, "line 1, token ")) << own.standardError;
            EXPECT_TRUE(contains(cms.standardError, "ADMIN_MESSAGE: Wrong answer: line 1, token ")) << cms.standardError;
        }
    }
}

// The English forms

// "" where every byte of a message is printable ASCII or LF; else the first one that is
// not, in hexadecimal, and where it stands.
std::string firstNonAscii(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if ((b < 0x20 || b > 0x7E) && b != '\n') {
            char shown[48];
            std::snprintf(shown, sizeof shown, "byte %02X at %zu", b, i);
            return shown;
        }
    }
    return "";
}

// The Kattis and CMS forms whose comments are English, read by judges who expect it: every
// byte they write about a run is printable ASCII, whatever bytes the contestant, the
// jury's command line or a file's name brings. (The own form's verdict stays the own
// protocol's, in Russian, whatever the comments' language.)
TEST(EnglishForms, EveryMessageIsAscii) {
    enum Kind { kattis, cms };
    struct Program {
        const char* path;
        Kind kind;
        bool flags;  // takes the tolerance flags
    } programs[] = {
        {CHECK_TOKENS_KATTIS, kattis, true}, {CHECK_TOKENS_CMS, cms, false},
        {CHECK_LINES_KATTIS, kattis, false}, {CHECK_LINES_CMS, cms, false},
        {NEAR_TOKENS_KATTIS, kattis, true},  {NEAR_TOKENS_CMS, cms, false},
    };
    // The contestant's tokens between them hold every byte but the blanks and line ends.
    std::vector<std::string> outputs{"x\n", "", "x y\n", "x\tq \x0B\x0C y\n"};
    std::string token;
    for (int b = 0; b < 256; ++b) {
        if (b == ' ' || b == '\t' || b == '\n' || b == '\r') continue;
        token += static_cast<char>(b);
        if (token.size() == 20) outputs.push_back(std::exchange(token, "") + "\n");
    }
    outputs.push_back(token + "\n");
    const std::string unnamed = "answer\xC3\xA9\xFF";  // a name that is not ASCII
    struct EnglishCall {
        std::string output;
        // "I", "A" and "F" stand for the input, the answer and the feedback folder (CMS: the
        // output); none, for the form's own call.
        std::vector<std::string> arguments;
        bool kattisOnly = false;
        bool withFlags = false;
    };
    std::vector<EnglishCall> calls;
    for (const std::string& output : outputs) calls.push_back({output, {}});
    calls.push_back({"x\n", {"I"}});                                       // a wrong call
    calls.push_back({"x\n", {"I", unnamed, "F"}});                         // no answer file
    calls.push_back({"x\n", {"I", "A", unnamed}});                         // no output (CMS)
    calls.push_back({"x\n", {"I", "A", "F", "\xC3\xA9t\xFF"}, true});      // a refused flag
    calls.push_back({"x\n", {"I", "A", "F", "float_tolerance"}, true, true});
    calls.push_back({"x\n", {"I", "A", "F", "float_tolerance", "1\xC3\xA9"}, true, true});
    for (const Program& program : programs) {
        for (const EnglishCall& call : calls) {
            if (call.kattisOnly && program.kind != kattis) continue;
            if (call.withFlags && !program.flags) continue;
            TempDir dir;
            fs::create_directory(dir.path("feedback"));
            std::string input = dir.write("in", ""), answer = dir.write("answer", "x\n"),
                        output = dir.write("out", call.output);
            std::vector<std::string> arguments;
            if (call.arguments.empty()) {
                if (program.kind == kattis) arguments = {input, answer, dir.path("feedback")};
                if (program.kind == cms) arguments = {input, answer, output};
            } else {
                for (std::string argument : call.arguments) {
                    if (argument == "I") argument = input;
                    if (argument == "A") argument = answer;
                    if (argument == "F") argument = program.kind == kattis ? dir.path("feedback") : output;
                    if (argument == unnamed) argument = dir.path(unnamed);
                    arguments.push_back(argument);
                }
            }
            SCOPED_TRACE(testing::Message() << program.path << " with " << arguments.size() << " arguments, output "
                                            << testing::PrintToString(call.output));
            ProcessRun run = runProgram(program.path, arguments, {.standardInput = output.c_str()});
            EXPECT_NE(run.exitCode, -1);
            EXPECT_EQ(firstNonAscii(run.standardError), "") << run.standardError;
            EXPECT_EQ(firstNonAscii(run.standardOutput), "") << run.standardOutput;
            std::string judgeMessage = dir.read("feedback/judgemessage.txt");
            EXPECT_EQ(firstNonAscii(judgeMessage), "") << judgeMessage;
            EXPECT_EQ(run.standardError.find('\r'), std::string::npos);
            if (program.kind == kattis) {
                EXPECT_EQ(judgeMessage.find('\r'), std::string::npos);
            }
        }
    }
}

// What the English forms quote of the jury's command line, a flag or a file's name, they
// show as the comments show a contestant's bytes; the Russian forms keep the bytes.
TEST(EnglishForms, AQuotedFlagOrNameShowsItsBytesEscaped) {
    TempDir dir;
    fs::create_directory(dir.path("feedback"));
    std::string input = dir.write("in", ""), answer = dir.write("answer", "x\n"), output = dir.write("out", "x\n");
    const std::string missing = dir.path("answer\xC3\xA9\x7F");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{input, answer, dir.path("feedback"), "\xC3\xA9t\x01"}, "Checker failure: unknown flag \\xC3\\xA9t\\x01\n"},
        {{input, answer, dir.path("feedback"), "float_tolerance", "1\xFF"},
         "Checker failure: the flag's value is no finite number: 1\\xFF\n"},
        {{input, missing, dir.path("feedback")},
         "Checker failure: no answer file (" + dir.path("answer") + "\\xC3\\xA9\\x7F)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ProcessRun run = runProgram(CHECK_TOKENS_KATTIS, c.arguments, {.standardInput = output.c_str()});
        EXPECT_EQ(run.exitCode, judgeError);
        EXPECT_EQ(run.standardError, c.message);
        EXPECT_EQ(dir.read("feedback/judgemessage.txt"), c.message);
    }
    ProcessRun cms = runProgram(CHECK_TOKENS_CMS, {input, missing, output});
    EXPECT_EQ(cms.standardError, "Checker failure: no answer file (" + dir.path("answer") + "\\xC3\\xA9\\x7F)\n");
    // The contestant's missing output, as the library's streams tell it.
    ProcessRun noOutput = runProgram(CHECK_TOKENS_CMS, {input, answer, missing});
    EXPECT_EQ(noOutput.standardError,
              "translate:wrong\nADMIN_MESSAGE: Presentation error: missing file " + dir.path("answer") + "\\xC3\\xA9\\x7F\n");
    // In Russian the name stands as its bytes, which the judge message shows as a screen does.
    ProcessRun russian = runProgram(QUIT_PROBE_KATTIS, {input, dir.path("answer\xE0"), dir.path("feedback")},
                                    {.standardInput = output.c_str()});
    EXPECT_EQ(russian.standardError, "ОШИБКА Отсутствует файл ответа (" + dir.path("answer") + "р)\n");
}

}  // namespace
