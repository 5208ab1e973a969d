#include "checker/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "checker/detail/compare_kernels.h"
#include "checker/real.h"
#include "checker/verdict.h"
#include "fuzz/reference_compare.h"
#include "ready/ready.h"
#include "tests/support/in_process.h"
#include "tests/support/process.h"

namespace checker {
namespace {

using testing_support::cp866;

// Unscoped, so that the tables can write the bare names; judge takes whatever is not tokens as
// lines.
enum Kind { tokens, lines };

// The verdict of a whole run of a ready checker over the two files: the result file's
// number and comment, or 5 and the console for a checker failure.
struct Judged {
    // A verdict from the result file has a single digit; a failed run puts the process's exit code
    // here instead.
    int code;
    // Raw bytes in code page 866, so expected Russian text has to pass through cp866 before it is
    // compared.
    std::string comment;
};

// Both files are read as `sizes` say, the output as `outputSizes` when it is given.
Judged judge(Kind kind, const std::string& out, const std::string& ans, TokenOptions options,
             const std::vector<std::size_t>& sizes, const std::vector<std::size_t>& outputSizes = {}) {
    fake::reset({"check", "in", "out", "ans", "res"});
    fake::addFile("out", {out, false, false, fake::NoFault, outputSizes});
    fake::addFile("ans", {ans});
    fake::setReadSizes(sizes);
    ready::options = options;
    testing_support::InProcessRun run = testing_support::runInProcess(
        [kind] { runChecker(0, nullptr, kind == tokens ? ready::compareTokens : ready::compareLines, FileEnd::atLastByte); });
    if (run.exitCode != 0) return {run.exitCode, run.console};
    const std::string& file = run.written["res"];
    std::size_t comment = file.find(".Check Comments = ");
    return {file[17] - '0', file.substr(comment + 18, file.size() - comment - 20)};
}

constexpr TokenOptions plain = DefaultTokenOptions;
// The four values are, in order: letter case counts, whitespace counts, the absolute tolerance and
// the relative one. A negative tolerance such as -1 is switched off.
constexpr TokenOptions exactCase{true, false, -1, -1};
constexpr TokenOptions spaces_{false, true, -1, -1};
constexpr TokenOptions tolerance6{false, false, 1e-6, 1e-6};
constexpr TokenOptions absolute6{false, false, 1e-6, -1};
constexpr TokenOptions relative6{false, false, -1, 1e-6};
// A tolerance of -0.0 is still on, since -0.0 < 0 is false: tokens are compared as numbers and
// have to have equal values, so "1E0" passes for "1".
constexpr TokenOptions exactNumbers{false, false, -0.0, -1};

// One row of a decision table; the read size is no part of it, because the verdict must not depend
// on it.
struct Case {
    Kind kind;
    std::string out, ans;
    TokenOptions options;
    // 0 for files that agree, 1 for a difference, 2 where one file ends first, where kept
    // whitespace differs, or where the output has no number though the answer has one.
    int code;
};

// Every case in every schedule of read sizes, so that tokens and runs break across
// refills: both files read alike, and the output alone so read beside an answer read whole,
// as from a pipe beside a file, so that the two break in different places.
void runCases(const std::vector<Case>& cases) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
        for (const fake::ReadSizes& reads : fake::readSchedules()) {
            for (bool outputAlone : {false, true}) {
                SCOPED_TRACE("case " + std::to_string(k) + ", reads " + reads.name + (outputAlone ? " of the output" : ""));
                Judged got = outputAlone ? judge(cases[k].kind, cases[k].out, cases[k].ans, cases[k].options, {fake::Whole},
                                                 reads.sizes)
                                         : judge(cases[k].kind, cases[k].out, cases[k].ans, cases[k].options, reads.sizes);
                EXPECT_EQ(got.code, cases[k].code) << got.comment;
            }
        }
    }
}

TEST(ReadyTokens, Decisions) {
    const std::string nul("a\0b", 3), nul2("a\0c", 3), nulNumber("1\0x", 3);
    // Read 64 bytes, then 32, then 2, the third token is the 32 bytes of a read, the
    // first's bytes left behind them: it goes on into the next read.
    const std::string acrossReads = std::string(32, 't') + " " + std::string(30, 'u') + " " + std::string(32, 'v') + "w\n";
    runCases({
        {tokens, acrossReads, acrossReads, plain, 0},
        {tokens, acrossReads, acrossReads, spaces_, 0},
        {lines, acrossReads, acrossReads, plain, 0},
        // whitespace: any run equals any other, the six bytes alike, leading and trailing ignored
        {tokens, "1 2 3\n", "1 2 3", plain, 0},
        {tokens, "\t\v\f\r 1\n\n2", "1 2\n", plain, 0},
        {tokens, "1\v2\f3\r4\t5", "1 2 3 4 5", plain, 0},
        {tokens, "", "", plain, 0},
        {tokens, " \n\t", "", plain, 0},
        {tokens, "", " \n", plain, 0},
        // byte 0 and 28 are no whitespace; 26 ends a file
        {tokens, std::string("1\0" "2", 3), "1 2", plain, 1},
        {tokens, "1\x1c" "2", "1 2", plain, 1},
        // A 26 is a byte like any other: nothing hides behind it.
        {tokens, "1 2\x1a 3", "1 2", plain, 1},
        {tokens, "1 2 \x1a", "1 2", plain, 2},
        // letter case, ASCII letters only
        {tokens, "ABC xyz", "abc XYZ", plain, 0},
        {tokens, "ABC", "abc", exactCase, 1},
        {tokens, "\x80", "\xa0", plain, 1},
        {tokens, "[", "{", plain, 1},
        // NUL is an ordinary byte: tokens compared whole
        {tokens, nul, nul2, plain, 1},
        {tokens, nul, nul, plain, 0},
        // the ends
        {tokens, "1 2", "1 2 3", plain, 2},
        {tokens, "1 2 3 4", "1 2 3", plain, 2},
        {tokens, "12", "1", plain, 1},
        {tokens, "1", "12", plain, 1},
        // whitespace kept
        {tokens, "5\n", "5\n", spaces_, 0},
        {tokens, "5\n", "5", spaces_, 2},
        {tokens, "5\r\n", "5\n", spaces_, 2},
        {tokens, " 5", "5", spaces_, 2},
        {tokens, "1  2", "1 2", spaces_, 2},
        {tokens, "1 2 x", "1 2", spaces_, 2},
        {tokens, "1 3", "1 2", spaces_, 1},
        // numbers within a tolerance
        {tokens, "1.0000009", "1", tolerance6, 0},
        {tokens, "1.0000011", "1", tolerance6, 1},
        {tokens, "1000000.9", "1000000", relative6, 0},
        {tokens, "1000001.1", "1000000", relative6, 1},
        {tokens, "1000000.9", "1000000", absolute6, 1},
        {tokens, "0.0000005", "0", absolute6, 0},
        {tokens, "0.0000005", "0", relative6, 1},
        {tokens, "1E0", "1", exactNumbers, 0},
        {tokens, "1.0000000000000002", "1", exactNumbers, 1},
        {tokens, "0x10", "16", exactNumbers, 0},
        {tokens, "0x1p3 0X.8P1", "8 1", exactNumbers, 0},
        {tokens, "1e 1.5e- 0x1p", "1 1.5 1", exactNumbers, 0},
        {tokens, "1e-400", "0", exactNumbers, 0},
        {tokens, "-0", "0", exactNumbers, 0},
        {tokens, "+5 .5 5.", "5 0.5 5", exactNumbers, 0},
        // a word where a number stands, and answers that are no numbers
        {tokens, "abc", "1", tolerance6, 2},
        {tokens, "1e999", "1", tolerance6, 2},
        {tokens, "inf", "1", tolerance6, 2},
        {tokens, nulNumber, "1", tolerance6, 2},
        {tokens, "inf", "inf", tolerance6, 0},
        {tokens, "INF", "inf", tolerance6, 0},
        {tokens, "nan", "nan", tolerance6, 0},
        {tokens, "1e999", "1e999", tolerance6, 0},
        {tokens, "1e998", "1e999", tolerance6, 1},
        {tokens, "abc", "abd", tolerance6, 1},
        {tokens, "x", "0x.", tolerance6, 2},
        {tokens, "x", "0x", tolerance6, 1},
        {tokens, "1", "1 2", tolerance6, 2},
    });
}

// The fast paths (whole tokens in the buffer, stretches alike in both files) and the
// piecewise path, which a read of one byte at a time leaves alone to decide, each give
// the reference's verdict and comment, on files alike for long stretches and then not.
TEST(ReadyTokens, FastPathsDecideAsThePiecewisePath) {
    std::mt19937 random(11);
    const char* words[] = {"1", "-2.5", "0x1p3", "abc", "ABC", "1e5", "100000", "7.0000001", "x\x01y", "nan"};
    const char* spaces[] = {" ", "\n", "\t", "\r\n", "\v", "\f", "  ", "\n\n"};
    const TokenOptions choices[] = {plain, exactCase, spaces_, tolerance6, exactNumbers};
    for (int round = 0; round < 300; ++round) {
        std::string answer, output;
        std::size_t count = 1 + random() % 400;
        for (std::size_t k = 0; k < count; ++k) {
            std::string word = words[random() % 10], space = spaces[random() % 8];
            answer += word + space;
            auto change = static_cast<unsigned>(random() % 1000);
            if (change == 0) word = words[random() % 10];
            if (change == 1) space = spaces[random() % 8];
            if (change == 2) word += "9";
            if (change == 3) word.clear();
            output += word + space;
        }
        for (Kind kind : {tokens, lines}) {
            for (const TokenOptions& options : choices) {
                SCOPED_TRACE("round " + std::to_string(round));
                reference::comparison::Place place{};
                const reference::comparison::Found found =
                    kind == lines ? reference::comparison::referenceLines(output, answer, place)
                                  : reference::comparison::referenceTokens(output, answer, options, place);
                const std::string want = reference::comparison::expected(found, place, kind == lines);
                for (std::size_t schedule : {std::size_t{6}, std::size_t{0}, std::size_t{4}}) {  // whole, byte by byte, a step's width after a long read
                    const fake::ReadSizes& reads = fake::readSchedules()[schedule];
                    Judged got = judge(kind, output, answer, options, reads.sizes);
                    ASSERT_EQ(std::to_string(got.code) + "|" + got.comment, want) << "reads " << reads.name;
                }
                if (kind == lines) break;
            }
        }
    }
}

// Tolerances from the whole range, off the powers of ten too, absolute, relative, both
// alike and both apart, against answers of every size, with outputs at the edges of each:
// the allowance itself and a double either side of it, and decimals of as many digits as
// the answer's, or one or two more, a few units of the last off. Thirty numbers a file,
// so that the short pairs' path takes them, all off or one among equal ones. Each verdict
// and comment is the reference's, which holds the values read by the C library to the
// tolerance's definition.
TEST(ReadyTokens, TolerancesFromTheWholeRangeDecideAsTheReference) {
    const double magnitudes[] = {3e-6, 7.5e-4, 0.3, 1e-6, 4.9e-324, 1e-310, 2.2250738585072014e-308, 1e300,
                                 1.7976931348623157e308};
    const char* answers[] = {"10.00000", "0.000123", "1", "123456.789", "-7.5", "9.999999", "0", "1e-308", "3e300"};
    std::size_t checked = 0, accepted = 0;
    for (double t : magnitudes) {
        const TokenOptions modes[] = {{false, false, t, -1}, {false, false, -1, t}, {false, false, t, t},
                                      {false, false, t / 7, std::min(t * 3, 1.7976931348623157e308)}};
        for (const TokenOptions& options : modes) {
            for (const char* answer : answers) {
                const double a = std::strtod(answer, nullptr);
                const double allowance = std::max(options.absoluteTolerance, options.relativeTolerance * std::fabs(a));
                std::vector<std::string> outputs;
                char text[64];
                for (double delta : {allowance, std::nextafter(allowance, 0.0), std::nextafter(allowance, HUGE_VAL)})
                    for (double sign : {1.0, -1.0}) {
                        std::snprintf(text, sizeof text, "%.17g", a + sign * delta);
                        outputs.emplace_back(text);
                    }
                const char* point = std::strchr(answer, '.');
                const int decimals = point && !std::strchr(answer, 'e') ? static_cast<int>(std::strlen(point + 1)) : 0;
                for (int more = 0; more <= 2; ++more)
                    for (double units : {1.0, 3.0, 9.0, -1.0, -9.0}) {
                        std::snprintf(text, sizeof text, "%.*f", decimals + more, a + units * std::pow(10.0, -(decimals + more)));
                        outputs.emplace_back(text);
                    }
                for (const std::string& output : outputs) {
                    std::string out, ans, one;
                    for (int k = 0; k < 30; ++k) {
                        ans += std::string(answer) + (k % 10 == 9 ? "\n" : " ");
                        out += output + (k % 10 == 9 ? "\n" : " ");
                        one += (k == 17 ? output : std::string(answer)) + (k % 10 == 9 ? "\n" : " ");
                    }
                    for (const std::string& file : {out, one}) {
                        reference::comparison::Place place{};
                        const reference::comparison::Found found = reference::comparison::referenceTokens(file, ans, options, place);
                        const std::string want = reference::comparison::expected(found, place, false);
                        accepted += found == reference::comparison::Found::end;
                        ++checked;
                        for (const std::vector<std::size_t>& sizes : {std::vector<std::size_t>{fake::Whole}, fake::readSchedules()[3].sizes}) {
                            Judged got = judge(tokens, file, ans, options, sizes);
                            ASSERT_EQ(std::to_string(got.code) + "|" + got.comment, want)
                                << output << " for " << answer << ", tolerances " << options.absoluteTolerance << " and "
                                << options.relativeTolerance << ", reads of " << sizes[0];
                        }
                    }
                }
            }
        }
    }
    // Both sides of the edges are met.
    EXPECT_GT(accepted, checked / 5);
    EXPECT_LT(accepted, checked * 4 / 5);
}

// Decimals that share their digits far past the point are passed without their values
// where that is sure; at the tolerance's edge the correctly rounded values decide, even
// when the exact decimals lie inside it: 0.1239999999999999999 rounds to 0.124, 0.001
// and a little more from 0.123. Among many pairs, so that the short pairs' path takes them.
TEST(ReadyTokens, SharedDigitsDecideAsTheValuesAtTheEdge) {
    const TokenOptions absolute3{false, false, 1e-3, -1};
    const TokenOptions relative3{false, false, -1, 1e-3};
    const TokenOptions wide{false, false, 10, -1};
    std::string many;
    for (int k = 0; k < 12; ++k) many += "0.1230 ";
    auto with = [&](const std::string& token) { return many + token + " " + many; };
    runCases({
        {tokens, with("0.1239999999"), with("0.1230"), absolute3, 0},
        {tokens, with("0.1239999999999999999"), with("0.1230"), absolute3, 1},
        {tokens, with("-0.1239999999999999999"), with("-0.1230"), absolute3, 1},
        {tokens, with("0.1229"), with("0.1230"), absolute3, 0},
        {tokens, with("100.0999"), with("100.000"), relative3, 0},
        {tokens, with("1000.999999999999999999"), with("1000.000"), relative3, 0},
        {tokens, with("100.1001"), with("100.000"), relative3, 1},
        {tokens, with("0123.0009"), with("0123.0000"), relative3, 0},
        // Under a tolerance past 1 a pair need share no decimal; a point with no digit is
        // still no number, in the output (a presentation error) or in the answer.
        {tokens, with("."), with(".5"), wide, 2},
        {tokens, with("-.5"), with("-."), wide, 1},
        {tokens, with("5.7"), with("5."), wide, 0},
        {tokens, with("1.2.4"), with("1.2.3"), wide, 1},  // two points: no number
        {tokens, with("1,5"), with("1.5"), absolute3, 2},  // another byte at the point
    });
}

// Numbers read straight from the buffers, a pair at a time among many others, decide as
// the C library's values do: every shape near the quick path's bounds (signs, leading
// zeros, a point anywhere or none, 15 to 20 digits, bodies of 16 and 17 bytes), outputs
// near the tolerance's edge, and tokens that are no numbers.
TEST(ReadyTokens, NumbersInTheBufferDecideAsTheCLibrary) {
    std::mt19937_64 random(5);
    auto digits = [&](std::size_t n) {
        std::string s;
        for (std::size_t k = 0; k < n; ++k) s += static_cast<char>('0' + random() % 10);
        return s;
    };
    auto number = [&] {
        const char* signs[] = {"", "", "-", "+"};
        std::size_t whole = random() % 10, decimals = random() % 4 == 0 ? 0 : random() % 13;
        if (random() % 8 == 0) whole = 15 + random() % 6 - decimals;  // 15 to 20 digits, or fewer
        if (whole > 20) whole = 0;
        std::string text = signs[random() % 4] + digits(whole);
        if (decimals != 0 || random() % 3 == 0) text += '.';
        text += digits(decimals);
        if (whole + decimals == 0) text += '7';
        return text;
    };
    const char* broken[] = {"1.2.3", "-", ".", "-.", "1-2", "+-1", "..1", "1x", "12345678901234.5.", "1e5x"};
    const TokenOptions choices[] = {tolerance6, absolute6, relative6, exactNumbers};
    for (int round = 0; round < 1500; ++round) {
        std::string ans = number(), out;
        double a = std::strtod(ans.c_str(), nullptr);
        switch (random() % 7) {
        case 0: out = broken[random() % 10]; break;
        case 6: {
            // the answer spelled with a fault that its value would pass with
            const char* faults[] = {".", "-", "+", "x", ".0"};
            out = ans + faults[random() % 5];
            if (random() % 2) std::replace(out.begin(), out.end(), '.', random() % 2 ? 'x' : ',');
            if (random() % 4 == 0) out = "-+" + ans;
            if (random() % 4 == 0) ans = "0", out = random() % 2 ? "." : "-.";
            a = std::strtod(ans.c_str(), nullptr);
            break;
        }
        case 1:  // a leading zero more
            out = (ans[0] == '-' ? "-0" : "0") + ans.substr(ans[0] == '-' || ans[0] == '+');
            break;
        default: {
            const double deltas[] = {0, 1e-7, 5e-7, 1e-6, 1.0000001e-6, 2e-6, 1e-3};
            double o = a + (random() % 2 ? 1 : -1) * deltas[random() % 7] * (random() % 2 ? 1 : std::fabs(a));
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random() % 13), o);
            out = text;
        }
        }
        char* end;
        double o = std::strtod(out.c_str(), &end);
        const TokenOptions& options = choices[random() % 4];
        // The tolerance as written: |a - o| <= absolute, or <= relative x |a|.
        bool within = std::fabs(a - o) <= options.absoluteTolerance ||
                      std::fabs(a - o) <= options.relativeTolerance * std::fabs(a);
        int expected = *end != '\0' || out.empty() ? 2 : within ? 0 : 1;
        // Equal numbers, spelled apart, before the pair: enough bytes that its tokens lie
        // well into the buffers; tokens alike after it.
        std::string answerFile = "1 2 3 4 5 6 7 8 9 0 " + ans + "\n";
        std::string outputFile = "1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 0.0 " + out + "\n";
        for (int k = 0; k < 60; ++k) answerFile += "0 ", outputFile += "0 ";
        SCOPED_TRACE(out + " for " + ans);
        reference::comparison::Place place{};
        const std::string want = reference::comparison::expected(
            reference::comparison::referenceTokens(outputFile, answerFile, options, place), place, false);
        ASSERT_EQ(want.substr(0, 1), std::to_string(expected)) << want;
        for (const fake::ReadSizes& reads : fake::readSchedules()) {
            Judged got = judge(tokens, outputFile, answerFile, options, reads.sizes);
            ASSERT_EQ(std::to_string(got.code) + "|" + got.comment, want) << "reads " << reads.name;
        }
    }
}

TEST(ReadyLines, Decisions) {
    runCases({
        {lines, "a b\n", "a b\n", plain, 0},
        {lines, "  a \t b \r\n", "a b", plain, 0},
        {lines, "a\v\fb", "a b", plain, 0},
        {lines, "A", "a", plain, 1},
        {lines, "a b", "a\nb", plain, 1},
        {lines, "a\nb", "a b", plain, 1},
        {lines, "a b c", "a b", plain, 1},
        {lines, "a", "a b", plain, 1},
        // a blank line in the middle counts; trailing blank lines do not
        {lines, "a\n\nb", "a\nb", plain, 1},
        {lines, "a\n\n\n \n", "a", plain, 0},
        {lines, "a", "a\n\n\t\n", plain, 0},
        {lines, "", "\n\n", plain, 0},
        {lines, "\n\n", "", plain, 0},
        // one file ends while the other goes on
        {lines, "a", "a\nb", plain, 2},
        {lines, "a\nb", "a", plain, 2},
        {lines, "a\n\n\nb", "a\n", plain, 2},
        // CR is whitespace inside a line: it ends none
        {lines, "a\rb", "a b", plain, 0},
        {lines, "a\rb", "a\nb", plain, 1},
        {lines, "a\x1a\nb", "a", plain, 1},
        {lines, "a\n\x1a", "a", plain, 2},
    });
}

// Tokens and lines longer than a read block, and the heads of a difference in them.
TEST(ReadyTokens, LongTokensAcrossBlocks) {
    const std::size_t block = StreamBufferSize;
    std::string big(3 * block + 17, 'x');
    std::string other = big;
    other[2 * block + 5] = 'y';
    std::string upper(big.size(), 'X');
    runCases({
        {tokens, big, big, plain, 0},
        {tokens, big, upper, plain, 0},
        {tokens, big, upper, exactCase, 1},
        {tokens, big, other, plain, 1},
        {tokens, big + "x", big, plain, 1},
        {tokens, big, big + " x", plain, 2},
        {tokens, "1" + std::string(block + 3, ' ') + "2", "1 2", plain, 0},
        {tokens, "1" + std::string(block + 3, '\n') + "3", "1 2", plain, 1},
        {lines, big + " " + big + "\n", big + "\t" + big, plain, 0},
        {lines, big + " " + other, big + " " + big, plain, 1},
        {tokens, "1." + std::string(14, '0') + "1" + std::string(block, '0'), "1", exactNumbers, 1},
        {tokens, "1." + std::string(block, '0') + "1", "1", exactNumbers, 0},
        {tokens, "0." + std::string(block, '0') + "1e" + std::to_string(block + 1), "1", exactNumbers, 0},
    });
    Judged cut = judge(tokens, "a " + big, "a " + other, plain, {fake::Whole});
    EXPECT_EQ(cut.comment, cp866("Строка 1, слово 2: \"") + std::string(HeadLength, 'x') + cp866("...\" вместо \"") +
                               std::string(HeadLength, 'x') + "...\"");
}

TEST(ReadyComments, NameThePlaceAndBothTokens) {
    struct Row {
        Kind kind;
        std::string out, ans;
        TokenOptions options;
        std::string comment;
    } rows[] = {
        {tokens, "1 2\n3 x", "1 2 3 4", plain, "Строка 2, слово 4: \"x\" вместо \"4\""},
        {tokens, "1\n\n2", "1 2 3", plain, "Строка 3, слово 3: конец вывода вместо \"3\""},
        {tokens, "1 2\n\n3", "1 2", plain, "Лишнее после слова 2 (строка 1): \"3\""},
        {tokens, "3", "", plain, "Лишнее в выводе: \"3\""},
        {lines, "a\nb\n\nc", "a\nb", plain, "Лишнее после строки 2: \"c\""},
        {tokens, "1.5", "1", tolerance6, "Строка 1, слово 1: \"1.5\" вместо \"1\", вне допуска"},
        {tokens, "a", "1", tolerance6, "Строка 1, слово 1: \"a\" вместо числа \"1\""},
        {tokens, "1\r\n2", "1\n2", spaces_, "Строка 1, после слова 1: пробелы \"\\r\\n\" вместо \"\\n\""},
        {lines, "a b\nc d e", "a b\nc d", plain, "Строка 2, слово 3: \"e\" вместо конца строки"},
        {lines, "a b\nc", "a b\nc d", plain, "Строка 2, слово 2: конец строки вместо \"d\""},
        {lines, "a", "a\n\n\nb", plain, "Строка 4, слово 1: конец вывода вместо \"b\""},
        // whitespace kept: a run's LFs count once it is equal, and not after the answer's end
        {tokens, "1\n2\n3", "1\n2\n4", spaces_, "Строка 3, слово 3: \"3\" вместо \"4\""},
        {tokens, "1\n2\n\n3", "1\n2\n3", spaces_, "Строка 2, после слова 2: пробелы \"\\n\\n\" вместо \"\\n\""},
        {tokens, "1\n2\nx", "1\n2\n", spaces_, "Лишнее после слова 2 (строка 2): \"x\""},
        {tokens, "1\n2", "1\n2\n3", spaces_, "Строка 2, после слова 2: пробелы \"\" вместо \"\\n\""},
    };
    for (const Row& row : rows) {
        for (const fake::ReadSizes& reads : fake::readSchedules()) {
            SCOPED_TRACE(row.out + ", reads " + reads.name);
            EXPECT_EQ(judge(row.kind, row.out, row.ans, row.options, reads.sizes).comment, cp866(row.comment));
        }
    }
}

// Letter case folds the 26 ASCII letters and nothing else, in tokens of every length (one
// byte, the vector's 16 and past them, a long token) and in files long enough for the
// pairs read straight from the buffers: each byte against the byte that differs from it in
// bit 5 only, the pair a letter's two cases exactly when both are letters.
TEST(ReadyTokens, LetterCaseFoldsTheTwentySixLettersOnly) {
    auto white = [](int b) { return (b >= 9 && b <= 13) || b == 32; };
    std::string prefix, suffix;
    for (int k = 0; k < 20; ++k) prefix += "p ";
    for (int k = 0; k < 40; ++k) suffix += " q";
    for (int b = 0; b < 256; ++b) {
        int partner = b ^ 0x20;
        // Whitespace ends a token, and 26 may end the file: neither is a token byte here.
        if (white(b) || white(partner) || b == 26 || partner == 26) continue;
        bool letters = ((b | 0x20) >= 'a' && (b | 0x20) <= 'z');
        for (std::size_t length : {1u, 5u, 16u, 17u, 33u, 100u}) {
            for (std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
                std::string ans(length, 'k'), out(length, 'K');
                ans[at] = static_cast<char>(b);
                out[at] = static_cast<char>(partner);
                for (const fake::ReadSizes& reads : fake::readSchedules()) {
                    SCOPED_TRACE(testing::Message() << "byte " << b << " at " << at << " of " << length << ", reads "
                                                    << reads.name);
                    EXPECT_EQ(judge(tokens, prefix + out + suffix, prefix + ans + suffix, plain, reads.sizes).code,
                              letters ? 0 : 1);
                    EXPECT_EQ(judge(tokens, prefix + ans + suffix, prefix + out + suffix, exactCase, reads.sizes).code, 1);
                }
            }
        }
    }
}

// A comment shows a token's first 96 bytes, with "..." only when more followed: tokens of
// 95, 96 and 97 bytes, the difference first or last, at the end of the file or followed
// by another, by tokens and by lines, read whole or a byte at a time.
TEST(ReadyComments, ATokenIsCutOnlyWhenLongerThanItsHead) {
    auto shown = [](const std::string& token) {
        return token.substr(0, HeadLength) + (token.size() > HeadLength ? "..." : "");
    };
    for (std::size_t length : {HeadLength - 1, HeadLength, HeadLength + 1}) {
        for (std::size_t at : {std::size_t{0}, length - 1}) {
            std::string ans(length, 'a'), out(length, 'a');
            out[at] = 'b';
            for (const char* after : {"", " z"}) {
                for (Kind kind : {tokens, lines}) {
                    for (const fake::ReadSizes& reads : fake::readSchedules()) {
                        SCOPED_TRACE(testing::Message() << length << " bytes, differing at " << at << ", followed by \""
                                                        << after << "\", reads " << reads.name);
                        Judged got = judge(kind, out + after, ans + after, plain, reads.sizes);
                        EXPECT_EQ(got.comment, cp866("Строка 1, слово 1: \"") + shown(out) + cp866("\" вместо \"") +
                                                   shown(ans) + "\"");
                    }
                }
            }
        }
    }
}

// Numbers read from the buffers whole, of every length around the quick reads' bounds (1
// to 20 digits, a sign or none, the point anywhere or nowhere), well inside long files:
// each against a spelling of the same value with more digits, and against one with its
// first digit changed. The verdicts follow from the C library's values and the tolerance
// as it is written: |a - o| <= absolute, or <= relative x |a|.
TEST(ReadyTokens, NumbersOfEveryLengthAroundTheQuickReads) {
    std::mt19937_64 random(20);
    std::string prefix, answerPrefix, suffix;
    for (int k = 0; k < 12; ++k) prefix += std::to_string(k) + ".0 ", answerPrefix += std::to_string(k) + " ";
    for (int k = 0; k < 40; ++k) suffix += " 0";
    const TokenOptions choices[] = {exactNumbers, tolerance6, relative6};
    auto decide = [](double a, double o, const TokenOptions& t) {
        double d = std::fabs(a - o);
        return d <= t.absoluteTolerance || d <= t.relativeTolerance * std::fabs(a) ? 0 : 1;
    };
    for (int round = 0; round < 400; ++round) {
        std::size_t count = 1 + random() % 20;
        std::string digits;
        for (std::size_t k = 0; k < count; ++k) digits += static_cast<char>('0' + (k == 0 ? 1 + random() % 9 : random() % 10));
        std::size_t point = random() % (count + 2);  // past the digits: none
        std::string body = point > count ? digits : digits.substr(0, point) + "." + digits.substr(point);
        const char* signs[] = {"", "-", "+"};
        std::string ans = signs[random() % 3] + body;
        std::string same = ans + (point > count ? ".000" : "000");
        std::string changed = ans;
        std::size_t first = changed.find_first_of("123456789");
        auto shift = static_cast<int>(1 + random() % 8);
        changed[first] = static_cast<char>('1' + (changed[first] - '1' + shift) % 9);
        double a = std::strtod(ans.c_str(), nullptr);
        for (const std::string& out : {same, changed}) {
            double o = std::strtod(out.c_str(), nullptr);
            const TokenOptions& options = choices[random() % 3];
            for (const fake::ReadSizes& reads : fake::readSchedules()) {
                SCOPED_TRACE(out + " for " + ans + ", reads " + reads.name);
                Judged got = judge(tokens, prefix + out + suffix, answerPrefix + ans + suffix, options, reads.sizes);
                EXPECT_EQ(got.code, decide(a, o, options)) << got.comment;
            }
        }
    }
}

// The values of decimals with more digits than a double holds exactly, and 19 at most,
// each judged equal to a spelling with more digits only when the C library gives both
// the same value.
TEST(ReadyTokens, LongDecimalsTakeTheirCorrectlyRoundedValue) {
    std::string prefix, answerPrefix, suffix;
    for (int k = 0; k < 12; ++k) prefix += std::to_string(k) + ".0 ", answerPrefix += std::to_string(k) + " ";
    for (int k = 0; k < 40; ++k) suffix += " 0";
    // Each, its digits' value rounded to a double and then divided by a power of ten, is
    // an ulp off the correctly rounded value: digits just past 2^53, up to 2^54, and more.
    const char* answers[] = {"9085665611.316637",    "-9405.756116939231",  "1424079.3158060621",
                             "175.34352882302365",   "1065900518989350.5",  "-1330438295045.4383",
                             "6774970.03578644190",  "67969902182.74751877", "440310.41049645076",
                             "745682469858603.81",   "4181453110150182.245", "13503560511892888.9",
                             "-92833192038810.392"};
    for (const char* ans : answers) {
        char correct[40];
        std::snprintf(correct, sizeof correct, "%.17g", std::strtod(ans, nullptr));
        for (const std::string& out : {std::string(ans) + "000", std::string(correct)}) {
            SCOPED_TRACE(out + " for " + ans);
            EXPECT_EQ(judge(tokens, prefix + out + suffix, answerPrefix + ans + suffix, exactNumbers,
                            {fake::Whole}).code, 0);
        }
    }
}

// Token and line numbers in a comment over files of short tokens, each pair spelled apart
// but equal (letter case, or the same number), between runs of whitespace of every kind,
// the same or different in the two files, up to a difference: the line counts the
// output's LFs before it, the token its place in the files.
TEST(ReadyComments, CountTokensAndLinesOverEveryRunOfWhitespace) {
    std::mt19937 random(21);
    const char* runs[] = {" ", "  ", "\n", "\n\n", " \n", "\n ", "\t", "\r", "\v", "\f", "\r\n", "   \n\t"};
    constexpr std::size_t kinds = sizeof runs / sizeof runs[0];
    for (int round = 0; round < 300; ++round) {
        bool numbers = round % 2 != 0;
        std::size_t count = 1 + random() % 200, differs = 1 + random() % count;
        std::string out, ans;
        std::uint64_t lineEnds = 0;
        for (std::size_t k = 1; k <= count; ++k) {
            std::string a = numbers ? std::to_string(k % 97) : std::string(1, static_cast<char>('a' + k % 26));
            std::string o = numbers ? a + ".0" : std::string(1, static_cast<char>('A' + k % 26));
            if (k == differs) {
                o = numbers ? a + "1" : o + "x";
                char comment[200];
                std::snprintf(comment, sizeof comment, "Строка %llu, слово %zu: \"%s\" вместо \"%s\"%s",
                              static_cast<unsigned long long>(lineEnds + 1), k, o.c_str(), a.c_str(),
                              numbers ? ", вне допуска" : "");
                for (const fake::ReadSizes& reads : fake::readSchedules()) {
                    SCOPED_TRACE("round " + std::to_string(round) + ", reads " + reads.name);
                    EXPECT_EQ(judge(tokens, out + o + " 1 2 3" + std::string(80, ' '), ans + a + " 1 2 3",
                                    numbers ? tolerance6 : plain, reads.sizes)
                                  .comment,
                              cp866(comment));
                }
                break;
            }
            std::string outRun = runs[random() % kinds];
            std::string ansRun = random() % 2 ? outRun : runs[random() % kinds];
            lineEnds += static_cast<std::uint64_t>(std::count(outRun.begin(), outRun.end(), '\n'));
            out += o + outRun;
            ans += a + ansRun;
        }
    }
}

// A token of 31 bytes, the most the pairs of short tokens take, followed by a run of two
// blanks in either file: the run is whitespace between tokens 1 and 2, never an empty pair.
TEST(ReadyComments, ARunAfterTheLongestShortTokenCountsNoToken) {
    const std::string y31(31, 'y'), tail(64, ' ');
    struct Row {
        std::string out, ans;
    } rows[] = {
        {y31 + "  b" + tail, y31 + "  c" + tail},
        {y31 + " b" + tail, y31 + "  c" + tail},
        {y31 + "  b" + tail, y31 + " c" + tail},
        {y31 + "\n\tb" + tail, y31 + "  c" + tail},
    };
    for (const Row& row : rows)
        for (std::size_t size : {std::size_t{1}, fake::Whole}) {
            SCOPED_TRACE(row.out + ", reads of " + std::to_string(size));
            Judged got = judge(tokens, row.out, row.ans, plain, {size});
            EXPECT_EQ(got.code, 1);
            EXPECT_EQ(got.comment, cp866(row.out[32] == '\t' ? "Строка 2, слово 2: \"b\" вместо \"c\""
                                                               : "Строка 1, слово 2: \"b\" вместо \"c\""));
        }
}

// The real-number syntax, and the value beside what the C library makes of the same text.
TEST(RealNumbers, SyntaxAndValue) {
    struct Row {
        std::string token;
        bool number;
        double value;
    } rows[] = {
        {"5", true, 5},          {"+5", true, 5},         {"-5", true, -5},        {".5", true, 0.5},
        {"5.", true, 5},         {"1e-3", true, 1e-3},    {"1E+3", true, 1e3},     {"0x10", true, 16},
        {"0X1F", true, 31},      {"0x.", true, 0},        {"0x", false, 0},        {"0x1p3", true, 8},
        {"0x1.8p1", true, 3},    {"-0x.8", true, -0.5},   {"1e", true, 1},         {"1.5e-", true, 1.5},
        {"0x1p", true, 1},       {"0x1p+", true, 1},      {"1e-400", true, 0},     {"0e999999999999", true, 0},
        {"007", true, 7},        {"1e308", true, 1e308},  {"4.9e-324", true, 4.9e-324},
        {"", false, 0},          {"+", false, 0},         {".", false, 0},         {"-.", false, 0},
        {"e5", false, 0},        {".e5", false, 0},       {"1e999", false, 0},     {"1.8e308", false, 0},
        {"inf", false, 0},       {"-infinity", false, 0}, {"nan", false, 0},       {"NaN(1)", false, 0},
        {"1.2.3", false, 0},     {"1e5e", false, 0},      {"--1", false, 0},       {"0x1g", false, 0},
        {"1,5", false, 0},       {"$10", false, 0},       {"1e+-3", false, 0},     {std::string("1\0", 2), false, 0},
        {"0x1p99999", false, 0}, {"0x1p-99999", true, 0}, {"-0x", false, 0},       {"0xp3", false, 0},
        {"0x.p1", false, 0},     {"0x.8p1", true, 1},     {"0x1.p1", true, 2},     {"00x1", false, 0},
        // a binary exponent after a hexadecimal fraction: signed, dangling, or no exponent
        {"0x1.8p+1", true, 3},   {"0x1.8P-1", true, 0.75}, {"0x.8p-1", true, 0.25}, {"0X1.P+2", true, 4},
        {"0x1.8p", true, 1.5},   {"0x.8p-", true, 0.5},   {"0x1.8g", false, 0},    {"0x.8x", false, 0},
        {"0x1.8.", false, 0},    {"0x1.8e1", true, 0x1.8e1p0}, {"0x.p", false, 0},  {"0x.8pp1", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.token);
        double value = -1;
        ASSERT_EQ(parseReal(row.token, value), row.number);
        if (row.number) {
            EXPECT_EQ(value, row.value);
        }
    }
    double negativeZero = 1;
    ASSERT_TRUE(parseReal("-0", negativeZero));
    EXPECT_TRUE(std::signbit(negativeZero));
}

// Every short token over the bytes the syntax turns on is a number exactly when the C
// library's %lf reads all of it to a finite value, and then has that value. The C library
// meant is the judging systems' own, on Linux: Windows's reads some tokens otherwise
// (0xp as 0), and the ready checkers decide there as they do on Linux.
TEST(RealNumbers, ShortTokensAreNumbersAsTheCLibraryReadsThem) {
#ifdef _WIN32
    GTEST_SKIP() << "the reference is the GNU C library's %lf";
#endif
    const char alphabet[] = "018fxX.pPeE+-g";
    const std::size_t size = sizeof alphabet - 1;
    std::size_t disagreements = 0;
    for (const char* lead : {"", "0x", "-0X", "+", "1"}) {
        for (std::size_t length = 0; length <= 5; ++length) {
            std::size_t total = 1;
            for (std::size_t k = 0; k < length; ++k) total *= size;
            for (std::size_t n = 0; n < total; ++n) {
                std::string token = lead;
                for (std::size_t k = 0, rest = n; k < length; ++k, rest /= size) token += alphabet[rest % size];
                double expected = 0, value = 0;
                int used = -1;
                bool number = !token.empty() && std::sscanf(token.c_str(), "%lf%n", &expected, &used) == 1 &&
                              used == static_cast<int>(token.size()) && std::isfinite(expected);
                bool got = parseReal(token, value);
                if (got != number || (number && value != expected)) {
                    if (++disagreements <= 10) ADD_FAILURE() << token << ": " << got << " " << value << ", the C library "
                                                             << number << " " << expected;
                }
            }
        }
    }
    EXPECT_EQ(disagreements, 0u);
}

// Correct rounding: every shape of decimal, long ones too, equals strtod of the whole text,
// which the C library rounds correctly however long it is.
TEST(RealNumbers, RoundsAsTheCLibraryDoes) {
    std::mt19937_64 random(7);
    auto digits = [&](std::size_t n) {
        std::string s;
        for (std::size_t k = 0; k < n; ++k) s += static_cast<char>('0' + random() % 10);
        return s;
    };
    std::vector<std::string> texts = {
        "9007199254740993", "9007199254740992.5", "2.2250738585072011e-308", "1.7976931348623157e308",
        "1.7976931348623158e308", "0.1", "123456789012345678901234567890",
        // halfway between two doubles, then a digit far behind that decides
        "9007199254740993" + std::string(900, '0'), "9007199254740993" + std::string(900, '0') + "1",
        "0." + std::string(400, '0') + "1e400", "0x1.fffffffffffff8p0", "0x1.fffffffffffff80000001p0",
    };
    for (int k = 0; k < 3000; ++k) {
        std::string t = digits(1 + random() % 25);
        std::size_t point = random() % 2 ? random() % t.size() : t.size();
        std::string exponent;
        if (random() % 2) exponent = 'e' + std::to_string(static_cast<int>(random() % 700) - 350);
        std::string text = t.substr(0, point);
        if (point < t.size()) text.push_back('.');
        text.append(t, point, std::string::npos);
        text.append(exponent);
        texts.push_back(text);
    }
    for (int k = 0; k < 50; ++k) texts.push_back(digits(700 + random() % 300) + "e-" + std::to_string(random() % 400));
    // Hexadecimal ones past the digits kept, a non-zero digit among those dropped, so that
    // the value held is a bounded copy; halfway cases among them, decided by that digit.
    auto hexDigits = [&](std::size_t n) {
        std::string s;
        for (std::size_t k = 0; k < n; ++k) s += "0123456789abcdef"[random() % 16];
        return s;
    };
    for (int k = 0; k < 50; ++k) {
        std::string t = "0x" + hexDigits(1 + random() % 4) + "." + hexDigits(770 + random() % 300) + "1";
        if (random() % 2) t += "p" + std::to_string(static_cast<int>(random() % 2000) - 1000);
        texts.push_back(t);
    }
    texts.push_back("0x1.00000000000008" + std::string(800, '0') + "1p0");
    texts.push_back("-0x1.00000000000018" + std::string(800, '0') + "1p-1");
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        errno = 0;
        double expected = std::strtod(t.c_str(), nullptr);
        double value;
        bool number = parseReal(t, value);
        ASSERT_EQ(number, std::isfinite(expected));
        if (number) {
            EXPECT_EQ(value, expected);
        }
    }
}

TEST(RealNumbers, Tolerance) {
    EXPECT_TRUE(withinTolerance(1, 1 + 1e-6, 1e-6, -1));
    EXPECT_FALSE(withinTolerance(1, 1 + 2e-6, 1e-6, -1));
    EXPECT_TRUE(withinTolerance(1e6, 1e6 + 1, -1, 1e-6));
    EXPECT_TRUE(withinTolerance(-1e6, -1e6 - 1, -1, 1e-6));
    EXPECT_FALSE(withinTolerance(0, 1e-300, -1, 1e-6));
    EXPECT_TRUE(withinTolerance(2, 2, -0.0, -1));
    EXPECT_FALSE(withinTolerance(2, 2, -1, -1));
    EXPECT_FALSE(withinTolerance(1e308, -1e308, 1e300, 1e-6));
    // The relative allowance scales with the answer, not the output: at its very edge,
    // from either side and with either sign.
    struct Row {
        double answer, output;
        bool within;
    } rows[] = {{64, 63, true}, {-64, -63, true}, {64, 65, true}, {-64, -65, true}, {64, 65.03125, false},
                {-64, -65.03125, false}, {64, 62.96875, false}, {63, 64, false}, {65, 64, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.output << " for " << row.answer);
        EXPECT_EQ(withinTolerance(row.answer, row.output, -1, 1.0 / 64), row.within);
    }
}

// readReal: values, and faults routed by whose file it is.
TEST(RealNumbers, Reader) {
    fake::reset({"check"});
    // a token longer than the comment's bytes, scanned whole
    fake::addFile("out", {"  1.5\n-2e3 0." + std::string(700, '0') + "5e700\t" + std::string(300, '7') + "x abc"});
    // Lives outside the run, so the values read before the checker ended are still there to be
    // compared.
    std::vector<double> got;
    testing_support::InProcessRun run = testing_support::runInProcess([&] {
        // Set by hand, because runChecker isn't used here and the arguments name no result file.
        resultFileName = "res";
        // The last argument tells whose file it is, and that decides where a fault goes: the
        // result file for the output, a checker failure for the answer.
        open(outputStream, "out", output);
        // Has no exit of its own: readReal ends the run at the 300 sevens followed by x, so "abc"
        // is not reached.
        for (;;) got.push_back(readReal(outputStream));
    });
    // The third value is 5e-701 * 1e700 = 0.5, which comes out right only if all 700 zeros are
    // counted.
    EXPECT_EQ(got, (std::vector<double>{1.5, -2000, 0.5}));
    EXPECT_NE(run.written["res"].find(cp866("Вместо \"" + std::string(200, '7'))), std::string::npos);
    fake::reset({"check"});
    fake::addFile("ans", {" "});
    run = testing_support::runInProcess([&] {
        open(answerStream, "ans", answer);
        readReal(answerStream);
    });
    // A missing number in the answer file is not the contestant's fault, so it ends in exit code 5
    // and a console message that names the file.
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_NE(run.console.find(cp866("ожидалось вещественное число (ans)")), std::string::npos);
}

// The kernels' contracts, byte by byte, written apart from the library's own plain kernels.
bool spaceModel(unsigned char b) { return (b >= 9 && b <= 13) || b == 32; }
bool sameModel(unsigned char a, unsigned char b, bool exact) {
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
    return exact ? a == b : fold(a) == fold(b);
}
std::size_t runLengthModel(const unsigned char* from, std::size_t count, bool space) {
    std::size_t k = 0;
    while (k < count && spaceModel(from[k]) == space) ++k;
    return k;
}
std::size_t firstDifferenceModel(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact) {
    std::size_t k = 0;
    while (k < count && sameModel(a[k], b[k], exact)) ++k;
    return k;
}
std::size_t alikeLengthModel(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                             detail::Spaces spaces) {
    std::size_t k = 0;
    for (; k < count; ++k) {
        if (sameModel(a[k], b[k], exact)) continue;
        bool bothSpace = spaceModel(a[k]) && spaceModel(b[k]);
        if (spaces == detail::Spaces::any && bothSpace) continue;
        if (spaces == detail::Spaces::insideLine && bothSpace && a[k] != '\n' && b[k] != '\n') continue;
        break;
    }
    return k;
}
std::size_t sameTokenLengthModel(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact) {
    std::size_t k = 0;
    while (k < count && !spaceModel(a[k]) && sameModel(a[k], b[k], exact)) ++k;
    return k;
}
// `last`: the whitespace byte after the last token that one follows, or one past the last
// LF when `lines` (a line's stretch counts no tokens); the LFs and token starts before it.
detail::Stretch stretchModel(const unsigned char* from, std::size_t count, bool lines) {
    std::size_t last = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (lines ? from[k] == '\n' : spaceModel(from[k]) && k > 0 && !spaceModel(from[k - 1])) last = lines ? k + 1 : k;
    }
    detail::Stretch stretch{0, 0, last};
    for (std::size_t k = 0; k < last; ++k) {
        stretch.lineEnds += from[k] == '\n';
        if (!lines) stretch.starts += !spaceModel(from[k]) && (k == 0 || spaceModel(from[k - 1]));
    }
    return stretch;
}

// Every step, the vector ones and the plain one, gives what its contract gives, at every
// length and offset: over the bytes at the bounds of whitespace and of the letters, or over
// any byte, with letters in their other case and any bit of any byte flipped.
TEST(CompareSteps, VectorEqualsPlain) {
    std::mt19937 random(3);
    const unsigned char alphabet[] = {'a', 'A', 'z', 'Z', ' ', '\n', '\t', '\v', '\f', '\r', 26, 0, 0x80, 0xC1, '@', '[',
                                      '`', '{', 8, 14, 31, 33, 0xE1, 0xFF};
    constexpr unsigned letters = sizeof alphabet;
    std::vector<unsigned char> a(5000), b(5000);
    auto draw = [&](unsigned spread) {
        return spread == 256 ? static_cast<unsigned char>(random()) : alphabet[random() % spread];
    };
    for (int round = 0; round < 600; ++round) {
        const unsigned spreads[] = {letters, 2, 3, 4, 256, 16};
        unsigned spread = spreads[round % 6];
        for (std::size_t k = 0; k < a.size(); ++k) {
            a[k] = round % 2 ? draw(spread) : 'q';
            b[k] = a[k];
            if (random() % 700 == 0) b[k] = draw(round % 4 == 1 ? 256 : letters);
            if (random() % 500 == 0) b[k] = static_cast<unsigned char>(a[k] ^ (1u << (random() % 8)));
            // Bit 5 is a letter's case: of letters alone, or of any byte, which folds alike
            // only when both are letters.
            bool letter = (a[k] | 0x20) >= 'a' && (a[k] | 0x20) <= 'z';
            if (random() % 3 == 0 && (letter || round % 3 == 2)) b[k] = a[k] ^ 0x20;
            // Whitespace of another kind, which a stretch alike takes for the same.
            if (random() % 4 == 0 && isWhitespace(a[k])) b[k] = static_cast<unsigned char>(" \n\t\v\f\r"[random() % 6]);
        }
        std::size_t from = random() % 64, count = random() % (a.size() - from);
        const detail::CompareKernels& kernels = detail::filledCompareKernels();
        for (bool flag : {false, true}) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", " << count << " bytes from " << from
                                            << (flag ? ", lines, exact" : ""));
            const unsigned char *at = a.data() + from, *other = b.data() + from;
            for (auto runLength : kernels.runLengths) {
                if (runLength) {
                    ASSERT_EQ(runLength(at, count, flag), runLengthModel(at, count, flag));
                }
            }
            for (auto differ : kernels.differs) {
                if (differ) {
                    ASSERT_EQ(differ(at, other, count, flag), firstDifferenceModel(at, other, count, flag));
                }
            }
            for (auto alike : kernels.alikes) {
                if (!alike) continue;
                for (detail::Spaces spaces : {detail::Spaces::same, detail::Spaces::any, detail::Spaces::insideLine}) {
                    ASSERT_EQ(alike(at, other, count, flag, spaces), alikeLengthModel(at, other, count, flag, spaces));
                }
            }
            for (auto sameToken : kernels.sameTokens) {
                if (sameToken) {
                    ASSERT_EQ(sameToken(at, other, count, flag), sameTokenLengthModel(at, other, count, flag));
                }
            }
            const detail::Stretch byBytes = stretchModel(at, count, flag);
            for (auto stretch : kernels.stretches) {
                if (!stretch) continue;
                const detail::Stretch counted = stretch(at, count, flag);
                ASSERT_EQ(counted.last, byBytes.last);
                ASSERT_EQ(counted.lineEnds, byBytes.lineEnds);
                ASSERT_EQ(counted.starts, byBytes.starts);
            }
        }
    }
}


// What a pairs step may take, worked out from its contract: pairs of short tokens, one
// whitespace byte after each, whose bytes are equal (letters folded unless exact) or,
// comparing numbers, whose values by the C library are within the tolerance; a pair
// followed by more whitespace is the last. It takes no other pair, nor more than
// ShortPairs, and may stop sooner wherever its steps end. Where it stops, each view stands
// at the end of the last token taken or at the whitespace byte after it.
struct PairsBounds {
    std::size_t most = 0;
    std::vector<std::size_t> outputEnds, answerEnds;  // each pair's token ends
};

PairsBounds pairsModel(detail::View out, detail::View ans, const TokenOptions& options, bool numbers) {
    PairsBounds b;
    std::size_t o = 0, a = 0;
    auto tokenEnd = [](detail::View v, std::size_t from) {
        std::size_t k = from;
        while (k < v.count && k - from < 32 && !spaceModel(v.bytes[k])) ++k;
        return k;
    };
    while (b.most < detail::ShortPairs) {
        const std::size_t oe = tokenEnd(out, o), ae = tokenEnd(ans, a);
        // A token that is no short one, or one at the view's end, is not a pair to take.
        if (oe == o || ae == a || oe == out.count || ae == ans.count || !spaceModel(out.bytes[oe]) ||
            !spaceModel(ans.bytes[ae]))
            break;
        const std::string_view x(reinterpret_cast<const char*>(out.bytes) + o, oe - o);
        const std::string_view y(reinterpret_cast<const char*>(ans.bytes) + a, ae - a);
        bool equal = x.size() == y.size() &&
                     std::equal(x.begin(), x.end(), y.begin(), [&](char p, char q) {
                         return sameModel(static_cast<unsigned char>(p), static_cast<unsigned char>(q), options.caseSensitive);
                     });
        double expected = 0, got = 0;
        bool within = numbers && reference::comparison::number(y, expected) && reference::comparison::number(x, got) &&
                      (std::fabs(expected - got) <= options.absoluteTolerance ||
                       std::fabs(expected - got) <= options.relativeTolerance * std::fabs(expected));
        if (!equal && !within) break;
        ++b.most;
        b.outputEnds.push_back(oe);
        b.answerEnds.push_back(ae);
        o = oe + 1;
        a = ae + 1;
        // A pair followed by anything but one whitespace byte and a token is the last.
        if (o == out.count || a == ans.count || spaceModel(out.bytes[o]) || spaceModel(ans.bytes[a])) break;
    }
    return b;
}

// Each pairs kernel takes only what its contract lets it take, leaves the views where it
// lets them stand, and takes what the first kernel takes, over files of numbers and words that are alike, near and not, with the
// slack a stream's buffer has around its bytes.
TEST(CompareSteps, EveryPairsKernelTakesTheSamePairs) {
    std::mt19937 random(7);
    // With bytes next to the digits' class, which a decimal must not take for digits.
    // And decimals near each other: within a relative 3e-6 of 10, and off it by a digit that
    // the shared ones alone would let pass under a looser table.
    const char* words[] = {"1", "-2.5", "0.1230", "0.12:9", "abc", "ABC", "0.1/30", "1e5", "100.000", "x\x01y",
                           "10.00000", "10.00009", "10.00002"};
    constexpr auto wordCount = static_cast<unsigned>(std::size(words));
    const char* spaces[] = {" ", "\n", "\t", "  ", "\r\n"};
    const detail::CompareKernels& kernels = detail::filledCompareKernels();
    if (kernels.pairs[0] == detail::takePairsPlain) GTEST_SKIP() << "a build without the vector steps takes no pairs";
    std::size_t taken = 0;
    for (int round = 0; round < 300; ++round) {
        std::string out(64, '\0'), ans(64, '\0');  // the slack before the views
        const std::size_t front = out.size();
        for (int k = 0; k < 60; ++k) {
            std::string word = words[random() % wordCount], space = spaces[random() % 5];
            ans += word + space;
            if (random() % 8 == 0) word = words[random() % wordCount];
            if (random() % 16 == 0) space = spaces[random() % 5];
            out += word + space;
        }
        out += std::string(64, '\0');  // and after them
        ans += std::string(64, '\0');
        const detail::View o{reinterpret_cast<const unsigned char*>(out.data()) + front, out.size() - front - 64};
        const detail::View a{reinterpret_cast<const unsigned char*>(ans.data()) + front, ans.size() - front - 64};
        const TokenOptions wide{false, false, 0.5, -1};
        const TokenOptions relative3{false, false, -1, 3e-6};
        for (const TokenOptions& options : {plain, exactCase, tolerance6, absolute6, exactNumbers, wide, relative3}) {
            const bool numbers = comparesNumbers(options);
            const detail::PairRules rules{options.caseSensitive, numbers ? &detail::nearTable(options) : nullptr,
                                          options.absoluteTolerance, options.relativeTolerance};
            const detail::PairsTaken first = kernels.pairs[0](o, a, rules);
            taken += first.pairs;
            const PairsBounds bounds = pairsModel(o, a, options, numbers);
            for (auto pairs : kernels.pairs) {
                if (!pairs || pairs == detail::takePairsPlain) continue;
                const detail::PairsTaken other = pairs(o, a, rules);
                ASSERT_LE(other.pairs, bounds.most) << "round " << round;
                if (other.pairs == 0) {
                    ASSERT_EQ(other.output, 0u);
                    ASSERT_EQ(other.answer, 0u);
                } else {
                    const std::size_t oe = bounds.outputEnds[other.pairs - 1], ae = bounds.answerEnds[other.pairs - 1];
                    ASSERT_TRUE(other.output == oe || other.output == oe + 1) << "round " << round << ": " << other.output;
                    ASSERT_TRUE(other.answer == ae || other.answer == ae + 1) << "round " << round << ": " << other.answer;
                }
                ASSERT_EQ(other.lineEnds, static_cast<std::uint64_t>(std::count(o.bytes, o.bytes + other.output, '\n')));
                ASSERT_EQ(other.pairs, first.pairs) << "round " << round;
                ASSERT_EQ(other.output, first.output);
                ASSERT_EQ(other.answer, first.answer);
                ASSERT_EQ(other.lineEnds, first.lineEnds);
            }
        }
    }
    // The files give the kernels pairs to take, not only stops at once.
    EXPECT_GT(taken, 1000u);
}

}  // namespace
}  // namespace checker
