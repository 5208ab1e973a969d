// A validator over a fuzzed format and file, read a fuzzed number of bytes at a time: its
// exit code and the LINE:COLUMN of its message must be the model's. The model is written
// from the rules of exact validation alone, on the whole file in a string: a token is the
// run of printable bytes but the blank from where the reader stands, an integer is
// -?(0|[1-9][0-9]*) but -0, compared with its bounds as decimal text, a real likewise
// with its point, and every fault stands at the first byte of its token or at the byte
// where a blank, a line end or the end was expected.
//
// Input: a byte of the read size, a byte of the number of steps (1 to 8), one byte per
// step, then the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "checker/detail/validate.h"
#include "checker/validate.h"
#include "fuzz/properties.h"
#include "tests/support/in_process.h"

namespace v = checker::validate;

namespace {

struct IntegerBounds {
    std::int64_t low, high;
    const char* lowText;
    const char* highText;
};
constexpr IntegerBounds integerBounds[] = {
    {0, 0, "0", "0"},
    {-5, 5, "-5", "5"},
    {1, 100, "1", "100"},
    {INT64_MIN, INT64_MAX, "-9223372036854775808", "9223372036854775807"},
    {-1000000000, 1000000000, "-1000000000", "1000000000"},
    {9223372036854775806, INT64_MAX, "9223372036854775806", "9223372036854775807"},
};

struct RealBounds {
    const char* low;
    const char* high;
    int minDecimals, maxDecimals;
};
constexpr RealBounds realBounds[] = {
    {"0", "1", 0, 2}, {"-1.5", "2.25", 1, 3}, {"0", "10", 0, 7}, {"-0.001", "0.001", 3, 5}, {"-1", "1", 0, 0},
};

struct WordShape {
    std::size_t low, high;
    const v::ByteSet* bytes;
};
const WordShape wordShapes[] = {{1, 3, &v::lowercase}, {0, 5, &v::digits}, {2, 2, &v::visible}};

enum Kind { integerStep, blankStep, lineEndStep, realStep, wordStep, runStep, Kinds };
// A step of the format: its kind and a choice, 0 to 42: the bounds or shape (the choice
// modulo their count); a real's forms (choice / 5, a bit each: -0, .5, 5., -0.0); a run's length
// (choice / 6 % 4) and its separator (a line end from 24 on).
struct Step {
    Kind kind;
    unsigned choice;
};
std::vector<Step> steps;

v::RealForms formsOf(unsigned choice) {
    v::RealForms forms;
    forms.negativeZero = choice & 1;
    forms.leadingPoint = choice & 2;
    forms.trailingPoint = choice & 4;
    forms.negativeZeroDecimals = choice & 8;
    return forms;
}

void routine(const v::Arguments&) {
    for (const Step& s : steps) {
        switch (s.kind) {
        case integerStep: {
            const IntegerBounds& b = integerBounds[s.choice % std::size(integerBounds)];
            v::integer("x", b.low, b.high);
            break;
        }
        case blankStep: v::space(); break;
        case lineEndStep: v::lineEnd(); break;
        case realStep: {
            const RealBounds& b = realBounds[s.choice % std::size(realBounds)];
            v::real("r", b.low, b.high, b.minDecimals, b.maxDecimals, formsOf(s.choice / 5));
            break;
        }
        case wordStep: {
            const WordShape& w = wordShapes[s.choice % std::size(wordShapes)];
            v::word("w", w.low, w.high, *w.bytes);
            break;
        }
        case runStep: {
            const IntegerBounds& b = integerBounds[s.choice % std::size(integerBounds)];
            v::integers("a", s.choice / 6 % 4, b.low, b.high, nullptr, s.choice >= 24 ? '\n' : ' ');
            break;
        }
        default: break;
        }
    }
}

// The model.

struct Fault {};  // thrown at the first fault, which `at` holds
std::size_t at;
std::string file;

[[noreturn]] void fault() { throw Fault{}; }

std::string tokenAt(std::size_t p) {
    std::size_t q = p;
    while (q < file.size() && static_cast<unsigned char>(file[q]) > 32 && static_cast<unsigned char>(file[q]) < 127)
        ++q;
    return file.substr(p, q - p);
}

bool allDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// Compares non-negative decimal texts: integer parts without leading zeros, fractions.
int compareMagnitude(std::string wholeA, std::string fracA, std::string wholeB, std::string fracB) {
    auto strip = [](std::string& w) {
        w.erase(0, w.find_first_not_of('0') == std::string::npos ? w.size() : w.find_first_not_of('0'));
    };
    strip(wholeA), strip(wholeB);
    if (wholeA.size() != wholeB.size()) return wholeA.size() < wholeB.size() ? -1 : 1;
    if (wholeA != wholeB) return wholeA < wholeB ? -1 : 1;
    std::size_t n = std::max(fracA.size(), fracB.size());
    fracA.resize(n, '0'), fracB.resize(n, '0');
    return fracA == fracB ? 0 : fracA < fracB ? -1 : 1;
}

struct Number {
    bool negative;
    std::string whole, frac;
};

Number split(const std::string& text) {
    Number n{!text.empty() && text[0] == '-', "", ""};
    std::string body = text.substr(n.negative);
    std::size_t point = body.find('.');
    n.whole = body.substr(0, point);
    if (point != std::string::npos) n.frac = body.substr(point + 1);
    return n;
}

int compareNumbers(const std::string& a, const std::string& b) {
    Number x = split(a), y = split(b);
    auto isZero = [](const Number& n) {
        return n.whole.find_first_not_of('0') == std::string::npos && n.frac.find_first_not_of('0') == std::string::npos;
    };
    int sx = isZero(x) ? 0 : x.negative ? -1 : 1, sy = isZero(y) ? 0 : y.negative ? -1 : 1;
    if (sx != sy) return sx < sy ? -1 : 1;
    return sx * compareMagnitude(x.whole, x.frac, y.whole, y.frac);
}

void modelByte(char expected) {
    if (at >= file.size() || file[at] != expected) fault();
    ++at;
}

void modelInteger(const IntegerBounds& b) {
    std::string t = tokenAt(at);
    std::string digits = t.substr(!t.empty() && t[0] == '-');
    if (!allDigits(digits) || (digits.size() > 1 && digits[0] == '0') || t == "-0") fault();
    if (compareNumbers(t, b.lowText) < 0 || compareNumbers(t, b.highText) > 0) fault();
    at += t.size();
}

void modelReal(const RealBounds& b, unsigned formChoice) {
    v::RealForms forms = formsOf(formChoice);
    std::string t = tokenAt(at);
    Number n = split(t);
    bool point = t.find('.') != std::string::npos;
    if (n.whole.empty() && n.frac.empty()) fault();
    if (!n.whole.empty() && !allDigits(n.whole)) fault();
    if (!n.frac.empty() && !allDigits(n.frac)) fault();
    if (n.whole.empty() && !forms.leadingPoint) fault();
    if (point && n.frac.empty() && !forms.trailingPoint) fault();
    if (n.whole.size() > 1 && n.whole[0] == '0') fault();
    bool zero = n.whole.find_first_not_of('0') == std::string::npos && n.frac.find_first_not_of('0') == std::string::npos;
    if (n.negative && zero && !(point ? forms.negativeZeroDecimals : forms.negativeZero)) fault();
    if (compareNumbers(t, b.low) < 0 || compareNumbers(t, b.high) > 0) fault();
    if (n.frac.size() < static_cast<std::size_t>(b.minDecimals) || n.frac.size() > static_cast<std::size_t>(b.maxDecimals))
        fault();
    at += t.size();
}

void modelWord(const WordShape& w) {
    std::size_t q = at;
    while (q < file.size() && file[q] != ' ' && file[q] != '\n') {
        if (!w.bytes->bytes.contains(static_cast<unsigned char>(file[q]))) fault();
        ++q;
    }
    if (q - at < w.low || q - at > w.high) fault();
    at = q;
}

// The model's outcome: true when valid, else the fault's place in `at`.
bool model() {
    at = 0;
    try {
        for (const Step& s : steps) {
            switch (s.kind) {
            case integerStep: modelInteger(integerBounds[s.choice % std::size(integerBounds)]); break;
            case blankStep: modelByte(' '); break;
            case lineEndStep: modelByte('\n'); break;
            case realStep: modelReal(realBounds[s.choice % std::size(realBounds)], s.choice / 5); break;
            case wordStep: modelWord(wordShapes[s.choice % std::size(wordShapes)]); break;
            case runStep:
                for (unsigned k = 0; k < s.choice / 6 % 4; ++k) {
                    if (k > 0) modelByte(s.choice >= 24 ? '\n' : ' ');
                    modelInteger(integerBounds[s.choice % std::size(integerBounds)]);
                }
                break;
            default: break;
            }
        }
        if (at != file.size()) fault();
        return true;
    } catch (Fault) {
        return false;
    }
}

void require(bool property) {
    if (!property) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input input{data, size};
    std::size_t chunk = input.take() % 8;
    std::size_t count = 1 + input.take() % 8;
    steps.clear();
    for (std::size_t k = 0; k < count; ++k) {
        std::uint8_t b = input.take();
        steps.push_back({static_cast<Kind>(b % Kinds), static_cast<unsigned>(b / Kinds)});
    }
    file = std::string(input.rest(1 << 16));

    fake::reset({"validator"});
    fake::addFile("test.file", {file});
    fake::setReadChunk(chunk == 0 ? static_cast<std::size_t>(-1) : chunk);
    v::file = {};
    testing_support::InProcessRun run =
        testing_support::runInProcess([] { v::detail::run(0, nullptr, routine, false, "test.file"); });
    const std::string& message = fake::record().standardError;

    bool valid = model();
    if (valid) {
        require(run.exitCode == 42);
        return 0;
    }
    require(run.exitCode == 43);
    std::size_t line = 1, lineStart = 0;
    for (std::size_t p = 0; p < at; ++p)
        if (file[p] == '\n') ++line, lineStart = p + 1;
    std::string position = std::to_string(line) + ":" + std::to_string(at - lineStart + 1) + ": ";
    require(message.compare(0, position.size(), position) == 0);
    return 0;
}
