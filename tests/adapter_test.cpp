// The adapters as judging systems run them: the real programs, each verdict through the
// protocol, with the exit code, standard output and error and every file they leave.
// The probe's adapters reach every verdict (its input file holds the code on its first
// line, the comment after); check's own show the answer checker's verdicts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/process.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

constexpr int accepted = 42, rejected = 43, judgeError = 1;  // Kattis
constexpr int evaluationError = 1;                           // CMS: any code but 0

// Every file under `folder`, as sorted paths relative to it.
std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The probe's input file: the code, then the comment as it stands in bytes.
std::string told(int code, const std::string& comment) { return std::to_string(code) + "\n" + comment; }

struct KattisRun {
    ProcessRun process;
    std::string judgeMessage;  // feedback/judgemessage.txt, "" when missing
    bool scored;               // feedback/score.txt exists
    std::string score;
    std::vector<std::string> files;  // everything in the test's folder afterwards
};

// `program input answer feedback/ [more] < team_output`, run inside the test's folder.
KattisRun runKattis(const std::string& program, const std::string& input, const std::string& answer,
                    const std::string& teamOutput, const std::vector<std::string>& arguments = {"feedback/"},
                    ProcessOptions options = {}) {
    TempDir dir;
    fs::create_directory(dir.path("feedback"));
    dir.write("input", input);
    dir.write("answer", answer);
    std::string team = dir.write("team_output", teamOutput);
    std::vector<std::string> all{"input", "answer"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    options.standardInput = team.c_str();
    options.workingDirectory = dir.path().c_str();
    KattisRun run{runProgram(program, all, options), dir.read("feedback/judgemessage.txt"), false, {}, {}};
    run.score = dir.read("feedback/score.txt", &run.scored);
    run.files = listing(dir.path());
    return run;
}

const std::vector<std::string> kattisFiles{"answer", "feedback", "feedback/judgemessage.txt", "input", "team_output"};

TEST(KattisAdapter, EachVerdictThroughTheProtocol) {
    const std::string extra = "PE Неверный формат вывода Лишняя информация в выходном файле\n";
    struct Case {
        int code;
        std::string comment;     // bytes, as the checker gives them
        std::string teamOutput;  // what the probe finds left before it accepts
        int exitCode;
        std::string judgeMessage;  // UTF-8
        const char* score;         // nullptr: no score.txt
    } cases[] = {
        {0, "", "", accepted, "ok\n", nullptr},
        {0, "", " \r\n\t", accepted, "ok\n", nullptr},
        {0, "", "1", rejected, extra, nullptr},
        {1, cp866("Слишком мало!"), "", rejected, "WA Неверный ответ Слишком мало!\n", nullptr},
        {2, "x", "", rejected, "PE Неверный формат вывода x\n", nullptr},
        // Partial credit is an acceptance whose points go to score.txt.
        {6, "", "", accepted, "PC Частично верный ответ\n", "0.0\n"},
        {8, cp866("два"), "", accepted, "PC2 Частично верный ответ два\n", "2.0\n"},
        {127, "", "", accepted, "PC121 Частично верный ответ\n", "121.0\n"},
        // Control bytes of a comment, which may quote the output, show as their pictures.
        {1, "a\x1b[2Jb\r\nc\x07", "", rejected, "WA Неверный ответ a←[2Jb\r\nc•\n", nullptr},
        // Judge errors, the message on standard error too.
        {-1, "", "", judgeError, "ОШИБКА Отрицательное число баллов\n", nullptr},
        {3, "x", "", judgeError, "ОШИБКА Неверный код результата проверки\n", nullptr},
        {5, cp866("сбой"), "", judgeError, "ОШИБКА сбой\n", nullptr},
        // A failure's comment reaches judgemessage.txt as a wrong answer's does, blanks kept.
        {1, "  x  ", "", rejected, "WA Неверный ответ   x  \n", nullptr},
        {5, "  x  ", "", judgeError, "ОШИБКА   x  \n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << ", team output \"" << c.teamOutput << '"');
        KattisRun run = runKattis(PROBE_KATTIS, told(c.code, c.comment), "", c.teamOutput);
        EXPECT_EQ(run.process.exitCode, c.exitCode);
        EXPECT_EQ(run.judgeMessage, c.judgeMessage);
        EXPECT_EQ(run.scored, c.score != nullptr);
        if (c.score) {
            EXPECT_EQ(run.score, c.score);
        }
        EXPECT_EQ(run.process.standardOutput, "");
        EXPECT_EQ(run.process.standardError, c.exitCode == judgeError ? c.judgeMessage : "");
        std::vector<std::string> files = kattisFiles;
        if (c.score) files.push_back("feedback/score.txt");
        std::sort(files.begin(), files.end());
        EXPECT_EQ(run.files, files);
    }
}

TEST(KattisAdapter, TheAnswerCheckersVerdictsOnTheSamples) {
    struct Case {
        const char* sample;
        const char* feedback;  // with or without the closing slash
        int exitCode;
        std::string judgeMessage;
    } cases[] = {
        {"accepted", "feedback/", accepted, "ok\n"},
        {"accepted", "feedback", accepted, "ok\n"},
        {"wrong-count", "feedback/", rejected, "WA Неверный ответ Слишком мало!\n"},
        {"wrong-first-line", "feedback/", rejected, "WA Неверный ответ \"NO\" вместо \"YES\"\n"},
        {"extra-output", "feedback/", rejected, "PE Неверный формат вывода Лишняя информация в выходном файле\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sample << ", " << c.feedback);
        std::string folder = std::string(EXAMPLES_DIR) + "/" + c.sample + "/";
        KattisRun run = runKattis(CHECK_KATTIS, fileBytes(folder + "input.txt"),
                                  fileBytes(folder + "answer.txt"), fileBytes(folder + "output.txt"),
                                  {c.feedback});
        EXPECT_EQ(run.process.exitCode, c.exitCode);
        EXPECT_EQ(run.judgeMessage, c.judgeMessage);
        EXPECT_FALSE(run.scored);
        EXPECT_EQ(run.process.standardError, "");
        EXPECT_EQ(run.files, kattisFiles);
    }
}

// A probe that would accept: only the misuse can keep it from doing so.
TEST(KattisAdapter, AWrongCommandLineIsAJudgeErrorNeverAnAcceptance) {
    const std::string usage =
        "ОШИБКА Вызов: validator <входной файл> <файл ответа> <папка отзыва>/ < <выходной файл>\n";
    struct Case {
        std::vector<std::string> arguments;  // after the input and the answer
        std::string message;
        bool judgeMessage;  // the folder was good enough to hold the message too
    } cases[] = {
        {{}, usage, false},
        {{""}, usage, false},
        {{"feedback/", "case_sensitive"}, "ОШИБКА Программа проверки не принимает флагов\n", true},
        {{"missing/"}, "ОШИБКА Не удалось записать файл в папку отзыва\n", false},
        {{std::string(5000, 'f') + "/"}, "ОШИБКА Слишком длинное имя папки отзыва\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arguments.size() << " arguments after the answer");
        KattisRun run = runKattis(PROBE_KATTIS, told(0, ""), "", "", c.arguments);
        EXPECT_EQ(run.process.exitCode, judgeError);
        EXPECT_EQ(run.process.standardError, c.message);
        EXPECT_EQ(run.judgeMessage, c.judgeMessage ? c.message : "");
        EXPECT_FALSE(run.scored);
        EXPECT_EQ(run.process.standardOutput, "");
    }
    // Fewer than the input and the answer.
    for (std::vector<std::string> arguments : {std::vector<std::string>{}, {"input"}}) {
        ProcessRun run = runProgram(PROBE_KATTIS, arguments);
        EXPECT_EQ(run.exitCode, judgeError);
        EXPECT_EQ(run.standardError, usage);
    }
}

// The folder's name and "/judgemessage.txt" must fit in 4,095 bytes, the most a Linux
// path may hold: a name that fits to the last byte is written, one byte more is refused
// before any byte is copied. Slashes repeated inside the name make the lengths exact.
TEST(KattisAdapter, TheFeedbackFolderNameFitsToTheLastByte) {
    TempDir dir;
    fs::create_directory(dir.path("feedback"));
    std::string input = dir.write("input", told(0, "")), answer = dir.write("answer", ""),
                output = dir.write("output", "");
    struct Case {
        std::size_t length;  // of the folder's name as given
        bool slash;          // the name ends with one
        bool fits;
    } cases[] = {{4078, false, true}, {4079, false, false}, {4079, true, true}, {4080, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << (c.slash ? " with" : " without") << " a slash");
        std::string last = c.slash ? "feedback/" : "feedback";
        std::string folder = dir.path() + std::string(c.length - dir.path().size() - last.size(), '/') + last;
        ASSERT_EQ(folder.size(), c.length);
        fs::remove(dir.path("feedback/judgemessage.txt"));
        ProcessRun run = runProgram(PROBE_KATTIS, {input, answer, folder}, {.standardInput = output.c_str()});
        EXPECT_EQ(run.exitCode, c.fits ? accepted : judgeError);
        EXPECT_EQ(run.standardError, c.fits ? "" : "ОШИБКА Слишком длинное имя папки отзыва\n");
        EXPECT_EQ(dir.read("feedback/judgemessage.txt"), c.fits ? "ok\n" : "");
    }
}

TEST(KattisAdapter, NoStandardInputIsAJudgeErrorNotARejection) {
    KattisRun run = runKattis(PROBE_KATTIS, told(0, ""), "", "", {"feedback/"}, {.closedStandardInput = true});
    EXPECT_EQ(run.process.exitCode, judgeError);
    EXPECT_EQ(run.judgeMessage, "ОШИБКА Стандартный ввод с выходным файлом не открывается\n");
    EXPECT_FALSE(run.scored);
}

// The Kattis and CMS formats require the answer file: a missing one, or a folder in its
// place, is the jury's fault and never judges an empty output as right. The own protocol
// keeps its rule that a missing answer reads as empty.
TEST(Adapters, AMissingAnswerFileIsAJuryFaultInTheOtherProtocolsOnly) {
    for (const char* answer : {"missing", "folder"}) {
        SCOPED_TRACE(answer);
        TempDir dir;
        fs::create_directory(dir.path("feedback"));
        fs::create_directory(dir.path("folder"));
        std::string input = dir.write("input", ""), output = dir.write("output", "");
        const std::string message = std::string("ОШИБКА Отсутствует файл ответа (") + answer + ")\n";

        for (const char* program : {CHECK_KATTIS, PROBE_KATTIS}) {
            ProcessRun kattis = runProgram(program, {input, answer, "feedback/"},
                                           {.standardInput = output.c_str(), .workingDirectory = dir.path().c_str()});
            EXPECT_EQ(kattis.exitCode, judgeError);
            EXPECT_EQ(kattis.standardError, message);
            EXPECT_EQ(dir.read("feedback/judgemessage.txt"), message);
        }
        for (const char* program : {CHECK_CMS, PROBE_CMS}) {
            ProcessRun cms = runProgram(program, {input, answer, output}, {.workingDirectory = dir.path().c_str()});
            EXPECT_EQ(cms.exitCode, evaluationError);
            EXPECT_EQ(cms.standardOutput, "");
            EXPECT_EQ(cms.standardError, message);
        }
        ProcessRun own = runProgram(CHECK, {input, output, answer}, {.workingDirectory = dir.path().c_str()});
        EXPECT_EQ(own.exitCode, 0);
    }
}

struct CmsRun {
    ProcessRun process;
    std::vector<std::string> files;  // everything in the test's folder afterwards
};

// `program input correct_output contestant_output`, run inside the test's folder.
CmsRun runCms(const std::string& program, const std::string& input, const std::string& answer,
              const std::string& output, ProcessOptions options = {}) {
    TempDir dir;
    dir.write("input", input);
    dir.write("answer", answer);
    dir.write("output", output);
    options.workingDirectory = dir.path().c_str();
    CmsRun run{runProgram(program, {"input", "answer", "output"}, options), {}};
    run.files = listing(dir.path());
    return run;
}

const std::vector<std::string> cmsFiles{"answer", "input", "output"};

struct CmsCase {
    int code;
    std::string comment;  // bytes, as the checker gives them
    std::string output;   // what the probe finds left before it accepts
    int exitCode;
    std::string score;
    std::string message;  // UTF-8: the first line of standard error, the contestant's
    std::string admin;    // the admins' line after it, without its prefix; none when ""
};

// Standard error as CMS reads it: the contestant's line, then the admins'.
std::string cmsError(const std::string& message, const std::string& admin) {
    return admin.empty() ? message : message + "ADMIN_MESSAGE: " + admin + "\n";
}

void expectCms(const char* program, const CmsCase& c) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << ", output \"" << c.output << '"');
    CmsRun run = runCms(program, told(c.code, c.comment), "", c.output);
    EXPECT_EQ(run.process.exitCode, c.exitCode);
    EXPECT_EQ(run.process.standardOutput, c.score);
    EXPECT_EQ(run.process.standardError, cmsError(c.message, c.admin));
    EXPECT_EQ(run.files, cmsFiles);
}

TEST(CmsAdapter, EachVerdictThroughTheProtocol) {
    const std::string beyond = "ОШИБКА Число баллов вне пределов от 0 до наибольшего\n";
    const CmsCase cases[] = {
        {0, "", "", 0, "1.0\n", "translate:success\n", "ok"},
        {0, "", "1", 0, "0.0\n", "translate:wrong\n", "PE Неверный формат вывода Лишняя информация в выходном файле"},
        // The comment may quote the answer: the contestant sees CMS's own message, the
        // admins the verdict and comment, on one line in the characters CMS takes.
        {1, cp866("Слишком мало!"), "", 0, "0.0\n", "translate:wrong\n", "WA Неверный ответ Слишком мало!"},
        {1, "a\r\nb\x07\x14\xFF", "", 0, "0.0\n", "translate:wrong\n", "WA Неверный ответ a  b•\\x14\\xFF"},
        {2, "", "", 0, "0.0\n", "translate:wrong\n", "PE Неверный формат вывода"},
        // Points of a full score of 7, to nine places.
        {6, "", "", 0, "0.0\n", "translate:partial\n", "PC Частично верный ответ"},
        {7, "", "", 0, "0.142857143\n", "translate:partial\n", "PC1 Частично верный ответ"},
        {9, "x", "", 0, "0.428571429\n", "translate:partial\n", "PC3 Частично верный ответ x"},
        {13, "", "", 0, "1.0\n", "translate:partial\n", "PC7 Частично верный ответ"},
        // Evaluation errors: nothing on standard output.
        {14, "", "", evaluationError, "", beyond, ""},
        {-1, "", "", evaluationError, "", beyond, ""},
        {3, "x", "", evaluationError, "", "ОШИБКА Неверный код результата проверки\n", ""},
        {5, "a\r\nb", "", evaluationError, "", "ОШИБКА a  b\n", ""},
    };
    for (const CmsCase& c : cases) expectCms(PROBE_CMS, c);
}

TEST(CmsAdapter, AnOptionShowsTheCommentAndPartialCreditNeedsAMaximum) {
    const CmsCase cases[] = {
        {0, "", "", 0, "1.0\n", "translate:success\n", "ok"},
        {1, cp866("Слишком мало!"), "", 0, "0.0\n", "WA Неверный ответ Слишком мало!\n",
         "WA Неверный ответ Слишком мало!"},
        {1, "", "", 0, "0.0\n", "translate:wrong\n", "WA Неверный ответ"},
        // One line: line ends become blanks, other control bytes their pictures.
        {2, "a\r\nb\x07", "", 0, "0.0\n", "PE Неверный формат вывода a  b•\n", "PE Неверный формат вывода a  b•"},
        {0, "", "1", 0, "0.0\n", "PE Неверный формат вывода Лишняя информация в выходном файле\n",
         "PE Неверный формат вывода Лишняя информация в выходном файле"},
        {6, "", "", evaluationError, "", "ОШИБКА Частичный балл, а наибольшее число баллов не задано\n", ""},
        // CMS refuses U+007F to U+00BF in a message: the bytes shown as ¶ § ° · ¤ and the
        // no-break space are written as \xHH instead.
        {1, "\x14\x15\xF8\xFA\xFD\xFF", "", 0, "0.0\n", "WA Неверный ответ \\x14\\x15\\xF8\\xFA\\xFD\\xFF\n",
         "WA Неверный ответ \\x14\\x15\\xF8\\xFA\\xFD\\xFF"},
        {5, "  x  ", "", evaluationError, "", "ОШИБКА   x  \n", ""},
    };
    for (const CmsCase& c : cases) expectCms(TOLD_CMS, c);
}

// Whatever bytes a contestant's output puts into a comment, the line CMS reads holds no
// character it refuses (U+007F to U+00BF) and no control character but its line end.
TEST(CmsAdapter, AShownCommentHoldsOnlyWhatCmsAccepts) {
    std::string every;
    for (int b = 0; b < 256; ++b)
        if (b != 26) every += static_cast<char>(b);  // 26 would end the probe's file
    CmsRun run = runCms(TOLD_CMS, told(1, every), "", "");
    EXPECT_EQ(run.process.exitCode, 0);
    EXPECT_EQ(run.process.standardOutput, "0.0\n");
    // Two lines, the contestant's and the admins', each whole.
    const std::string& error = run.process.standardError;
    std::size_t firstEnd = error.find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    EXPECT_EQ(error.substr(firstEnd + 1), "ADMIN_MESSAGE: " + error.substr(0, firstEnd + 1));
    const std::string message = error.substr(0, firstEnd + 1);
    for (std::size_t i = 0; i + 1 < message.size();) {
        auto lead = static_cast<unsigned char>(message[i]);
        std::size_t units = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = units == 1 ? lead : lead & (0x7F >> units);
        for (std::size_t k = 1; k < units; ++k) c = c << 6 | (static_cast<unsigned char>(message[i + k]) & 0x3F);
        SCOPED_TRACE(testing::Message() << "character U+" << std::hex << static_cast<unsigned>(c) << " at " << std::dec << i);
        EXPECT_GE(c, 0x20u);
        EXPECT_TRUE(c < 0x7F || c > 0xBF);
        i += units;
    }
}

TEST(CmsAdapter, TheAnswerCheckersVerdictsOnTheSamples) {
    struct Case {
        const char* sample;
        std::string score;
        std::string message;
    } cases[] = {
        {"accepted", "1.0\n", cmsError("translate:success\n", "ok")},
        {"wrong-count", "0.0\n", cmsError("translate:wrong\n", "WA Неверный ответ Слишком мало!")},
        {"wrong-first-line", "0.0\n", cmsError("translate:wrong\n", "WA Неверный ответ \"NO\" вместо \"YES\"")},
        {"extra-output", "0.0\n",
         cmsError("translate:wrong\n", "PE Неверный формат вывода Лишняя информация в выходном файле")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        std::string folder = std::string(EXAMPLES_DIR) + "/" + c.sample + "/";
        CmsRun run = runCms(CHECK_CMS, fileBytes(folder + "input.txt"), fileBytes(folder + "answer.txt"),
                            fileBytes(folder + "output.txt"));
        EXPECT_EQ(run.process.exitCode, 0);
        EXPECT_EQ(run.process.standardOutput, c.score);
        EXPECT_EQ(run.process.standardError, c.message);
        EXPECT_EQ(run.files, cmsFiles);
    }
    // A contestant's output that is missing scores nothing.
    TempDir dir;
    ProcessRun missing = runProgram(CHECK_CMS, {dir.write("input", ""), dir.write("answer", "NO\n"), dir.path("output")});
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_EQ(missing.standardOutput, "0.0\n");
    EXPECT_EQ(missing.standardError,
              cmsError("translate:wrong\n", "PE Неверный формат вывода Отсутствует файл " + dir.path("output")));
}

TEST(CmsAdapter, AWrongCommandLineOrALostScoreIsAnEvaluationError) {
    const std::string usage = "ОШИБКА Вызов: checker <входной файл> <файл ответа> <выходной файл>\n";
    TempDir dir;
    std::string input = dir.write("input", told(0, "")), answer = dir.write("answer", ""),
                output = dir.write("output", "");
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {input}, {input, answer}, {input, answer, output, "more"}}) {
        SCOPED_TRACE(testing::Message() << arguments.size() << " arguments");
        ProcessRun run = runProgram(PROBE_CMS, arguments);
        EXPECT_EQ(run.exitCode, evaluationError);
        EXPECT_EQ(run.standardOutput, "");
        EXPECT_EQ(run.standardError, usage);
    }
    // A score that cannot be written is no score of 1.0.
    ProcessRun closed = runProgram(PROBE_CMS, {input, answer, output}, {.closedStandardOutput = true});
    EXPECT_EQ(closed.exitCode, evaluationError);
}

// A sandbox holds the program and nothing else: no shell, no PATH, no loader.
TEST(Adapters, RunAloneInAnEmptyFolderWithNoEnvironment) {
    TempDir box, files;
    fs::copy_file(CHECK_KATTIS, box.path("check-kattis"));
    fs::copy_file(CHECK_CMS, box.path("check-cms"));
    std::string input = files.write("input", ""), answer = files.write("answer", "YES\n7\n"),
                output = files.write("output", "YES\n7\n");
    fs::create_directory(files.path("feedback"));

    ProcessRun kattis = runProgram(box.path("check-kattis"), {input, answer, files.path("feedback") + "/"},
                                   {.standardInput = output.c_str(), .workingDirectory = box.path().c_str(),
                                    .emptyEnvironment = true});
    EXPECT_EQ(kattis.exitCode, accepted);
    EXPECT_EQ(files.read("feedback/judgemessage.txt"), "ok\n");

    ProcessRun cms = runProgram(box.path("check-cms"), {input, answer, output},
                                {.workingDirectory = box.path().c_str(), .emptyEnvironment = true});
    EXPECT_EQ(cms.exitCode, 0);
    EXPECT_EQ(cms.standardOutput, "1.0\n");
    EXPECT_EQ(listing(box.path()), (std::vector<std::string>{"check-cms", "check-kattis"}));
}

// Inside a root of its own there is not even a /dev: CMS still judges, and the Kattis
// validator, which reads the output through /dev/stdin, refuses rather than rejects.
TEST(Adapters, RunInARootThatHoldsNothingElse) {
    if (!ADAPTERS_STATIC) GTEST_SKIP() << "a sanitized build links the adapters dynamically";
    if (::geteuid() != 0) GTEST_SKIP() << "chroot needs root";
    TempDir box;
    fs::copy_file(CHECK_KATTIS, box.path("check-kattis"));
    fs::copy_file(CHECK_CMS, box.path("check-cms"));
    box.write("input", "");
    box.write("answer", "YES\n7\n");
    std::string output = box.write("output", "YES\n7\n");
    fs::create_directory(box.path("feedback"));

    ProcessRun cms = runProgram("/check-cms", {"input", "answer", "output"},
                                {.emptyEnvironment = true, .rootDirectory = box.path().c_str()});
    EXPECT_EQ(cms.exitCode, 0);
    EXPECT_EQ(cms.standardOutput, "1.0\n");
    EXPECT_EQ(cms.standardError, cmsError("translate:success\n", "ok"));

    ProcessRun kattis = runProgram("/check-kattis", {"input", "answer", "feedback/"},
                                   {.standardInput = output.c_str(), .emptyEnvironment = true,
                                    .rootDirectory = box.path().c_str()});
    EXPECT_EQ(kattis.exitCode, judgeError);
    EXPECT_EQ(listing(box.path()), (std::vector<std::string>{"answer", "check-cms", "check-kattis", "feedback",
                                                             "feedback/judgemessage.txt", "input", "output"}));
}

}  // namespace
