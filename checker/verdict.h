// Verdicts and the end of every run. `quit` settles the final verdict and hands it to the
// run's report, which shows it in the run's protocol and ends the process: the program's
// own report writes the console or the result file and exits with the matching code.
#pragma once

#include <cstdint>

#include "checker/text.h"

namespace checker {

// The verdict code given to `quit`. Every value of the type is a valid argument:
// 3 and 4 become a checker failure, 6 and above and every negative code are partial
// credit worth code - 6 points.
enum ResultCode : std::int8_t {
    ok = 0,                 // accepted once the output is found to hold nothing more
    wrongAnswer = 1,
    presentationError = 2,  // the output is not in the expected form
    checkerFailure = 5,     // a wrong call, an unreadable file, a fault in the jury's files
    partialCredit = 6,      // the first partial-credit code, worth 0 points
};

// The most points a partial credit can carry: code 127.
inline constexpr int MaxPoints = 127 - partialCredit;

namespace detail {
// Ends the run: `points` is no number of points that a partial credit can carry.
[[noreturn]] void pointsOutOfRange(long long points);
}  // namespace detail

// The code of a partial credit worth `points`, 0 to MaxPoints. Any other number is a
// checker failure that names it, and does not compile where the code must be a constant
// (`constexpr ResultCode c = partialCreditFor(200);`). Negative points, which codes
// below 0 carry, are not given here: a negative count is taken for a fault.
constexpr ResultCode partialCreditFor(long long points) {
    if (points < 0 || points > MaxPoints) detail::pointsOutOfRange(points);
    return static_cast<ResultCode>(partialCredit + points);
}

// A partial credit: code 6 and above, and every negative code.
constexpr bool isPartialCredit(ResultCode code) { return code < 0 || code >= partialCredit; }

// The points of a partial credit: code - 6, negative for a negative code.
constexpr int pointsOf(ResultCode code) { return code - partialCredit; }

// What a run decided, as `quit` settled it: the end-of-output test made, codes 3 and 4
// refused. Every report shows this and nothing else, in its own protocol.
struct Verdict {
    ResultCode code;   // ok, wrongAnswer, presentationError, checkerFailure or a partial credit
    bool extraOutput;  // ok turned into a presentation error by what the output held more
    Text description;  // the verdict text: "ok", "WA Неверный ответ", "ОШИБКА", ...
    Text comment;      // the comment, code page 866 bytes as the checker gave them
};

// Shows a settled verdict in the run's protocol and ends the process. A fault met while
// speaking (a file that cannot be written) may end the run through `quit` instead, which
// settles and reports that verdict afresh. A report that returns has shown nothing that
// counts: `quit` then ends the process as a checker failure.
using Report = void (*)(const Verdict& verdict);

// The program's own report: the result file when one is named and the run did not fail,
// else the console, and the verdict's code as the exit code.
void ownReport(const Verdict& verdict);

// Chooses the run's report, before anything can end the run: `start` does, with its
// form's. Until then the report is the program's own: the console, or the result file
// when one is named, and the exit code.
void reportWith(Report report);

// The result file's name, whole as given; null or empty when the verdict goes to the
// console. Set by start-up, emptied by a checker failure.
extern const char* resultFileName;

// Ends the run with `code` and `comment`; never returns. For `ok` it first skips blanks
// in the output stream, and turns the verdict into a presentation error when anything
// else is left. That skip may itself fail to read, which enters `quit` a second time
// with a checker failure; the inner call ends the run, and every call's state is its own.
// Nothing is reported before the verdict is settled.
[[noreturn]] void quit(ResultCode code, const Text& comment);

// `quit` with a comment of bytes: an ASCII literal, a Cp866{"..."} text, or runtime bytes.
[[noreturn]] void quit(ResultCode code, Bytes comment);

}  // namespace checker
