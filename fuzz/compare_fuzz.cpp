// A whole run of a ready checker, check-tokens with fuzzed options or check-lines, over a
// fuzzed output and answer read by a fuzzed schedule of read sizes. Its verdict and comment
// must be the reference's (fuzz/reference_compare.h), worked out from the two files whole
// and from the rules as written, with none of the library's own sets, tests or texts.
// check-tokens' options come from a fixed few, or from validator flags in the input, read
// by the ready checkers' own flag reader, whose refusals are the reference's too.
//
// Input: a byte of settings, a byte of the reads and the tolerance, a byte that places the split between
// the output and the answer; with flags, a byte of their length and the flags themselves,
// separated by NUL bytes; then the output's and the answer's bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/compare.h"
#include "fuzz/reference.h"
#include "fuzz/reference_compare.h"
#include "ready/ready.h"
#include "tests/support/in_process.h"

namespace {

using checker::TokenOptions;
using namespace reference::comparison;

constexpr checker::Cp866 unknownFlag{"Неизвестный флаг "};
constexpr checker::Cp866 missingValue{"Нет значения после флага "};
constexpr checker::Cp866 badValue{"Значение флага не конечное число: "};

// The validator flags taken into `options`, a later one overriding an earlier one; the
// refusal's comment when one is unknown, lacks its value, or the value, whitespace around
// it aside, is no finite number.
std::optional<std::string> referenceFlags(const std::vector<std::string>& flags, TokenOptions& options) {
    for (std::size_t k = 0; k < flags.size(); ++k) {
        const std::string& flag = flags[k];
        if (flag == "case_sensitive") {
            options.caseSensitive = true;
        } else if (flag == "space_change_sensitive") {
            options.spaceChangeSensitive = true;
        } else if (flag == "float_tolerance" || flag == "float_absolute_tolerance" || flag == "float_relative_tolerance") {
            if (k + 1 == flags.size()) return reference::join(std::string(missingValue), flag);
            std::string_view text = flags[++k];
            std::size_t first = 0, last = text.size();
            while (first < last && white(text[first])) ++first;
            while (last > first && white(text[last - 1])) --last;
            double value;
            if (!number(text.substr(first, last - first), value)) return reference::join(std::string(badValue), text);
            if (flag != "float_relative_tolerance") options.absoluteTolerance = value;
            if (flag != "float_absolute_tolerance") options.relativeTolerance = value;
        } else {
            return reference::join(std::string(unknownFlag), flag);
        }
    }
    return std::nullopt;
}

// Tolerances from the whole range, off the powers of ten as well as on them: the
// smallest subnormal and a larger one, the least normal, tiny, usual and large ones, the
// largest double, and zero of either sign (only equal values within it).
constexpr double magnitudes[16] = {1e-6,  3e-6, 7.5e-4, 0.3,    1e-3,   4.9e-324, 2.2250738585072014e-308, 1e-310,
                                   1e300, 1.7976931348623157e308, 0.5, 1, 2.5, 1e-9, -0.0, 1.5e-15};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t settings = data[0];
    // The read byte: the schedule of read sizes (bits 0 to 2); whether the output alone is
    // read so, as from a pipe, beside an answer read whole (bit 3); and the tolerance's
    // magnitude (bits 4 to 7).
    const std::vector<std::size_t>& readSizes = fake::readSchedules()[data[1] % 8].sizes;
    const bool outputAlone = (data[1] & 8) != 0;
    const double magnitude = magnitudes[data[1] >> 4];
    const std::uint8_t splitAt = data[2];
    std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    // With a settings bit, validator flags: a byte of their length, then the flags
    // separated by NUL bytes, as a command line's arguments; a length of 0 is none.
    const bool withFlags = (settings & 0x40) != 0;
    std::vector<std::string> flags;
    if (withFlags && !rest.empty()) {
        std::string_view text = rest.substr(1, static_cast<unsigned char>(rest[0]));
        rest.remove_prefix(1 + text.size());
        for (std::size_t from = 0; !text.empty() && from <= text.size();) {
            std::size_t end = std::min(text.find('\0', from), text.size());
            flags.emplace_back(text.substr(from, end - from));
            from = end + 1;
        }
    }
    std::size_t split = rest.size() * splitAt / 255;
    std::string out(rest.substr(0, split)), ans(rest.substr(split));
    // Long identical stretches and long tokens are where the fast paths work: a settings
    // bit repeats both files' bytes.
    if (settings & 0x80) {
        std::string o = out, a = ans;
        for (int k = 0; k < 40; ++k) {
            out += o;
            ans += a;
        }
    }
    const bool byLines = (settings & 0x10) != 0;
    TokenOptions options{false, false, -1, -1};  // the comparators' defaults
    if (!withFlags) {
        // None, absolute and relative alike, absolute alone, relative alone; with bit 5,
        // absolute and relative apart, the relative one another magnitude.
        const double other = magnitudes[(data[1] >> 4) ^ 5];
        switch ((settings >> 2) & 3) {
        case 0: break;
        case 1: options = {false, false, magnitude, settings & 0x20 ? other : magnitude}; break;
        case 2: options = {false, false, magnitude, -1}; break;
        case 3: options = {false, false, -1, magnitude}; break;
        }
        options.caseSensitive = (settings & 1) != 0;
        options.spaceChangeSensitive = (settings & 2) != 0;
    }
    // check-lines takes no flags.
    const bool readsFlags = withFlags && !byLines;
    std::vector<char*> arguments;
    for (std::string& f : flags) arguments.push_back(f.data());

    fake::reset({"check", "in", "out", "ans", "res"});
    fake::addFile("out", {out, false, false, fake::NoFault, outputAlone ? readSizes : std::vector<std::size_t>{}});
    fake::addFile("ans", {ans});
    fake::setReadSizes(outputAlone ? std::vector<std::size_t>{fake::Whole} : readSizes);
    ready::options = options;
    testing_support::InProcessRun run = testing_support::runInProcess([&] {
        if (readsFlags) ready::readFlags(static_cast<int>(arguments.size()), arguments.data());
        // As the ready programs run: every byte read, a 26 among them.
        checker::runChecker(0, nullptr, byLines ? ready::compareLines : ready::compareTokens, checker::FileEnd::atLastByte);
    });
    if (readsFlags) {
        // A refused flag ends the run before the files, as a checker failure on the console.
        if (std::optional<std::string> refusal = referenceFlags(flags, options)) {
            reference::Outcome want = reference::settle(5, *refusal, nullptr, "", reference::WriteFault::none);
            if (run.exitCode != want.exitCode || run.console != want.console || !run.written.empty()) __builtin_trap();
            return 0;
        }
    }
    // Every run ends with a verdict in the result file: the files can always be read.
    if (run.exitCode != 0) __builtin_trap();
    const std::string& file = run.written["res"];
    std::size_t at = file.find(".Check Comments = ");
    if (at == std::string::npos || file.size() < 20) __builtin_trap();
    std::string got = file.substr(17, 1) + "|" + file.substr(at + 18, file.size() - at - 20);

    Place place{};
    Found found = byLines ? referenceLines(out, ans, place) : referenceTokens(out, ans, options, place);
    // The verdict and the comment are the reference's, byte for byte.
    if (got != expected(found, place, byLines)) {
        if (std::getenv("FUZZ_SHOW")) std::fprintf(stderr, "got [%s]\nwant [%s]\n", got.c_str(), expected(found, place, byLines).c_str());
        __builtin_trap();
    }
    return 0;
}
