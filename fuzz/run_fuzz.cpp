// A whole run of the answer checker over fuzzed output and answer files, with three or
// four arguments, a read or size fault in a fuzzed file at a fuzzed byte, and a fuzzed
// fault in writing the result file. Every run must end exactly as the rules say, worked
// out byte by byte by the reference (fuzz/reference.h): the exit code, the console and
// the result file, byte for byte.
//
// Input: a byte of settings (a read size among them), the fault's byte (16 bits), the
// output's length (16 bits), the output's bytes, then the answer's.
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/compare.h"
#include "checker/text.h"
#include "fuzz/properties.h"
#include "fuzz/reference.h"
#include "tests/support/in_process.h"

namespace {

constexpr checker::Cp866 wrongAnswerText{"WA Неверный ответ"};
constexpr checker::Cp866 presentationText{"PE Неверный формат вывода"};
constexpr checker::Cp866 failureText{"ОШИБКА"};

// True when `file` is three lines, each ended by CR LF and nowhere else holding CR or LF:
// the final code in decimal, the verdict text belonging to it, then the comment.
bool wellFormedResult(std::string_view file) {
    const std::string_view labels[3] = {".Result Number = ", ".Result Description = ", ".Check Comments = "};
    std::string_view values[3];
    for (int k = 0; k < 3; ++k) {
        if (file.substr(0, labels[k].size()) != labels[k]) return false;
        file.remove_prefix(labels[k].size());
        std::size_t end = file.find_first_of("\r\n");
        if (end == std::string_view::npos || file.substr(end, 2) != "\r\n") return false;
        values[k] = file.substr(0, end);
        file.remove_prefix(end + 2);
    }
    if (!file.empty()) return false;
    if (values[0] == "0") return values[1] == "ok";
    if (values[0] == "1") return values[1] == std::string_view(wrongAnswerText);
    if (values[0] == "2") return values[1] == std::string_view(presentationText);
    return false;
}

bool blank(char c) { return c == 9 || c == 10 || c == 13 || c == 32; }

// What an accepted output must be, in its own words: the first line, its line end, and
// after a first line YES blanks and one token; then nothing but blanks up to the end,
// which is the first byte 26 or the end of the file.
bool acceptable(std::string_view out) {
    out = out.substr(0, out.find('\x1a'));
    std::size_t lineEnd = std::min(out.find_first_of("\r\n"), out.size());
    bool yes = out.substr(0, lineEnd) == "YES";
    out.remove_prefix(lineEnd);
    if (!out.empty() && out[0] == '\r') out.remove_prefix(1);
    if (!out.empty() && out[0] == '\n') out.remove_prefix(1);
    if (yes) {
        while (!out.empty() && blank(out[0])) out.remove_prefix(1);
        if (out.empty()) return false;
        while (!out.empty() && !blank(out[0])) out.remove_prefix(1);
    }
    for (char c : out)
        if (!blank(c)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in{data, size};
    std::uint8_t settings = in.take();
    bool resultFile = settings & 1;
    int faultyFile = settings >> 1 & 3;           // 0 none, then the input, output or answer file
    bool sizeFault = (settings & 8) != 0;         // instead of a read fault
    int writeFault = settings >> 4 & 3;           // 0 none, then create, write, close
    // Besides the sizes every test uses, reads that end a block inside a long token or
    // run of blanks: the integer fast path then falls back to the token path.
    constexpr std::size_t readSizes[4] = {0, 37, 64, 300};
    std::size_t readSize = readSizes[settings >> 6];
    std::size_t faultAt = in.take16();
    std::size_t outputLength = in.take16();
    const std::string output(in.rest(outputLength));
    const std::string answer(in.rest(in.size));

    const std::string names[3] = {"test.in", "test.out", "test.ans"};
    std::vector<std::string> arguments{"check", names[0], names[1], names[2]};
    if (resultFile) arguments.push_back("test.res");

    // The outcome the rules give.
    const reference::Outcome expected = [&] {
        using namespace reference;
        File files[3] = {{""}, {output}, {answer}};
        for (int k = 0; k < 3; ++k) {
            if (faultyFile == k + 1 && sizeFault) files[k].sizeFault = true;
            if (faultyFile == k + 1 && !sizeFault) files[k].faultAt = faultAt;
        }
        Stream inputStream, out, ans;
        Stream* opened = nullptr;
        try {
            inputStream = open(files[0], names[0], input);
            out = open(files[1], names[1], reference::output);
            opened = &out;
            ans = open(files[2], names[2], reference::answer);
            compareAnswers(out, ans);
        } catch (const Quit& q) {
            return settle(q.code, q.comment, opened, resultFile ? "test.res" : "", static_cast<WriteFault>(writeFault));
        }
    }();

    testing_support::InProcessRun first{};
    std::vector<std::vector<std::size_t>> schedules;
    for (const fake::ReadSizes& reads : fake::readSchedules()) schedules.push_back(reads.sizes);
    if (readSize != 0) schedules.push_back({readSize});
    for (std::size_t turn = 0; turn < schedules.size(); ++turn) {
        fake::reset(arguments);
        const std::string contents[3] = {"", output, answer};
        for (int k = 0; k < 3; ++k) {
            fake::FakeFile file{contents[k]};
            if (faultyFile == k + 1 && sizeFault) file.sizeFault = true;
            if (faultyFile == k + 1 && !sizeFault) file.faultAt = faultAt;
            fake::addFile(names[k], file);
        }
        if (writeFault != 0) fake::failWritesTo("test.res", static_cast<fake::WriteFault>(writeFault - 1));
        fake::setReadSizes(schedules[turn]);
        testing_support::InProcessRun run =
            testing_support::runInProcess([] { checker::runChecker(0, nullptr, checker::compareAnswers); });

        // Every run ends with one of the answer checker's exit codes.
        int code = run.exitCode;
        if (code != 0 && code != 1 && code != 2 && code != 5) __builtin_trap();
        // A checker failure says so on the console; with a result file nothing else does.
        bool failed = code == 5;
        if (failed && run.console.rfind("{12}" + std::string(failureText) + "{tone}{7} ", 0) != 0) __builtin_trap();
        if (resultFile && !failed && (code != 0 || !run.console.empty())) __builtin_trap();
        // A result file is written exactly when a verdict goes there, in its three lines;
        // the fake leaves a file from a failed write, which must have ended as a failure.
        auto written = run.written.find("test.res");
        bool wrote = written != run.written.end();
        if (!resultFile && !run.written.empty()) __builtin_trap();
        if (resultFile && !failed && (!wrote || !wellFormedResult(written->second))) __builtin_trap();
        if (resultFile && failed && wrote && writeFault == 0) __builtin_trap();
        // Accepted means that nothing but blanks followed what was compared.
        bool accepted = resultFile ? !failed && written->second.rfind(".Result Number = 0\r\n", 0) == 0 : code == 0;
        if (accepted && !acceptable(output)) __builtin_trap();
        // The console cannot act on a terminal, whatever the contestant wrote.
        if (!fuzzing::harmlessOnTerminal(run.terminal)) __builtin_trap();
        // The run ends as the rules say.
        if (code != expected.exitCode || run.console != expected.console || run.written != expected.written)
            __builtin_trap();
        // Every schedule of read sizes gives the same verdict and the same bytes.
        if (turn == 0) first = run;
        if (run.exitCode != first.exitCode || run.console != first.console || run.written != first.written) __builtin_trap();
    }
    return 0;
}
