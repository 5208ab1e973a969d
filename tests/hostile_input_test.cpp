// The real program against what a broken or malicious solution, a faulty jury file or an
// odd judging system hands it: huge and endless outputs, NUL and 26 bytes, lines and
// tokens at their limits and far past them, names past the system's own limits, special
// files, directories and a closed standard error. Every run must end with a verdict.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/process.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const std::string tooLong = cp866("PE Неверный формат вывода Слишком длинная строка во входном файле \r\n");
const std::string extra = cp866("PE Неверный формат вывода Лишняя информация в выходном файле \r\n");
const std::string noCount = cp866("PE Неверный формат вывода Неожиданный конец файла, ожидалось целое число \r\n");

std::string wrongLine(const std::string& output, const std::string& answer) {
    return cp866("WA Неверный ответ \"") + output + cp866("\" вместо \"") + answer + "\" \r\n";
}

// Writes a solution's output into the pipe that is the checker's standard input, and
// stops when the checker closes its end (a write then fails with EPIPE).
using Feeder = std::function<void(int fd)>;

struct Setting {
    Feeder feed = nullptr;        // standard input a pipe fed by this, when set
    std::string inputFile = "";   // else standard input this file, when set; else /dev/null
    bool closeError = false;      // standard error closed instead of a pipe
};

// Runs the checker over `arguments` as `setting` says.
ProcessRun runWith(const std::vector<std::string>& arguments, const Setting& setting) {
    int in[2], err[2];
    EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
    testing_support::ArgumentVector argv(CHECK_PROGRAM, arguments);
    pid_t child = ::fork();
    if (child == 0) {
        int input = setting.feed ? in[0] : ::open(setting.inputFile.empty() ? "/dev/null" : setting.inputFile.c_str(), O_RDONLY);
        ::dup2(input, 0);
        ::dup2(::open("/dev/null", O_WRONLY), 1);
        if (setting.closeError)
            ::close(2);
        else
            ::dup2(err[1], 2);
        ::execv(CHECK_PROGRAM, argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(err[1]);
    auto previous = ::signal(SIGPIPE, SIG_IGN);
    if (setting.feed) setting.feed(in[1]);
    ::close(in[1]);
    ::signal(SIGPIPE, previous);
    ProcessRun run{};
    char buffer[4096];
    for (ssize_t got; (got = ::read(err[0], buffer, sizeof buffer)) > 0;)
        run.standardError.append(buffer, static_cast<std::size_t>(got));
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The console of a verdict: its text, then the comment line cut to 255 bytes.
std::string console(const std::string& verdict, const std::string& comment) {
    return verdict + (" " + comment + " \r\n").substr(0, 255);
}

// Writes `bytes`, then `count` MiB of `filler`, while the reader takes them.
Feeder feeding(const std::string& bytes, char filler = ' ', std::size_t count = 0) {
    return [=](int fd) {
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return;
        const std::string block(1 << 20, filler);
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t done = 0; done < block.size();) {
                ssize_t put = ::write(fd, block.data() + done, block.size() - done);
                if (put <= 0) return;
                done += static_cast<std::size_t>(put);
            }
    };
}

// 2 GiB with no line end, one byte past what a 32-bit length holds. A first line of NUL
// bytes ends the run at its 256th byte, however large the file; the file is sparse, so
// it takes no room on disk. Blanks after the count must be read to the last byte; they
// come through a pipe, so they take none either, and the checker reads 2 GiB and accepts.
TEST(HostileInput, TwoGibibytesWithNoLineEnd) {
    TempDir dir;
    const std::string out = dir.write("out", ""), ans = dir.write("ans", "YES\n5\n");
    if (::truncate(out.c_str(), std::int64_t{2} << 30) != 0) GTEST_SKIP() << "no sparse file of 2 GiB here";
    ProcessRun sparse = runProgram(CHECK_PROGRAM, {dir.path("in"), out, ans});
    EXPECT_EQ(sparse.exitCode, 2);
    EXPECT_EQ(sparse.standardError, tooLong);

    ProcessRun blanks = runWith({dir.path("in"), "/dev/stdin", ans}, {.feed = feeding("YES\n5", ' ', 2048)});
    EXPECT_EQ(blanks.exitCode, 0);
    EXPECT_EQ(blanks.standardError, "ok  \r\n");
}

// Endless outputs. /dev/zero is a first line of NUL bytes without end: a presentation
// error at its 256th byte. /dev/urandom gives a line end, a 26 (which ends the stream) or
// a 256th byte within the first 256 bytes, so its first line is read whole or refused:
// a wrong answer quoting it (it is YES about once in 2^32 runs), or, about once in
// twenty runs, that presentation error. Neither reads on.
TEST(HostileInput, EndlessOutputsEndWithAVerdict) {
    TempDir dir;
    const std::string ans = dir.write("ans", "YES\n5\n");
    ProcessRun zero = runProgram(CHECK_PROGRAM, {dir.path("in"), "/dev/zero", ans});
    EXPECT_EQ(zero.exitCode, 2);
    EXPECT_EQ(zero.standardError, tooLong);

    for (int k = 0; k < 20; ++k) {
        ProcessRun random = runProgram(CHECK_PROGRAM, {dir.path("in"), "/dev/urandom", ans});
        ASSERT_TRUE(random.exitCode == 1 || random.exitCode == 2) << random.exitCode;
        if (random.exitCode == 2) {
            EXPECT_EQ(random.standardError, tooLong);
        } else {
            const std::string head = cp866("WA Неверный ответ \"");
            EXPECT_EQ(random.standardError.substr(0, head.size()), head);
        }
    }
}

struct Case {
    const char* name;
    std::string output;
    std::string answer;
    int exitCode;
    std::string console;  // "<answer>" stands for the answer file's name
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string ans = dir.write("ans", c.answer);
        ProcessRun run = runProgram(CHECK_PROGRAM, {dir.path("in"), dir.write("out", c.output), ans});
        std::string console = c.console;
        if (std::size_t at = console.find("<answer>"); at != std::string::npos) console.replace(at, 8, ans);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.standardError, console);
        EXPECT_EQ(run.standardOutput, "");
    }
}

TEST(HostileInput, NulBytes) {
    const std::string nuls(10, '\0');
    runCases({
        {"a first line of NUL bytes is quoted whole", nuls, "YES\n5\n", 1, wrongLine(nuls, "YES")},
        {"equal first lines of NUL bytes", nuls + "\n", nuls + "\n", 0, "ok  \r\n"},
        {"a thousand NUL bytes are too long a line", std::string(1000, '\0'), "YES\n5\n", 2, tooLong},
        {"a NUL byte is no count", std::string("YES\n\0", 5), "YES\n5\n", 2,
         cp866("PE Неверный формат вывода Вместо \"") + std::string(1, '\0') + cp866("\" ожидалось целое число \r\n")},
        {"a NUL byte after the count is more output", std::string("YES\n5\n\0", 7), "YES\n5\n", 2, extra},
    });
}

// A byte 26 ends the file it stands in, wherever it stands; nothing behind it is read.
TEST(HostileInput, Byte26EndsTheFileWhereverItStands) {
    runCases({
        {"first byte of the output", "\x1aYES\n5\n", "YES\n5\n", 1, wrongLine("", "YES")},
        {"inside the first line", "YE\x1aS\n5\n", "YES\n5\n", 1, wrongLine("YE", "YES")},
        {"between CR and LF", "YES\r\x1a\n5\n", "YES\n5\n", 2, noCount},
        {"before the count", "YES\n\x1a" "5\n", "YES\n5\n", 2, noCount},
        {"inside the count", "YES\n5\x1a" "7\n", "YES\n5\n", 0, "ok  \r\n"},
        {"right after the count", "YES\n5\x1ajunk", "YES\n5\n", 0, "ok  \r\n"},
        {"in the blanks after the count", "YES\n5 \r\n\x1ajunk", "YES\n5\n", 0, "ok  \r\n"},
        {"after a line other than YES", "NO\x1a\nmore", "NO\n", 0, "ok  \r\n"},
        {"first byte of the answer", "", "\x1aYES\n5\n", 0, "ok  \r\n"},
        {"inside the answer's count", "YES\n5\n", "YES\n5\x1a" "0\n", 0, "ok  \r\n"},
        {"before the answer's count", "YES\n5\n", "YES\n\x1a" "5\n", 5,
         cp866("ОШИБКА Неожиданный конец файла, ожидалось целое число (<answer>) \r\n")},
    });
}

// 255 bytes are the most a line or a token holds.
TEST(HostileInput, LinesAndTokensAtTheLimitAndPastIt) {
    const auto line = [](std::size_t n) { return std::string(n, 'a'); };
    const auto count = [](std::size_t n) { return std::string(n - 1, '0') + "5"; };
    const std::string answerTooLong = cp866("ОШИБКА Слишком длинная строка во входном файле (<answer>) \r\n");
    runCases({
        {"first line of 254 bytes", line(254) + "\n", line(254) + "\n", 0, "ok  \r\n"},
        {"first line of 255 bytes", line(255), line(255) + "\r\n", 0, "ok  \r\n"},
        {"first line of 256 bytes", line(256) + "\n", line(255) + "\n", 2, tooLong},
        {"first line of 100,000 bytes", line(100000) + "\n", "YES\n5\n", 2, tooLong},
        {"answer line of 256 bytes", "a\n", line(256) + "\n", 5, answerTooLong},
        {"count of 254 bytes", "YES\n" + count(254) + "\n", "YES\n5\n", 0, "ok  \r\n"},
        {"count of 255 bytes, the file's last", "YES\n" + count(255), "YES\n5\n", 0, "ok  \r\n"},
        {"count of 256 bytes", "YES\n" + count(256) + "\n", "YES\n5\n", 2, tooLong},
        {"count of 100,000 bytes", "YES\n" + count(100000), "YES\n5\n", 2, tooLong},
        {"answer count of 256 bytes", "YES\n5\n", "YES\n" + count(256) + "\n", 5, answerTooLong},
        // The checker reads 256 KiB at a time: these counts begin 3 bytes before the first block ends.
        {"a count across the first block's end", "YES\n" + std::string((256 << 10) - 7, ' ') + "12345\n", "YES\n12345\n",
         0, "ok  \r\n"},
        {"a count of 255 bytes across it", "YES\n" + std::string((256 << 10) - 7, '\n') + count(255), "YES\n5\n", 0,
         "ok  \r\n"},
        {"a count of 256 bytes across it", "YES\n" + std::string((256 << 10) - 7, '\t') + count(256), "YES\n5\n", 2,
         tooLong},
        {"100,000 blanks after the count", "YES\n5" + std::string(100000, ' '), "YES\n5\n", 0, "ok  \r\n"},
        {"a token of 100,000 bytes after the count", "YES\n5 " + line(100000), "YES\n5\n", 2, extra},
    });
}

// Linux takes names of up to 4,095 bytes. A longer one reaches it whole and is refused:
// the output file counts as missing (its name cut to the message's 255 bytes), the
// answer as empty, and a result file cannot be created. Only texts cut the name.
TEST(HostileInput, NamesPastTheSystemsLimit) {
    TempDir dir;
    dir.write("out", "YES\n5\n");
    dir.write("ans", "YES\n5\n");
    std::string through = dir.path();
    while (through.size() <= 4096) through += "/.";
    const std::string out = through + "/out", ans = through + "/ans", res = through + "/res";

    ProcessRun missing = runProgram(CHECK_PROGRAM, {dir.path("in"), out, dir.path("ans")});
    EXPECT_EQ(missing.exitCode, 2);
    const std::string message = (cp866("Отсутствует файл ") + out).substr(0, 255);
    EXPECT_EQ(missing.standardError, console(cp866("PE Неверный формат вывода"), message));

    ProcessRun empty = runProgram(CHECK_PROGRAM, {dir.path("in"), dir.path("out"), ans});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.standardError, wrongLine("YES", ""));

    ProcessRun noResult = runProgram(CHECK_PROGRAM, {dir.path("in"), dir.path("out"), dir.path("ans"), res});
    EXPECT_EQ(noResult.exitCode, 5);
    const std::string failure = (cp866("Невозможно создать файл с результатом проверки ") + res).substr(0, 255);
    EXPECT_EQ(noResult.standardError, console(cp866("ОШИБКА"), failure));
    EXPECT_FALSE(fs::exists(dir.path("res")));
}

// Standard input, a named pipe and a regular file behind /dev/stdin serve as the output.
TEST(HostileInput, StandardInputAndPipesAsTheOutput) {
    TempDir dir;
    const std::string ans = dir.write("ans", "YES\n5\n");
    ProcessRun piped = runWith({dir.path("in"), "/dev/stdin", ans}, {.feed = feeding("YES\n5\n")});
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.standardError, "ok  \r\n");

    ProcessRun morePiped = runWith({dir.path("in"), "/dev/stdin", ans}, {.feed = feeding("YES\n5\n6", ' ', 64)});
    EXPECT_EQ(morePiped.exitCode, 2);
    EXPECT_EQ(morePiped.standardError, extra);

    ProcessRun fromFile = runWith({dir.path("in"), "/dev/stdin", ans}, {.inputFile = dir.write("out", "YES\n6\n")});
    EXPECT_EQ(fromFile.exitCode, 1);
    EXPECT_EQ(fromFile.standardError, cp866("WA Неверный ответ Слишком много! \r\n"));

    const std::string fifo = dir.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    pid_t writer = ::fork();
    if (writer == 0) {
        ::alarm(10);  // the open waits for a reader; should the checker never come, the test goes on
        feeding("YES\n4\n")(::open(fifo.c_str(), O_WRONLY));
        ::_exit(0);
    }
    ProcessRun named = runProgram(CHECK_PROGRAM, {dir.path("in"), fifo, ans});
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_EQ(named.standardError, cp866("WA Неверный ответ Слишком мало! \r\n"));
}

// A directory reads as a missing file, whichever file it stands for.
TEST(HostileInput, ADirectoryAsEachFile) {
    TempDir dir;
    const std::string folder = dir.path("folder");
    fs::create_directory(folder);
    const std::string out = dir.write("out", "YES\n5\n"), ans = dir.write("ans", "YES\n5\n");
    struct DirCase {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        std::string console;
    } cases[] = {
        {"input", {folder, out, ans}, 0, "ok  \r\n"},
        {"output", {dir.path("in"), folder, ans}, 2, cp866("PE Неверный формат вывода Отсутствует файл ") + folder + " \r\n"},
        {"answer", {dir.path("in"), out, folder}, 1, wrongLine("YES", "")},
        {"result", {dir.path("in"), out, ans, folder}, 5,
         cp866("ОШИБКА Невозможно создать файл с результатом проверки ") + folder + " \r\n"},
    };
    for (const DirCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessRun run = runProgram(CHECK_PROGRAM, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.standardError, c.console);
    }
    EXPECT_TRUE(fs::is_directory(folder));
}

// Linux passes an empty argument as it stands; an empty fourth one names no result file.
TEST(HostileInput, AnEmptyResultFileNameNamesNone) {
    TempDir dir;
    ProcessRun run = runProgram(CHECK_PROGRAM, {dir.path("in"), dir.write("out", "NO\n"), dir.write("ans", "YES\n"), ""});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError, wrongLine("NO", "YES"));
}

// With standard error closed the first file opened would get descriptor 2; it is moved
// above it, so no console text lands in a file, and the exit code still tells the verdict.
TEST(HostileInput, StandardErrorClosed) {
    TempDir dir;
    const std::string in = dir.write("in", "input\n"), out = dir.write("out", "NO\n"), ans = dir.write("ans", "YES\n5\n");
    ProcessRun onConsole = runWith({in, out, ans}, {.closeError = true});
    EXPECT_EQ(onConsole.exitCode, 1);
    ProcessRun failure = runWith({in, dir.write("count", "YES\n5\n"), dir.write("bad", "YES\n")}, {.closeError = true});
    EXPECT_EQ(failure.exitCode, 5);
    ProcessRun inFile = runWith({in, out, ans, dir.path("res")}, {.closeError = true});
    EXPECT_EQ(inFile.exitCode, 0);
    EXPECT_EQ(dir.read("res"), resultLines("1", cp866("WA Неверный ответ"), cp866("\"NO\" вместо \"YES\"")));
    EXPECT_EQ(dir.read("in"), "input\n");
    EXPECT_EQ(dir.read("out"), "NO\n");
    EXPECT_EQ(dir.read("ans"), "YES\n5\n");
}

}  // namespace
