// The ready comparisons worked out from the rules alone, from the two files whole: the
// files split into tokens or lines at the six whitespace bytes, compared one by one,
// numbers read by the C library's sscanf and held to the tolerance as it is defined, the
// comment spelled out. None of the library's sets, tests, readers or texts is used here,
// so that a fault in any of them, fast path or not, shows as a difference.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/compare.h"
#include "fuzz/reference.h"

namespace reference::comparison {

using checker::TokenOptions;
// Tab, LF, vertical tab, form feed, CR and blank.
inline bool white(char c) { return (c >= 9 && c <= 13) || c == 32; }

// What a comparison found, and where.
enum class Found { end, differentToken, outOfTolerance, notANumber, differentSpace, outputEnded, outputGoesOn };

// A token or a whitespace run as a comment shows it: its first 96 bytes, whether more
// followed, or none at all (the end of the line or of the output).
struct Head {
    std::string bytes;
    bool cut = false;
    bool absent = false;
};
inline constexpr std::size_t HeadLength = 96;

struct Place {
    std::uint64_t line = 0;   // LFs before the difference, in the output
    std::uint64_t token = 0;  // the token's number from 1: in the files, or in its line
    Head output, answer;
};

inline Head head(std::string_view bytes) { return {std::string(bytes.substr(0, HeadLength)), bytes.size() > HeadLength, false}; }
inline Head absent() { return {{}, false, true}; }

// A piece of a file: its bytes and the LFs before it in its file.
struct Piece {
    std::string_view bytes;
    std::uint64_t lineEnds;
};

// The file's data split into alternating runs: whitespace (perhaps empty) first, then a
// token, and so on, ending with whitespace.
inline std::vector<Piece> runs(std::string_view file) {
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

// A token as the C library's %lf reads it whole, finite; none holds a NUL.
inline bool number(std::string_view token, double& value) {
    if (token.empty() || token.find('\0') != std::string_view::npos) return false;
    std::string text(token);
    int used = -1;
    if (std::sscanf(text.c_str(), "%lf%n", &value, &used) != 1 || used != static_cast<int>(text.size())) return false;
    return std::isfinite(value);
}

inline bool foldedEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        auto x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

inline Found referenceTokens(std::string_view out, std::string_view ans, const TokenOptions& options, Place& place) {
    std::vector<Piece> o = runs(out), a = runs(ans);
    std::size_t outTokens = o.size() / 2, ansTokens = a.size() / 2;
    // Numbers are compared when a tolerance is not negative: -0 is on, with none allowed.
    const bool numbers = !(options.absoluteTolerance < 0) || !(options.relativeTolerance < 0);
    for (std::size_t i = 0;; ++i) {
        // Whitespace run i stands before token i.
        if (options.spaceChangeSensitive && o[2 * i].bytes != a[2 * i].bytes) {
            place = {o[2 * i].lineEnds, i, head(o[2 * i].bytes), head(a[2 * i].bytes)};
            return Found::differentSpace;
        }
        if (i == ansTokens) {
            if (i == outTokens) return Found::end;
            place = {i > 0 ? o[2 * i - 1].lineEnds : 0, i + 1, head(o[2 * i + 1].bytes), absent()};
            return Found::outputGoesOn;
        }
        if (i == outTokens) {
            place = {o[2 * i].lineEnds + static_cast<std::uint64_t>(std::count(o[2 * i].bytes.begin(),
                                                                               o[2 * i].bytes.end(), '\n')),
                     i + 1, absent(), head(a[2 * i + 1].bytes)};
            return Found::outputEnded;
        }
        std::string_view x = o[2 * i + 1].bytes, y = a[2 * i + 1].bytes;
        std::optional<Found> found;
        double expected, got;
        bool sameBytes = options.caseSensitive ? x == y : foldedEqual(x, y);
        if (numbers && number(y, expected)) {
            if (!number(x, got))
                found = Found::notANumber;
            else if (!(std::fabs(expected - got) <= options.absoluteTolerance ||
                       std::fabs(expected - got) <= options.relativeTolerance * std::fabs(expected)))
                found = Found::outOfTolerance;
        } else if (!sameBytes) {
            found = Found::differentToken;
        }
        if (found) {
            place = {o[2 * i + 1].lineEnds, i + 1, head(x), head(y)};
            return *found;
        }
    }
}

// The file's lines: split at LF, the empty piece after a last LF no line.
inline std::vector<std::string_view> lines(std::string_view file) {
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

inline std::vector<std::string_view> tokensOf(std::string_view line) {
    std::vector<std::string_view> tokens;
    for (const Piece& p : runs(line))
        if (!p.bytes.empty() && !white(p.bytes[0])) tokens.push_back(p.bytes);
    return tokens;
}

inline Found referenceLines(std::string_view out, std::string_view ans, Place& place) {
    std::vector<std::string_view> o = lines(out), a = lines(ans);
    for (std::size_t l = 0;; ++l) {
        if (l >= o.size() || l >= a.size()) {
            const std::vector<std::string_view>& rest = l >= o.size() ? a : o;
            for (std::size_t r = l; r < rest.size(); ++r) {
                std::vector<std::string_view> tokens = tokensOf(rest[r]);
                if (tokens.empty()) continue;
                if (l >= o.size()) {
                    place = {r, 1, absent(), head(tokens[0])};
                    return Found::outputEnded;
                }
                place = {l, 1, head(tokens[0]), absent()};
                return Found::outputGoesOn;
            }
            return Found::end;
        }
        std::vector<std::string_view> x = tokensOf(o[l]), y = tokensOf(a[l]);
        for (std::size_t k = 0; k < x.size() || k < y.size(); ++k) {
            if (k < x.size() && k < y.size() && x[k] == y[k]) continue;
            place = {l, k + 1, k < x.size() ? head(x[k]) : absent(), k < y.size() ? head(y[k]) : absent()};
            return Found::differentToken;
        }
    }
}

// The comment's words, as code page 866 bytes.
inline constexpr checker::Cp866 lineWord{"Строка "};
inline constexpr checker::Cp866 tokenWord{", слово "};
inline constexpr checker::Cp866 afterToken{", после слова "};
inline constexpr checker::Cp866 insteadOf{" вместо "};
inline constexpr checker::Cp866 lineEnd{"конец строки"};
inline constexpr checker::Cp866 outputEnd{"конец вывода"};
inline constexpr checker::Cp866 ofLineEnd{"конца строки"};
inline constexpr checker::Cp866 numberWord{"числа "};
inline constexpr checker::Cp866 beyondTolerance{", вне допуска"};
inline constexpr checker::Cp866 spaces{"пробелы "};
inline constexpr checker::Cp866 extraAfterToken{"Лишнее после слова "};
inline constexpr checker::Cp866 extraAfterLine{"Лишнее после строки "};
inline constexpr checker::Cp866 extra{"Лишнее в выводе: "};
inline constexpr checker::Cp866 onLine{" (строка "};

// A token in double quotes, "..." before the closing one when it was cut; a whitespace run
// with each byte named (\t \n \v \f \r, a blank as itself); `none` when absent.
inline std::string quoted(const Head& h, std::string_view none, bool whitespace) {
    if (h.absent) return std::string(none);
    std::string q = "\"";
    for (char b : h.bytes) {
        if (!whitespace) q += b;
        else if (b == '\t') q += "\\t";
        else if (b == '\n') q += "\\n";
        else if (b == '\v') q += "\\v";
        else if (b == '\f') q += "\\f";
        else if (b == '\r') q += "\\r";
        else q += ' ';
    }
    return q + (h.cut ? "...\"" : "\"");
}

// The comment: "Строка 3, слово 7: "12" вместо "13"", the output's line from 1 and the
// token's number, or the whitespace after a token; output past the answer's end is placed
// after the answer's last token (with the output's line) or line. At most 255 bytes.
inline std::string comment(Found found, const Place& place, bool byLines) {
    std::string c;
    if (found == Found::outputGoesOn) {
        std::uint64_t before = byLines ? place.line : place.token - 1;
        if (before == 0)
            c = std::string(extra);
        else if (byLines)
            c = std::string(extraAfterLine) + std::to_string(before) + ": ";
        else
            c = std::string(extraAfterToken) + std::to_string(before) + std::string(onLine) +
                std::to_string(place.line + 1) + "): ";
        return text(c + quoted(place.output, {}, false));
    }
    bool whitespace = found == Found::differentSpace;
    c = std::string(lineWord) + std::to_string(place.line + 1) +
        std::string(whitespace ? std::string_view(afterToken) : std::string_view(tokenWord)) +
        std::to_string(place.token) + ": " + (whitespace ? std::string(spaces) : "");
    c += quoted(place.output, found == Found::outputEnded ? outputEnd : lineEnd, whitespace);
    c += std::string(insteadOf) + (found == Found::notANumber ? std::string(numberWord) : "");
    c += quoted(place.answer, ofLineEnd, whitespace);
    if (found == Found::outOfTolerance) c += std::string(beyondTolerance);
    return text(c);
}

// The result file's number and comment, as a ready checker writes them.
inline std::string expected(Found found, const Place& place, bool byLines) {
    if (found == Found::end) return "0|";
    bool wrong = found == Found::differentToken || found == Found::outOfTolerance;
    return std::string(wrong ? "1|" : "2|") + comment(found, place, byLines);
}

}  // namespace reference::comparison
