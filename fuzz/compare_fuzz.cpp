// A whole run of a ready checker, check-tokens with fuzzed options or check-lines, over a
// fuzzed output and answer read a fuzzed number of bytes at a time. Its verdict and comment
// must be the reference's, worked out here from the two files whole: split into tokens or
// lines, compared one by one, numbers read by the C library's sscanf.
//
// Input: a byte of options, a byte of the read size, a byte that places the split between
// the output and the answer, then their bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "checker/compare.h"
#include "ready/ready.h"
#include "tests/support/in_process.h"

namespace {

using checker::Found;
using checker::Head;
using checker::Place;
using checker::TokenOptions;

bool white(char c) { return checker::isWhitespace(static_cast<unsigned char>(c)); }

// A piece of a file: its bytes and the LFs before it in its file.
struct Piece {
    std::string_view bytes;
    std::uint64_t lineEnds;
};

// The file's bytes before its first 26, split into alternating runs: whitespace (perhaps
// empty) first, then a token, and so on, ending with whitespace.
std::vector<Piece> runs(std::string_view file) {
    file = file.substr(0, file.find('\x1a'));
    std::vector<Piece> pieces;
    std::uint64_t lines = 0;
    std::size_t k = 0;
    bool space = true;
    while (true) {
        std::size_t from = k;
        while (k < file.size() && white(file[k]) == space) ++k;
        pieces.push_back({file.substr(from, k - from), lines});
        for (std::size_t j = from; j < k; ++j) lines += file[j] == '\n';
        if (k == file.size()) {
            if (!space) pieces.push_back({{}, lines});
            return pieces;
        }
        space = !space;
    }
}

Head head(std::string_view bytes) {
    Head h{};
    std::size_t kept = bytes.size() < checker::HeadLength ? bytes.size() : checker::HeadLength;
    if (kept != 0) std::memcpy(h.bytes.bytes, bytes.data(), kept);
    h.bytes.length = static_cast<std::uint8_t>(kept);
    h.cut = bytes.size() > kept;
    return h;
}

Head absent() {
    Head h{};
    h.absent = true;
    return h;
}

// A token as the C library's %lf reads it whole, finite; none holds a NUL.
bool number(std::string_view token, double& value) {
    if (token.empty() || token.find('\0') != std::string_view::npos) return false;
    std::string text(token);
    int used = -1;
    if (std::sscanf(text.c_str(), "%lf%n", &value, &used) != 1 || used != static_cast<int>(text.size())) return false;
    return std::isfinite(value);
}

bool foldedEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        auto x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

Found referenceTokens(std::string_view out, std::string_view ans, const TokenOptions& options, Place& place) {
    std::vector<Piece> o = runs(out), a = runs(ans);
    std::size_t outTokens = o.size() / 2, ansTokens = a.size() / 2;
    for (std::size_t i = 0;; ++i) {
        // Whitespace run i stands before token i.
        if (options.spaceChangeSensitive && o[2 * i].bytes != a[2 * i].bytes) {
            place = {o[2 * i].lineEnds, i, head(o[2 * i].bytes), head(a[2 * i].bytes), 0};
            return Found::differentSpace;
        }
        if (i == ansTokens) {
            if (i == outTokens) return Found::end;
            place = {i > 0 ? o[2 * i - 1].lineEnds : 0, i + 1, head(o[2 * i + 1].bytes), absent(), 0};
            return Found::outputGoesOn;
        }
        if (i == outTokens) {
            place = {o[2 * i].lineEnds + static_cast<std::uint64_t>(std::count(o[2 * i].bytes.begin(),
                                                                               o[2 * i].bytes.end(), '\n')),
                     i + 1, absent(), head(a[2 * i + 1].bytes), 0};
            return Found::outputEnded;
        }
        std::string_view x = o[2 * i + 1].bytes, y = a[2 * i + 1].bytes;
        Found found = Found::same;
        double expected, got;
        bool sameBytes = options.caseSensitive ? x == y : foldedEqual(x, y);
        if (checker::comparesNumbers(options) && number(y, expected)) {
            if (!number(x, got))
                found = Found::notANumber;
            else if (!(std::fabs(expected - got) <= options.absoluteTolerance ||
                       std::fabs(expected - got) <= options.relativeTolerance * std::fabs(expected)))
                found = Found::outOfTolerance;
        } else if (!sameBytes) {
            found = Found::differentToken;
        }
        if (found != Found::same) {
            place = {o[2 * i + 1].lineEnds, i + 1, head(x), head(y), 0};
            return found;
        }
    }
}

// The file's lines: split at LF, the empty piece after a last LF no line.
std::vector<std::string_view> lines(std::string_view file) {
    file = file.substr(0, file.find('\x1a'));
    std::vector<std::string_view> all;
    std::size_t from = 0;
    while (from < file.size()) {
        std::size_t end = file.find('\n', from);
        if (end == std::string_view::npos) end = file.size();
        all.push_back(file.substr(from, end - from));
        from = end + 1;
    }
    return all;
}

std::vector<std::string_view> tokensOf(std::string_view line) {
    std::vector<std::string_view> tokens;
    for (const Piece& p : runs(line))
        if (!p.bytes.empty() && !white(p.bytes[0])) tokens.push_back(p.bytes);
    return tokens;
}

Found referenceLines(std::string_view out, std::string_view ans, Place& place) {
    std::vector<std::string_view> o = lines(out), a = lines(ans);
    for (std::size_t l = 0;; ++l) {
        if (l >= o.size() || l >= a.size()) {
            const std::vector<std::string_view>& rest = l >= o.size() ? a : o;
            for (std::size_t r = l; r < rest.size(); ++r) {
                std::vector<std::string_view> tokens = tokensOf(rest[r]);
                if (tokens.empty()) continue;
                if (l >= o.size()) {
                    place = {r, 1, absent(), head(tokens[0]), 0};
                    return Found::outputEnded;
                }
                place = {l, 1, head(tokens[0]), absent(), 0};
                return Found::outputGoesOn;
            }
            return Found::end;
        }
        std::vector<std::string_view> x = tokensOf(o[l]), y = tokensOf(a[l]);
        for (std::size_t k = 0; k < x.size() || k < y.size(); ++k) {
            if (k < x.size() && k < y.size() && x[k] == y[k]) continue;
            place = {l, k + 1, k < x.size() ? head(x[k]) : absent(), k < y.size() ? head(y[k]) : absent(), 0};
            return Found::differentToken;
        }
    }
}

// The result file's number and comment, as a ready checker writes them.
std::string expected(Found found, const Place& place, bool byLines) {
    if (found == Found::end) return "0|";
    bool wrong = found == Found::differentToken || found == Found::outOfTolerance;
    return std::string(wrong ? "1|" : "2|") + std::string(checker::view(ready::describe(found, place, byLines)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t settings = data[0];
    static constexpr std::size_t chunks[] = {1, 2, 3, 7, 64, 4096, static_cast<std::size_t>(-1), 5};
    const std::size_t chunk = chunks[data[1] % 8];
    std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    std::size_t split = rest.size() * data[2] / 255;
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
    static constexpr TokenOptions tolerances[] = {{false, false, -1, -1},
                                                  {false, false, 1e-6, 1e-6},
                                                  {false, false, -0.0, -1},
                                                  {false, false, -1, 1e-3}};
    TokenOptions options = tolerances[(settings >> 2) & 3];
    options.caseSensitive = (settings & 1) != 0;
    options.spaceChangeSensitive = (settings & 2) != 0;

    fake::reset({"check", "in", "out", "ans", "res"});
    fake::addFile("out", {out});
    fake::addFile("ans", {ans});
    fake::setReadChunk(chunk);
    ready::options = options;
    testing_support::InProcessRun run = testing_support::runInProcess([byLines] {
        checker::runChecker(0, nullptr, byLines ? ready::compareLines : ready::compareTokens);
    });
    // Every run ends with a verdict in the result file: the files can always be read.
    if (run.exitCode != 0) __builtin_trap();
    const std::string& file = run.written["res"];
    std::size_t comment = file.find(".Check Comments = ");
    if (comment == std::string::npos || file.size() < 20) __builtin_trap();
    std::string got = file.substr(17, 1) + "|" + file.substr(comment + 18, file.size() - comment - 20);

    Place place{};
    Found found = byLines ? referenceLines(out, ans, place) : referenceTokens(out, ans, options, place);
    // The verdict and the comment are the reference's, byte for byte.
    if (got != expected(found, place, byLines)) {
        if (std::getenv("FUZZ_SHOW")) std::fprintf(stderr, "got [%s]\nwant [%s]\n", got.c_str(), expected(found, place, byLines).c_str());
        __builtin_trap();
    }
    return 0;
}
