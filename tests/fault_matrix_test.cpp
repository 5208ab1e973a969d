// Every fault the platform can report, met by a whole run of the answer checker: each
// file's read failing at its first byte and in its middle (the output's also during the
// end-of-output test, which enters quit a second time), each file's length not to be had,
// and the result file failing to be created, written or closed. For each: the console,
// the exit code, and what is left of a result file that held "old" before the run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/compare.h"
#include "checker/startup.h"
#include "tests/support/in_process.h"
#include "tests/support/process.h"

namespace {

using testing_support::cp866;
using testing_support::resultLines;

// The files of every case: the output equals the answer, and four blanks follow it.
const std::string input = "input", output = "YES\n7\n    ", answer = "YES\n7\n";
constexpr std::size_t endOfOutputTest = 8;  // inside the blanks after the compared "7\n"

TEST(FaultMatrix, EachFaultEndsWithItsVerdictAndLeavesTheResultFileAsShown) {
    const std::string failure = "{12}" + cp866("ОШИБКА") + "{tone}{7} ";
    const std::string readFault = cp866("Ошибка чтения файла");
    const std::string sizeFault = cp866("Ошибка открытия файла ");
    const std::string cannotWrite = failure + cp866("Невозможно создать файл с результатом проверки ") + "res \r\n";
    const std::string accepted = resultLines("0", "ok", "");
    const std::string ok = "{10}ok{7}  \r\n";
    enum File { none = -1, in, out, ans };
    struct Outcome {
        int exitCode;
        std::string console;
    };
    struct Case {
        const char* fault;
        File file;        // the file whose read or length fails
        std::size_t at;   // the byte whose read fails; fake::NoFault: the length fails
        std::optional<fake::WriteFault> write;
        Outcome onConsole;
        Outcome withResultFile;
        std::string left;  // the result file after the run with one
    } cases[] = {
        {"input read, first byte", in, 0, {}, {5, failure + readFault + " (in) \r\n"}, {5, failure + readFault + " (in) \r\n"}, "old"},
        // Start-up reads the input's first byte only; the answer checker never reads on.
        {"input read, middle", in, 2, {}, {0, ok}, {0, ""}, accepted},
        {"input length", in, fake::NoFault, {}, {5, failure + sizeFault + "in \r\n"}, {5, failure + sizeFault + "in \r\n"}, "old"},
        {"output read, first byte", out, 0, {}, {5, failure + readFault + " \r\n"}, {5, failure + readFault + " \r\n"}, "old"},
        {"output read, middle", out, 2, {}, {5, failure + readFault + " \r\n"}, {5, failure + readFault + " \r\n"}, "old"},
        {"output read, end-of-output test", out, endOfOutputTest, {}, {5, failure + readFault + " \r\n"},
         {5, failure + readFault + " \r\n"}, "old"},
        {"output length", out, fake::NoFault, {}, {5, failure + sizeFault + "out \r\n"}, {5, failure + sizeFault + "out \r\n"}, "old"},
        {"answer read, first byte", ans, 0, {}, {5, failure + readFault + " (ans) \r\n"}, {5, failure + readFault + " (ans) \r\n"}, "old"},
        {"answer read, middle", ans, 2, {}, {5, failure + readFault + " (ans) \r\n"}, {5, failure + readFault + " (ans) \r\n"}, "old"},
        {"answer length", ans, fake::NoFault, {}, {5, failure + sizeFault + "ans \r\n"}, {5, failure + sizeFault + "ans \r\n"}, "old"},
        // On the console no result file is written, so its faults cannot arise.
        {"result file not created", none, 0, fake::WriteFault::create, {0, ok}, {5, cannotWrite}, "old"},
        {"result file write", none, 0, fake::WriteFault::write, {0, ok}, {5, cannotWrite}, accepted.substr(0, accepted.size() / 2)},
        {"result file close", none, 0, fake::WriteFault::close, {0, ok}, {5, cannotWrite}, accepted},
    };
    for (const Case& c : cases) {
        for (bool resultFile : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.fault << (resultFile ? ", result file" : ", console"));
            std::vector<std::string> arguments{"check", "in", "out", "ans"};
            if (resultFile) arguments.push_back("res");
            fake::reset(arguments);
            const std::string bytes[3] = {input, output, answer};
            const char* names[3] = {"in", "out", "ans"};
            for (int k = in; k <= ans; ++k) {
                fake::FakeFile file{bytes[k]};
                if (k == c.file) (c.at == fake::NoFault ? file.sizeFault : file.readFault) = true;
                if (k == c.file) file.faultAt = c.at;
                fake::addFile(names[k], file);
            }
            fake::leaveOnDisk("res", "old");
            if (c.write) fake::failWritesTo("res", *c.write);
            testing_support::InProcessRun run =
                testing_support::runInProcess([] { checker::runChecker(0, nullptr, checker::compareAnswers); });
            const Outcome& expected = resultFile ? c.withResultFile : c.onConsole;
            EXPECT_EQ(run.exitCode, expected.exitCode);
            EXPECT_EQ(run.console, expected.console);
            EXPECT_EQ(run.written.at("res"), resultFile ? c.left : "old");
        }
    }
}

}  // namespace
