#include "checker/startup.h"

#include <string_view>

#include "checker/stream.h"
#include "checker/text.h"
#include "checker/verdict.h"
#include "platform/platform.h"

namespace checker {
namespace {

constexpr std::string_view synopsis = " <input file> <output file> <answer file> [<result file>]";
constexpr Cp866 usageSentence{"Тестирующая программа должна вызываться со следующими параметрами:"};
constexpr Cp866 noVerdict{"Программа проверки завершилась без вердикта"};

constinit Text programName{};  // set only on a wrong call: the program's file name and the synopsis

// The program's file name: its path without anything up to its last backslash or slash.
std::string_view fileNameOf(std::string_view path) {
    std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) path.remove_prefix(separator + 1);
    return path;
}

[[noreturn]] void usageFailure() {
    programName = makeText(fileNameOf(platform::shownName(platform::argument(0))));
    append(programName, synopsis);
    Text comment = makeText(usageSentence);
    append(comment, "\r\n");
    append(comment, view(programName));
    quit(checkerFailure, comment);
}

void openStreams(const char* inputName, const char* outputName, const char* answerName, FileEnd rule) {
    open(inputStream, inputName, input, rule);
    open(outputStream, outputName, output, rule);
    open(answerStream, answerName, answer, rule);
}

[[noreturn]] void runRoutine(CheckerRoutine routine) {
    routine();
    quit(checkerFailure, makeText(noVerdict));
}

}  // namespace

void initChecker(FileEnd rule) {
    int count = platform::argumentCount();
    if (count != 3 && count != 4) usageFailure();
    resultFileName = count == 4 ? platform::argument(4) : nullptr;
    openStreams(platform::argument(1), platform::argument(2), platform::argument(3), rule);
}

void runChecker(int argc, char** argv, CheckerRoutine routine, FileEnd rule) {
    platform::initialise(argc, argv);
    initChecker(rule);
    runRoutine(routine);
}

void runOver(const char* inputName, const char* outputName, const char* answerName, CheckerRoutine routine,
             FileEnd rule) {
    resultFileName = nullptr;
    openStreams(inputName, outputName, answerName, rule);
    runRoutine(routine);
}

}  // namespace checker
