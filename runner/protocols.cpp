// The table of protocols and how each reads an interactor's ending.
#include "runner/protocols.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "adapters/protocol.h"
#include "runner/files.h"

namespace runner {
namespace {

Telling told(Told t) { return {t, "", nullptr}; }
// A null `why` marks a failure that the exit code itself tells, with no reason added by the
// runner.
Telling judgeError(const char* why) { return {Told::judgeError, "", why}; }

// Copies the text without its surrounding blanks, cut to the 39 bytes that fit before the
// terminator. The copy lets the Telling outlive the buffer that `text` views.
void keepPoints(Telling& t, std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r\n", text.back())) text.remove_suffix(1);
    while (!text.empty() && std::strchr(" \t\r\n", text.front())) text.remove_prefix(1);
    std::size_t n = text.size() < sizeof t.points - 1 ? text.size() : sizeof t.points - 1;
    std::memcpy(t.points, text.data(), n);
    t.points[n] = '\0';
}

// A signal, or the runner's kill at its limit, is a failure in every protocol.
Telling decodeOwn(const InteractorEnd& end) {
    namespace own = protocol::own;
    const platform::Ending& e = end.ending;
    if (e.signalled) return judgeError("the interactor ended by a signal");
    switch (e.code) {
    case own::accepted: return told(Told::accepted);
    case own::wrongAnswer: return told(Told::wrongAnswer);
    case own::presentationError: return told(Told::presentationError);
    default: break;
    }
    // A partial credit's code is 6 and up as a signed byte: the low 8 bits of a negative
    // code are 128 and up.
    if (e.code >= own::firstPartialCredit || e.code >= 128) {
        Telling t = told(Told::partial);
        // Undoes the byte wrap before taking off the offset. With 6 as the first partial credit,
        // code 10 gives 4 points, and code 250 stands for -6 and gives -12.
        int points = e.code < 128 ? e.code - own::firstPartialCredit : e.code - 256 - own::firstPartialCredit;
        std::snprintf(t.points, sizeof t.points, "%d", points);
        return t;
    }
    return judgeError(e.code == own::checkerFailure ? nullptr : "an exit code that is no verdict");
}

// The exit code is judged before the files: a score counts only beside an acceptance, and a next
// pass's input may stand only beside an acceptance without a score.
Telling decodeKattis(const InteractorEnd& end) {
    namespace kattis = protocol::kattis;
    const platform::Ending& e = end.ending;
    if (e.signalled) return judgeError("the interactor ended by a signal");
    if (e.code != kattis::accepted && e.code != kattis::rejected) return judgeError(nullptr);
    Path next = join(end.feedback, kattis::nextPassFile);
    Path score = join(end.feedback, kattis::scoreFile);
    static char bytes[256];
    std::size_t length = 0;
    bool scored = readSmallFile(score.c(), bytes, sizeof bytes, length);
    if (e.code == kattis::rejected)
        return exists(next.c()) ? judgeError("a next pass's input beside a rejection") : told(Told::rejected);
    // No look at the next pass's file here: beside a plain acceptance it is legitimate, and the
    // Telling doesn't mention it.
    if (!scored) return told(Told::accepted);
    double value;
    if (!readDecimal({bytes, length}, value)) return judgeError("a score that is no number");
    if (exists(next.c())) return judgeError("a next pass's input beside a partial credit");
    Telling t = told(Told::partial);
    keepPoints(t, {bytes, length});
    return t;
}

// The outcome is a fraction of the points from 0 to 1; anything else is a failure.
Telling decodeCms(const InteractorEnd& end) {
    const platform::Ending& e = end.ending;
    if (e.signalled) return judgeError("the manager ended by a signal");
    if (e.code != 0) return judgeError(nullptr);
    double value;
    // readDecimal takes no sign, so only the upper bound needs a test.
    if (!readDecimal(end.outcome, value) || value > 1) return judgeError("an outcome that is no fraction from 0 to 1");
    // Compares the value, not its spelling: "1", "1.0" and "1e0" are all accepted, while "0.25"
    // stays partial and keeps its text.
    if (value == 1) return told(Told::accepted);
    if (value == 0) return told(Told::rejected);
    Telling t = told(Told::partial);
    keepPoints(t, end.outcome);
    return t;
}

// The initialisers follow Protocol's field order. The three flags are adjacent bools, so swapping
// two would still compile. A new row's name also belongs in protocolNames and the usage text.
constexpr Protocol table[] = {
    {"own", Arguments::files, false, false, false, System::problemtools, decodeOwn},
    {"kattis", Arguments::filesAndFeedback, false, false, true, System::problemtools, decodeKattis},
    {"cms", Arguments::fifos, true, true, false, System::cms, decodeCms},
};

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view nameOf(System system) {
    switch (system) {
    case System::problemtools: return "problemtools";
    case System::domjudge: return "domjudge";
    case System::cms: return "cms";
    }
    return "";
}

// The pointer leads into the constant table and stays valid for the whole run.
const Protocol* protocolNamed(std::string_view name) {
    for (const Protocol& p : table)
        if (p.name == name) return &p;
    return nullptr;
}

// Checks the grammar by hand before strtod, which alone would also take signs, hexadecimal, "inf"
// and "nan". " 12.5e-1\n" passes and gives 1.25. `value` is unchanged when the grammar fails, but
// is overwritten when the number overflows.
bool readDecimal(std::string_view text, double& value) {
    std::size_t i = 0, n = text.size();
    while (i < n && blank(text[i])) ++i;
    std::size_t start = i;
    std::size_t digits = 0;
    while (i < n && digit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        std::size_t fraction = 0;
        while (i < n && digit(text[i])) ++i, ++fraction;
        // A point needs a digit after it but none before: ".5" passes, "5." doesn't.
        if (fraction == 0) return false;
        digits += fraction;
    }
    // Refuses empty or blank text, and an exponent with no number before it.
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent = 0;
        while (i < n && digit(text[i])) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    std::size_t end = i;
    while (i < n && blank(text[i])) ++i;
    // Anything left after the trailing blanks, as in "1 2", is refused. The length limit leaves
    // room for the terminator in `number`.
    if (i != n || end - start >= 64) return false;
    char number[64];
    // A string_view need not end in a null, which strtod requires, hence the copy.
    std::memcpy(number, text.data() + start, end - start);
    number[end - start] = '\0';
    value = std::strtod(number, nullptr);
    // An exponent too large, as in "1e999", makes strtod return infinity, which is refused here.
    return std::isfinite(value);
}

}  // namespace runner
