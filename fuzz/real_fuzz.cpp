// readReal over a fuzzed file, the output's or the answer's, read by a fuzzed schedule of
// read sizes, called until the run ends: the values read and the verdict must be the
// model's, worked out from the file whole. The model skips the four blanks, takes the
// token up to the next one however long it is, and reads it with the C library's sscanf:
// a number when %lf reads all of it to a finite value.
//
// Input: a byte of settings (the schedule of read sizes; which file), then the file's bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "checker/real.h"
#include "checker/startup.h"
#include "fuzz/properties.h"
#include "fuzz/reference.h"
#include "tests/support/in_process.h"

namespace {

constexpr checker::Cp866 noReal{"Неожиданный конец файла, ожидалось вещественное число"};
constexpr checker::Cp866 realExpected{"\" ожидалось вещественное число"};

// The values the routine read before the run ended, and which stream it reads.
std::vector<double> values;
bool readsAnswer = false;

[[noreturn]] void readAll() {
    checker::CheckedStream& s = readsAnswer ? checker::answerStream : checker::outputStream;
    for (;;) values.push_back(checker::readReal(s));
}

// A token as the C library's %lf reads it whole, finite; none holds a NUL, and none starts
// with the whitespace that %lf would skip (a vertical tab or a form feed, which are no
// blanks).
bool number(std::string_view token, double& value) {
    if (token.empty() || token.find('\0') != std::string_view::npos) return false;
    if (token[0] == '\v' || token[0] == '\f') return false;
    std::string text(token);
    int used = -1;
    if (std::sscanf(text.c_str(), "%lf%n", &value, &used) != 1 || used != static_cast<int>(text.size())) return false;
    return std::isfinite(value);
}

// The model of one readReal: blanks skipped, the end a presentation error, the token read
// whole, one that is no number quoted by its first bytes.
double readModel(reference::Stream& s) {
    s.skip(reference::isBlank);
    if (s.atEnd()) s.error(2, noReal);
    std::string token;
    while (!s.atEnd() && !reference::isBlank(s.look())) token += static_cast<char>(s.advance());
    double value;
    if (!number(token, value))
        s.error(2, reference::join(reference::join(std::string(reference::insteadOf), token.substr(0, reference::MaxText)),
                                   realExpected));
    return value;
}

bool sameValues(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in{data, size};
    std::uint8_t settings = in.take();
    const std::vector<std::size_t>& readSizes = fake::readSchedules()[settings % 8].sizes;
    readsAnswer = (settings & 8) != 0;
    std::string file(in.rest(in.size));

    fake::reset({"check", "in", "out", "ans", "res"});
    fake::addFile(readsAnswer ? "ans" : "out", {file});
    fake::addFile(readsAnswer ? "out" : "ans", {""});
    fake::setReadSizes(readSizes);
    values.clear();
    testing_support::InProcessRun run = testing_support::runInProcess([] { checker::runChecker(0, nullptr, readAll); });

    reference::Stream s = reference::open({file}, readsAnswer ? "ans" : "out",
                                          readsAnswer ? reference::answer : reference::output);
    std::vector<double> expected;
    reference::Quit end{0, ""};
    try {
        for (;;) expected.push_back(readModel(s));
    } catch (const reference::Quit& q) {
        end = q;
    }
    reference::Outcome want = reference::settle(end.code, end.comment, nullptr, "res", reference::WriteFault::none);
    if (!sameValues(values, expected)) __builtin_trap();
    if (run.exitCode != want.exitCode || run.console != want.console || run.written != want.written) {
        if (std::getenv("FUZZ_SHOW")) {
            std::fprintf(stderr, "got %d [%s]\nwant %d [%s]\n", run.exitCode, run.console.c_str(), want.exitCode,
                         want.console.c_str());
            for (const auto& [name, bytes] : run.written) std::fprintf(stderr, "got %s [%s]\n", name.c_str(), bytes.c_str());
            for (const auto& [name, bytes] : want.written) std::fprintf(stderr, "want %s [%s]\n", name.c_str(), bytes.c_str());
        }
        __builtin_trap();
    }
    return 0;
}
