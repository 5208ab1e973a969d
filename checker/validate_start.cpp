// The runs of the validators: the command line, the streams, the routine, the end-of-file
// check and the report. A run ends through `quit`, whose report here is the validator's
// exit code: 42 valid, 43 invalid, 1 for a fault of the validator itself.
#include <cstring>

#include "adapters/protocol.h"
#include "checker/detail/validate.h"
#include "checker/startup.h"
#include "checker/validate.h"
#include "checker/verdict.h"

namespace checker::validate {
namespace {

constexpr int MaxArguments = 256;
constinit const char* arguments[MaxArguments]{};

// A rejection has written its message already; a fault's comment is written here. Only a
// rejection exits 43, so that no fault is taken for an invalid file.
void reportValidation(const Verdict& verdict) {
    if (verdict.code == ok && detail::ending == detail::Ending::accepted) {
        if (detail::reportPath) {
            static char report[512 * 256];
            std::size_t length = detail::formatReport(report, sizeof report);
            if (length == sizeof report || !platform::writeNewFile(detail::reportPath, {report, length})) {
                const char* path = detail::reportPath;
                detail::reportPath = nullptr;
                Text message = makeText("the constraints report cannot be written to ");
                append(message, platform::shownName(path));
                quit(checkerFailure, message);
            }
        }
        platform::exitProcess(protocol::kattis::accepted);
    }
    if (detail::ending == detail::Ending::rejected) platform::exitProcess(protocol::kattis::rejected);
    if (verdict.code != checkerFailure) {
        detail::ending = detail::Ending::none;
        quit(checkerFailure, "the routine ended the run itself: a validator's routine returns, or rejects");
    }
    // The library's own faults (a read that failed) are written in its own language; a
    // validator's message is English, so those are told in one line of their own.
    std::string_view comment = view(verdict.comment);
    bool ascii = true;
    for (char c : comment) ascii = ascii && static_cast<unsigned char>(c) < 128;
    platform::writeStandard(platform::StandardStream::error, "validator fault: ");
    platform::writeStandard(platform::StandardStream::error,
                            ascii ? comment : std::string_view{"a file could not be read"});
    platform::writeStandard(platform::StandardStream::error, "\n");
    platform::exitProcess(protocol::kattis::judgeError);
}

// The run's own state: the jury's routine, the arguments handed to it, and the file the
// tests name in place of standard input.
constinit Routine jury = nullptr;
constinit int argumentsGiven = 0;
constinit const char* testFileName = nullptr;

void prepare() {
    language = Language::english;
    detail::reset();
    detail::reportPath = nullptr;
    argumentsGiven = 0;
}

// The arguments from `first` on, `--constraints_file PATH` taken out wherever it stands.
void readArguments(int first) {
    for (int k = first; k <= platform::argumentCount(); ++k) {
        const char* item = platform::argument(k);
        if (std::strcmp(item, "--constraints_file") == 0) {
            if (k == platform::argumentCount()) fault("--constraints_file needs a path");
            detail::reportPath = platform::argument(++k);
            continue;
        }
        if (argumentsGiven == MaxArguments) fault("more than 256 arguments");
        arguments[argumentsGiven++] = item;
    }
}

void openValidated() {
    if (testFileName)
        open(file, testFileName, StreamRole::input, FileEnd::atLastByte);
    else
        openPipe(file, platform::standardInputFile(), "standard input", StreamRole::input, nullptr);
}

void inputValidatorCall() {
    readArguments(1);
    openValidated();
}

// The input is opened here rather than as the form's stream, so that a missing one is
// told in the validators' English.
void answerValidatorCall() {
    const char* name = platform::argument(1);
    open(input, name, StreamRole::input, FileEnd::atLastByte);
    if (!input.opened) {
        Text message = makeText("the input file cannot be opened: ");
        append(message, platform::shownName(name));
        quit(checkerFailure, message);
    }
    readArguments(2);
    openValidated();
}

// The jury's routine over the whole file, then the file's end: a run that gets past it
// is valid.
void validateWhole() {
    jury(Arguments{argumentsGiven, arguments});
    checker::detail::View ahead = checker::detail::look(file);
    if (ahead.count != 0) {
        detail::Message m{};
        m.add("the end of the file expected, ");
        m.addByte(ahead.bytes[0]);
        m.add(" found");
        detail::rejectAt(checker::detail::consumed(file), m.text());
    }
    detail::ending = detail::Ending::accepted;
    quit(ok, "");
}

}  // namespace

// Both read the validated file themselves: the form's three streams stay empty.
constinit const Form inputValidator{.mostArguments = AnyCount,
                                    .usage = {"usage: VALIDATOR [arguments] < test.in",
                                              "usage: VALIDATOR [arguments] < test.in"},
                                    .report = reportValidation,
                                    .beforeCount = prepare,
                                    .afterCount = inputValidatorCall};
constinit const Form answerValidator{.fewestArguments = 1,
                                     .mostArguments = AnyCount,
                                     .usage = {"usage: VALIDATOR test.in [arguments] < test.ans",
                                               "usage: VALIDATOR test.in [arguments] < test.ans"},
                                     .report = reportValidation,
                                     .beforeCount = prepare,
                                     .afterCount = answerValidatorCall};

void detail::run(int argc, char** argv, Routine routine, bool answer, const char* fileName) {
    jury = routine;
    testFileName = fileName;
    checker::run(answer ? answerValidator : inputValidator, argc, argv, validateWhole);
}

void fault(std::string_view message) { quit(checkerFailure, Bytes{message.data(), message.size()}); }

void runInputValidator(int argc, char** argv, Routine routine) { detail::run(argc, argv, routine, false, nullptr); }
void runAnswerValidator(int argc, char** argv, Routine routine) { detail::run(argc, argv, routine, true, nullptr); }

}  // namespace checker::validate
