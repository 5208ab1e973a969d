#include "adapters/kattis.h"

#include <cstring>

#include "adapters/adapter.h"
#include "checker/startup.h"
#include "platform/platform.h"

namespace adapters {
namespace {

using checker::checkerFailure;
using checker::quit;

using kattis_protocol::accepted;
using kattis_protocol::judgeMessageForm;
using kattis_protocol::longFolder;
using kattis_protocol::negativePoints;
using kattis_protocol::noFlags;
using kattis_protocol::rejected;
using kattis_protocol::unwritable;

constexpr checker::Cp866 usageInRussian{
    "Вызов: validator <входной файл> <файл ответа> <папка отзыва>/ < <выходной файл>"};
constexpr Message usage{usageInRussian,
    "usage: validator <input file> <answer file> <feedback folder>/ < <output file>"};
constexpr checker::Cp866 noStandardInputInRussian{"Стандартный ввод с выходным файлом не открывается"};
constexpr Message noStandardInput{noStandardInputInRussian, "standard input, the output file, does not open"};

// The team's output: the validator's standard input.
constexpr char standardInput[] = "/dev/stdin";

// The feedback folder's two files, the folder's name and a slash before each; empty
// until the command line names the folder.
char judgeMessageFile[4096];
char scoreFile[4096];

// Names the two files; false, with neither named, when the names do not fit.
bool setFeedbackFolder(const char* folder) {
    if (nameInFolder(judgeMessageFile, folder, "judgemessage.txt") && nameInFolder(scoreFile, folder, "score.txt"))
        return true;
    *judgeMessageFile = '\0';
    return false;
}

// Kattis's verdicts, one row each: a failure is a judge error; a partial credit is
// accepted with its points in score.txt; the rest accept or reject.
void report(const checker::Verdict& verdict) {
    if (verdict.code == checkerFailure) kattis_protocol::judgeErrorWith(verdict, judgeMessageFile, false);
    bool partial = checker::isPartialCredit(verdict.code);
    if (partial && checker::pointsOf(verdict.code) < 0) quit(checkerFailure, inLanguage(negativePoints));

    Utf8 message = describe(verdict, judgeMessageForm);
    message.add("\n");
    if (!platform::writeNewFile(judgeMessageFile, message.view())) quit(checkerFailure, inLanguage(unwritable));
    if (!partial) platform::exitProcess(verdict.code == checker::ok ? accepted : rejected);
    if (!platform::writeNewFile(scoreFile, checker::view(kattis_protocol::scoreLine(checker::pointsOf(verdict.code)))))
        quit(checkerFailure, inLanguage(unwritable));
    platform::exitProcess(accepted);
}

}  // namespace

void kattis::run(int argc, char** argv, checker::CheckerRoutine routine, FlagReader flags, bool english) {
    platform::initialise(argc, argv);
    inEnglish = english;
    checker::reportWith(report);
    if (argc < 4 || *argv[3] == '\0') quit(checkerFailure, inLanguage(usage));
    if (!setFeedbackFolder(argv[3])) quit(checkerFailure, inLanguage(longFolder));
    if (argc > 4) {
        if (flags == nullptr) quit(checkerFailure, inLanguage(noFlags));
        flags(argc - 4, argv + 4);
    }
    // The checker would take an output it cannot open for a missing one, and reject it:
    // with standard input closed, or no /dev in the sandbox, no output was given at all.
    if (!opensForReading(standardInput)) quit(checkerFailure, inLanguage(noStandardInput));
    requireAnswerFile(argv[2]);
    checker::runOver(argv[1], standardInput, argv[2], routine);
}

}  // namespace adapters
