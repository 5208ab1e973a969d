// The facts of each protocol a program speaks, written once: the exit codes, the names of
// the feedback files and the outcome lines. The adapters report by them and the local runner
// decodes by them, so the two cannot disagree. Header only, with no dependency, so that the
// runner, which links no checker library, reads the same table.
#pragma once

#include <string_view>

namespace protocol {

// The own protocol: the exit code is the verdict's code (a partial credit's code is 6 and
// up, seen as its low 8 bits), and 0 whenever a result file was written.
namespace own {
inline constexpr int accepted = 0;
inline constexpr int wrongAnswer = 1;
inline constexpr int presentationError = 2;
inline constexpr int checkerFailure = 5;
inline constexpr int firstPartialCredit = 6;
}  // namespace own

// Kattis and DOMjudge: an output validator's exit code, and its feedback folder's files.
namespace kattis {
inline constexpr int accepted = 42;
inline constexpr int rejected = 43;
inline constexpr int judgeError = 1;  // any code but the two above is one; this is ours

inline constexpr std::string_view judgeMessageFile = "judgemessage.txt";
inline constexpr std::string_view teamMessageFile = "teammessage.txt";
inline constexpr std::string_view scoreFile = "score.txt";
// The next pass's input; written beside any verdict but accepted, it is a judge error.
inline constexpr std::string_view nextPassFile = "nextpass.in";
// The library's own: the number of the pass that comes next, kept between passes.
inline constexpr std::string_view passFile = "pass.txt";
}  // namespace kattis

// CMS: the outcome a checker or a manager writes on standard output, and the texts for the
// contestant on standard error.
namespace cms {
inline constexpr std::string_view fullOutcome = "1.0";
inline constexpr std::string_view noOutcome = "0.0";
inline constexpr std::string_view success = "translate:success";
inline constexpr std::string_view wrong = "translate:wrong";
inline constexpr std::string_view partial = "translate:partial";
// CMS shows its admins every later line of standard error that starts so, sanitized as
// the first line is.
inline constexpr std::string_view adminPrefix = "ADMIN_MESSAGE: ";
// A checker failure ends with a non-zero exit, which CMS takes for an evaluation failure.
inline constexpr int evaluationFailure = 1;
}  // namespace cms

}  // namespace protocol
