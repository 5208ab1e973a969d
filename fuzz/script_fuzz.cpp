// A checker of the fuzzer's own making: a short script of library calls over the three
// fuzzed files (every reader, skipChars and readToken over fuzzed sets, seekEnd, isAtEnd,
// advance, current, append, the text comparison, and quit with any code or with partial
// credit by points), run through start-up with three or four arguments or a wrong count,
// with missing files, a read or size fault at a fuzzed byte and a fuzzed fault in writing
// the result file. Each run must end exactly as the rules give it, worked out byte by byte
// by the reference (fuzz/reference.h), and must agree with itself whatever the read sizes
// and with the plain run scanner and byte mapper in place of the vector ones. The inline
// vector steps are chosen while compiling and the block size too, so they cannot change
// within one process: the twins of this harness (fuzz_script_plain without any vector
// step, fuzz_script_tiny with a read block of 7 bytes) are held to the same reference on
// every input, so that whatever one build gives, the others must give byte for byte.
//
// Input: two bytes of settings, the read fault's byte (16 bits) when a read fault is
// chosen, two fuzzed sets (a byte of count and complement, then the members), the
// script's length and its steps (two bytes each), the input's length and the output's
// (16 bits each), the input's bytes, the output's, then the answer's.
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "checker/readers.h"
#include "checker/startup.h"
#include "checker/stream.h"
#include "checker/text.h"
#include "checker/verdict.h"
#include "fuzz/properties.h"
#include "fuzz/reference.h"
#include "tests/support/in_process.h"

namespace {

constexpr checker::Cp866 noVerdict{"Программа проверки завершилась без вердикта"};
constexpr checker::Cp866 badPoints{"Число баллов вне пределов от 0 до 121: "};

// A set as the script names it, twice: as the library's CharSet and as a plain table.
struct Set {
    checker::CharSet set;
    bool in[256];
};

// Everything the script's run needs, in statics, since the routine is a plain function.
struct Script {
    std::string_view steps;  // two bytes for each step: what and with which stream and sets
    Set sets[8];
    std::string trace;       // what each step gave and where the look-ahead stood after it
} script;

const char* const fileNames[3] = {"test.in", "test.out", "test.ans"};

// The step's stream, 0 to 2: bits 4 and 5 of its first byte, the output for 3.
int streamOf(std::uint8_t what) {
    int k = what >> 4 & 3;
    return k == 3 ? 1 : k;
}

// Where the look-ahead stands: the byte and its place in the file, or the end.
std::string place(const reference::Stream& s) {
    return s.atEnd() ? "end" : std::to_string(s.look()) + "@" + std::to_string(s.pos);
}
std::string place(checker::CheckedStream& s) {
    if (checker::isAtEnd(s)) return "end";
    return std::to_string(checker::current(s)) + "@" + std::to_string(checker::detail::consumed(s));
}

// The steps over the model: their trace, and the quit the script's own calls make.
[[noreturn]] void runModel(reference::Stream* streams, bool& scriptQuit, int& givenCode) {
    using reference::Quit;
    std::string values[2], comment;
    for (std::size_t k = 0; k + 1 < script.steps.size(); k += 2) {
        auto what = static_cast<std::uint8_t>(script.steps[k]);
        auto with = static_cast<std::uint8_t>(script.steps[k + 1]);
        reference::Stream& s = streams[streamOf(what)];
        const bool* skip = script.sets[with & 7].in;
        const bool* stop = script.sets[with >> 3 & 7].in;
        std::string value;
        auto got = [&](std::string v) {
            values[0] = values[1];
            values[1] = v;
            value = "[" + v + "]";
        };
        switch (what & 15) {
        case 0: got(s.line()); break;
        case 1: got(s.token([&](unsigned char b) { return skip[b]; }, [&](unsigned char b) { return stop[b]; })); break;
        case 2: got(std::to_string(s.longInt())); break;
        case 3: got(std::to_string(s.integer())); break;
        case 4: s.skipLine(); break;
        case 5: s.skip([&](unsigned char b) { return skip[b]; }); break;
        case 6: value = s.seekEnd() ? "end" : "more"; break;
        case 7: value = s.atEnd() ? "end" : "more"; break;
        case 8: value = std::to_string(s.advance()); break;
        case 9:
            if (s.atEnd()) s.error(5, reference::pastEnd);
            value = std::to_string(s.look());
            break;
        case 10: comment = reference::join(comment, values[1]); break;
        case 11: comment = reference::join(comment, std::to_string(static_cast<std::int8_t>(with) * 1000003LL)); break;
        case 12: value = values[0] == values[1] ? "same" : "other"; break;
        case 13:
            scriptQuit = true;
            givenCode = static_cast<std::int8_t>(with);
            throw Quit{givenCode, comment};
        case 14: {
            int points = with - 8;
            if (points < 0 || points > 121) throw Quit{5, reference::join(std::string(badPoints), std::to_string(points))};
            scriptQuit = true;
            givenCode = points + 6;
            throw Quit{givenCode, comment};
        }
        default: scriptQuit = true; givenCode = 0; throw Quit{0, comment};
        }
        script.trace += value + " " + place(s) + "\n";
    }
    throw Quit{5, std::string(noVerdict)};
}

// The same steps over the library: the routine of the checker under test.
void runLibrary() {
    using namespace checker;
    CheckedStream* const streams[3] = {&inputStream, &outputStream, &answerStream};
    Text values[2], comment;
    for (std::size_t k = 0; k + 1 < script.steps.size(); k += 2) {
        auto what = static_cast<std::uint8_t>(script.steps[k]);
        auto with = static_cast<std::uint8_t>(script.steps[k + 1]);
        CheckedStream& s = *streams[streamOf(what)];
        const CharSet& skip = script.sets[with & 7].set;
        const CharSet& stop = script.sets[with >> 3 & 7].set;
        std::string value;
        auto got = [&](const Text& v) {
            values[0] = values[1];
            values[1] = v;
            value = "[" + std::string(view(v)) + "]";
        };
        auto decimal = [](long long v) {
            Text t{};
            appendDecimal(t, v);
            return t;
        };
        switch (what & 15) {
        case 0: got(readLine(s)); break;
        case 1: got(readToken(s, skip, stop)); break;
        case 2: got(decimal(readLongInt(s))); break;
        case 3: got(decimal(readInteger(s))); break;
        case 4: skipLine(s); break;
        case 5: skipChars(s, skip); break;
        case 6: value = seekEnd(s) ? "end" : "more"; break;
        case 7: value = isAtEnd(s) ? "end" : "more"; break;
        case 8: value = std::to_string(advance(s)); break;
        case 9: value = std::to_string(current(s)); break;
        case 10: append(comment, view(values[1])); break;
        case 11: appendDecimal(comment, static_cast<std::int8_t>(with) * 1000003LL); break;
        case 12: {
            // The vector comparison against the bytes themselves: the bytes past a text's
            // length are whatever the reader left there.
            bool same = values[0] == values[1];
            if (same != (view(values[0]) == view(values[1]))) __builtin_trap();
            value = same ? "same" : "other";
            break;
        }
        case 13: quit(static_cast<ResultCode>(static_cast<std::int8_t>(with)), comment);
        case 14: quit(partialCreditFor(with - 8), comment);
        default: quit(ok, comment);
        }
        script.trace += value + " " + place(s) + "\n";
    }
}

// A fuzzed set: a byte whose low three bits count the members that follow and whose top
// bit complements the set.
void takeSet(fuzzing::Input& in, Set& s) {
    std::uint8_t head = in.take();
    s.set = checker::CharSet{};
    for (bool& b : s.in) b = false;
    for (int k = 0; k < (head & 7); ++k) {
        std::uint8_t member = in.take();
        s.set.add(member);
        s.in[member] = true;
    }
    if (head & 0x80) {
        s.set = ~s.set;
        for (bool& b : s.in) b = !b;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in{data, size};
    std::uint8_t call = in.take();
    std::uint8_t faults = in.take();
    // The call: three arguments, four (a result file), or a count of 0 to 6 from bit 1.
    bool resultFile = call & 1;
    std::size_t count = call & 2 ? static_cast<std::size_t>(call >> 5) % 7 : resultFile ? 4 : 3;
    bool missing[3] = {(call & 4) != 0, (call & 8) != 0, (call & 16) != 0};
    const char* program = call & 0x80 ? "C:\\CONTEST\\CHECK.EXE" : "check";
    int faultyFile = faults & 3;                  // 0 none, then the input, output or answer file
    bool sizeFault = (faults & 4) != 0;           // instead of a read fault
    int writeFault = faults >> 3 & 3;             // 0 none, then create, write, close
    constexpr std::size_t readSizes[8] = {0, 5, 7, 16, 31, 37, 64, 300};
    std::size_t readSize = readSizes[faults >> 5];
    std::size_t faultAt = faultyFile != 0 && !sizeFault ? in.take16() : reference::NoFault;

    // The sets a step may name: the library's three, two fuzzed ones and their mixtures.
    Set& a = script.sets[3];
    Set& b = script.sets[4];
    takeSet(in, a);
    takeSet(in, b);
    const std::string_view fixed[3] = {{}, {"\t\n\r ", 4}, {"\n\r", 2}};
    const checker::CharSet library[3] = {checker::EmptySet, checker::Blanks, checker::LineEnds};
    for (int k = 0; k < 3; ++k) {
        script.sets[k].set = library[k];
        for (int v = 0; v < 256; ++v) script.sets[k].in[v] = fixed[k].find(static_cast<char>(v)) != std::string_view::npos;
    }
    unsigned char low = static_cast<unsigned char>(faults), high = static_cast<unsigned char>(faults * 7 + 13);
    script.sets[5].set = ~a.set;
    script.sets[6].set = a.set | b.set;
    script.sets[7].set = checker::charRange(low, high);
    for (int v = 0; v < 256; ++v) {
        script.sets[5].in[v] = !a.in[v];
        script.sets[6].in[v] = a.in[v] || b.in[v];
        script.sets[7].in[v] = v >= low && v <= high;
    }
    script.steps = in.rest(2 * (in.take() % 25));
    std::size_t inputLength = in.take16();
    std::size_t outputLength = in.take16();
    const std::string contents[3] = {std::string(in.rest(inputLength)), std::string(in.rest(outputLength)),
                                     std::string(in.rest(in.size))};

    std::vector<std::string> arguments{program, fileNames[0], fileNames[1], fileNames[2], "test.res", "more.txt"};
    arguments.resize(count + 1);
    const bool named = count == 4;

    // The outcome the rules give, and the trace of the steps up to it.
    bool scriptQuit = false;
    int givenCode = 0;
    script.trace.clear();
    const reference::Outcome expected = [&] {
        using namespace reference;
        const auto fault = static_cast<WriteFault>(writeFault);
        if (count != 3 && count != 4) return settle(5, usageComment(program), nullptr, "", fault);
        Stream streams[3];
        Stream* opened = nullptr;
        try {
            for (int k = 0; k < 3; ++k) {
                File file{contents[k], missing[k], faultyFile == k + 1 && sizeFault, faultyFile == k + 1 ? faultAt : NoFault};
                streams[k] = open(file, fileNames[k], static_cast<Role>(k));
                if (k == 1) opened = &streams[1];
            }
            runModel(streams, scriptQuit, givenCode);
        } catch (const Quit& q) {
            return settle(q.code, q.comment, opened, named ? "test.res" : "", fault);
        }
    }();
    const std::string expectedTrace = script.trace;

    // The documented mapping of the code the script gave, when its own quit ended the run
    // and the result file could be written.
    auto followsTheMapping = [&](const testing_support::InProcessRun& run) {
        if (!scriptQuit || writeFault != 0) return true;
        const int c = givenCode;
        const bool failure = c == 3 || c == 4 || c == 5;
        const auto file = run.written.find("test.res");
        // A read fault in the test for extra output ends an ok as a checker failure.
        if (failure || (c == 0 && run.exitCode == 5)) return run.exitCode == 5 && run.written.empty();
        if (!named) return c == 0 ? run.exitCode == 0 || run.exitCode == 2 : run.exitCode == (c & 0xFF);
        if (run.exitCode != 0 || file == run.written.end() || !run.console.empty()) return false;
        if (c == 0) return file->second.starts_with(".Result Number = 0\r\n") || file->second.starts_with(".Result Number = 2\r\n");
        return file->second.starts_with(".Result Number = " + std::to_string(c) + "\r\n");
    };

    std::vector<std::vector<std::size_t>> sizes;
    for (const fake::ReadSizes& reads : fake::readSchedules()) sizes.push_back(reads.sizes);
    if (readSize != 0) sizes.push_back({readSize});
    testing_support::InProcessRun first{};
    for (std::size_t k = 0; k <= sizes.size(); ++k) {
        // Once more after the sizes, with the plain run scanner and byte mapper in place of
        // the vector ones.
        const bool plainScan = k == sizes.size();
        checker::detail::Kernels& kernels = checker::detail::kernels;
        const checker::detail::Kernels chosen = checker::detail::filledKernels();
        if (plainScan) {
            kernels.scanners[0] = checker::detail::scanRunPlain;
            kernels.mappers[0] = checker::detail::mapBytesPlain;
        }
        fake::reset(arguments);
        for (int f = 0; f < 3; ++f) {
            if (missing[f]) continue;
            fake::FakeFile file{contents[f]};
            if (faultyFile == f + 1 && sizeFault) file.sizeFault = true;
            if (faultyFile == f + 1 && !sizeFault) file.faultAt = faultAt;
            fake::addFile(fileNames[f], file);
        }
        if (writeFault != 0) fake::failWritesTo("test.res", static_cast<fake::WriteFault>(writeFault - 1));
        fake::setReadSizes(plainScan ? std::vector<std::size_t>{fake::Whole} : sizes[k]);
        script.trace.clear();
        testing_support::InProcessRun run =
            testing_support::runInProcess([] { checker::runChecker(0, nullptr, runLibrary); });
        kernels = chosen;

        // Each step gave what the rules give, and the run ended as they say.
        if (script.trace != expectedTrace) __builtin_trap();
        if (run.exitCode != expected.exitCode || run.console != expected.console || run.written != expected.written)
            __builtin_trap();
        if (!followsTheMapping(run)) __builtin_trap();
        // Nothing shown on a terminal can act on it.
        if (!fuzzing::harmlessOnTerminal(run.terminal)) __builtin_trap();
        // Every schedule of read sizes, and either scanner, gives the same bytes.
        if (k == 0) first = run;
        if (run.exitCode != first.exitCode || run.console != first.console || run.written != first.written) __builtin_trap();
    }
    return 0;
}
