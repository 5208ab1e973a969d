/*
 * Turns a constant `Form` into a running program: `run` hands the command line to the platform,
 * `start` checks it and opens the streams, and the routine then works on them. The steps share
 * state that `quit` and the report rely on, namely `runForm`, the chosen report and
 * `resultFileName`, so these are set before the first stream opens. A wrong call leaves through
 * `refuseCall`, which does not return.
 */
#include "checker/startup.h"

#include <string_view>

#include "checker/stream.h"
#include "checker/text.h"
#include "checker/verdict.h"
#include "platform/platform.h"

namespace checker {
namespace {

// Sent as it stands whatever `language` holds, unlike `noVerdict`, which goes through
// `inLanguage`.
constexpr Cp866 usageSentence{"Тестирующая программа должна вызываться со следующими параметрами:"};
constexpr Bilingual noVerdict{"Программа проверки завершилась без вердикта", "the checker ended without a verdict"};

constinit Text programName{};  // set only on a wrong call: the program's file name and the synopsis

// The program's file name: its path without anything up to its last backslash or slash.
std::string_view fileNameOf(std::string_view path) {
    // Both separators count, whichever comes last: for `bin\tools/check.exe` the slash at index 9
    // is found and 10 characters go, leaving `check.exe`. A path without a separator stays whole.
    std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) path.remove_prefix(separator + 1);
    return path;
}

const char* argumentOf(const StreamForm& stream) { return platform::argument(stream.argument); }

// The command line: the count, the protocol's own steps, the result file's name.
void checkCall(const Form& form) {
    if (form.beforeCount) form.beforeCount();
    int count = platform::argumentCount();
    // The count leaves out the program itself, which is argument 0. With `ownChecker`, 3 and 4
    // pass while 2 and 5 are refused.
    if (count < form.fewestArguments || (form.mostArguments != AnyCount && count > form.mostArguments))
        refuseCall(form);
    if (form.nonEmptyArgument != 0 && *platform::argument(form.nonEmptyArgument) == '\0') refuseCall(form);
    if (form.afterCount) form.afterCount();
    // With `resultArgument` 4, a call with 3 arguments gives null and one with 4 gives the fourth.
    resultFileName = form.resultArgument != 0 && count >= form.resultArgument ? platform::argument(form.resultArgument)
                                                                              : nullptr;
}

const char* shownAs(const StreamForm& stream) { return stream.shownAs ? stream.shownAs : "stdin"; }

// Opens one stream of the form.
void openStream(CheckedStream& stream, const StreamForm& how, StreamRole role, const Form& form) {
    switch (how.opening) {
    case Opening::empty: openEmpty(stream, role == answer ? "answer" : role == input ? "input" : "output", role); break;
    case Opening::namedFile: open(stream, argumentOf(how), role, form.rule); break;
    case Opening::standardInput: form.pipes->reading(stream, nullptr, shownAs(how), role, nullptr); break;
    case Opening::standardInputFile: open(stream, standardInputName, role, form.rule); break;
    // Argument 0 means the peer writes to standard input; any other number names a FIFO. The pipe
    // cases use `form.pipes` unchecked, so a form with such an opening must set it.
    case Opening::fromPeer:
        form.pipes->reading(stream, how.argument == 0 ? nullptr : argumentOf(how), shownAs(how), role, form.peer);
        break;
    }
}

}  // namespace

constinit Language language = Language::russian;

bool opensForReading(const char* name) {
    platform::File file{};
    if (!platform::openForReading(file, name)) return false;
    platform::closeFile(file);
    return true;
}

void refuseCall(const Form& form) {
    if (!form.namesProgram) quit(checkerFailure, inLanguage(form.usage));
    programName = makeText(fileNameOf(platform::shownName(platform::argument(0))));
    append(programName, form.synopsis);
    Text comment = makeText(usageSentence);
    append(comment, "\r\n");
    append(comment, view(programName));
    quit(checkerFailure, comment);
}

constinit const Form* detail::runForm = nullptr;

void start(const Form& form) {
    // Set before any step that may call `quit`, which looks the form up here.
    detail::runForm = &form;
    reportWith(form.report);
    checkCall(form);
    if (form.sending == Sending::fifoFirst) form.pipes->sending(*form.peer, platform::argument(form.sendTo));
    openStream(inputStream, form.input, input, form);
    // A missing output file ends the run inside `open` with a presentation error, so the answer is
    // not opened then; a missing input or answer file just leaves its stream at its end.
    openStream(outputStream, form.output, output, form);
    openStream(answerStream, form.answer, answer, form);
    if (form.afterOpening) form.afterOpening();
    if (form.sending == Sending::standardOutput) form.pipes->sending(*form.peer, nullptr);
}

void run(const Form& form, int argc, char** argv, CheckerRoutine routine) {
    platform::initialise(argc, argv);
    start(form);
    routine();
    quit(checkerFailure, inLanguage(noVerdict));
}

// The own protocol's checkers: the three files named, an optional result file.
constexpr Form ownCheckerWith(FileEnd rule) {
    // The fields left out keep their defaults, so there is no peer and `pipes` stays null, which
    // holds only while the three openings are files.
    return {.fewestArguments = 3,
            .mostArguments = 4,
            .resultArgument = 4,
            .namesProgram = true,
            .synopsis = " <input file> <output file> <answer file> [<result file>]",
            .input = {Opening::namedFile, 1},
            .output = {Opening::namedFile, 2},
            .answer = {Opening::namedFile, 3},
            .rule = rule};
}

constinit const Form ownChecker = ownCheckerWith(FileEnd::atMarker);
constinit const Form ownComparison = ownCheckerWith(FileEnd::atLastByte);

void runChecker(int argc, char** argv, CheckerRoutine routine, FileEnd rule) {
    run(rule == FileEnd::atMarker ? ownChecker : ownComparison, argc, argv, routine);
}

}  // namespace checker
