// The chunking property, fuzzed: a scripted solution's bytes judged by the guess example
// in the own or the Kattis protocol, once written at once and once in the chunks and
// pauses that a fuzzed seed makes, with its input open or closed, get the same verdict.
// Input: a byte of flags (bit 0 the Kattis protocol, bit 1 the input closed), four bytes
// of seed, then the solution's bytes (at most 512).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/support/process.h"

namespace {

// The runner's verdict and the interactor's exit, which is its verdict in both protocols.
std::string verdictOf(const testing_support::ProcessRun& run) {
    const std::string& out = run.standardOutput;
    std::size_t at = out.find("verdict: "), exit = out.find("interactor: ");
    if (at == std::string::npos || exit == std::string::npos) return "";
    return out.substr(at, out.find('\n', at) - at) + "; " + out.substr(exit, out.find(',', exit) - exit);
}

struct Files {
    testing_support::TempDir dir;
    std::string secret = dir.write("secret.in", "737\n");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5 || size > 5 + 512) return 0;
    static Files files;
    bool kattis = data[0] & 1, closed = data[0] & 2;
    std::uint32_t seed;
    std::memcpy(&seed, data + 1, sizeof seed);
    std::string script = files.dir.write("script", std::string(reinterpret_cast<const char*>(data + 5), size - 5));
    auto judge = [&](const std::string& chunking) {
        std::vector<std::string> arguments = {"--protocol", kattis ? "kattis" : "own", "--time-limit", "20",
                                              kattis ? GUESS_KATTIS : GUESS, files.secret, "/dev/null", "--",
                                              SCRIPTED, script, chunking};
        if (closed) arguments.push_back("close-input");
        return verdictOf(testing_support::runProgram(RUNNER, arguments));
    };
    std::string whole = judge("0"), chunked = judge(std::to_string(seed | 1));
    // Every run reaches a verdict, and the same bytes reach the same one.
    if (whole != chunked) std::fprintf(stderr, "at once: %s; chunked: %s\n", whole.c_str(), chunked.c_str());
    if (whole.empty() || whole != chunked) __builtin_trap();
    // Accepted takes a right guess: the script's bytes alone decide.
    if (whole.starts_with("verdict: accepted") && std::string(reinterpret_cast<const char*>(data + 5), size - 5).find("737") ==
                                            std::string::npos)
        __builtin_trap();
    return 0;
}
