#include "adapters/kattis.h"

#include <cstring>

#include "adapters/adapter.h"
#include "checker/startup.h"
#include "platform/platform.h"

namespace adapters {
namespace {

using checker::checkerFailure;
using checker::quit;

constexpr int accepted = 42;
constexpr int rejected = 43;
constexpr int judgeError = 1;  // any code but 42 and 43

constexpr checker::Cp866 usage{"Вызов: validator <входной файл> <файл ответа> <папка отзыва>/ < <выходной файл>"};
constexpr std::string_view usageInEnglish = "usage: validator <input file> <answer file> <feedback folder>/ < <output file>";
constexpr checker::Cp866 noFlags{"Программа проверки не принимает флагов"};
constexpr std::string_view noFlagsInEnglish = "this validator takes no flags";
constexpr checker::Cp866 longFolder{"Слишком длинное имя папки отзыва"};
constexpr std::string_view longFolderInEnglish = "the feedback folder's name is too long";
constexpr checker::Cp866 negativePoints{"Отрицательное число баллов"};
constexpr std::string_view negativePointsInEnglish = "negative points";
constexpr checker::Cp866 unwritable{"Не удалось записать файл в папку отзыва"};
constexpr std::string_view unwritableInEnglish = "a file in the feedback folder could not be written";
constexpr checker::Cp866 noStandardInput{"Стандартный ввод с выходным файлом не открывается"};
constexpr std::string_view noStandardInputInEnglish = "standard input, the output file, does not open";

// The team's output: the validator's standard input.
constexpr char standardInput[] = "/dev/stdin";

// Every character a screen shows may stand in judgemessage.txt, line ends too.
constexpr Form judgeMessageForm{false, 1, 0};

// The feedback folder's two files, the folder's name and a slash before each; empty
// until the command line names the folder.
char judgeMessageFile[4096];
char scoreFile[4096];

bool nameInFolder(char (&path)[4096], const char* folder, std::string_view file) {
    std::size_t length = std::strlen(folder);
    bool slash = length > 0 && folder[length - 1] == '/';
    if (length + !slash + file.size() >= sizeof path) return false;
    std::memcpy(path, folder, length);
    if (!slash) path[length++] = '/';
    std::memcpy(path + length, file.data(), file.size());
    path[length + file.size()] = '\0';
    return true;
}

// Names the two files; false, with neither named, when the names do not fit.
bool setFeedbackFolder(const char* folder) {
    if (nameInFolder(judgeMessageFile, folder, "judgemessage.txt") && nameInFolder(scoreFile, folder, "score.txt"))
        return true;
    *judgeMessageFile = '\0';
    return false;
}

// A judge error: the message on standard error and, when the folder is known, in
// judgemessage.txt.
[[noreturn]] void judgeErrorWith(const checker::Verdict& verdict) {
    Utf8 message = describe(verdict, judgeMessageForm);
    message.add("\n");
    platform::writeStandard(platform::StandardStream::error, message.view());
    if (*judgeMessageFile != '\0') platform::writeNewFile(judgeMessageFile, message.view());
    platform::exitProcess(judgeError);
}

// A score both Kattis and DOMjudge read: DOMjudge takes a bare 0 for no score at all.
checker::Text score(int points) {
    checker::Text text{};
    checker::appendDecimal(text, points);
    checker::append(text, ".0\n");
    return text;
}

// Kattis's verdicts, one row each: a failure is a judge error; a partial credit is
// accepted with its points in score.txt; the rest accept or reject.
void report(const checker::Verdict& verdict) {
    if (verdict.code == checkerFailure) judgeErrorWith(verdict);
    bool partial = checker::isPartialCredit(verdict.code);
    if (partial && checker::pointsOf(verdict.code) < 0) quit(checkerFailure, inLanguage(negativePoints, negativePointsInEnglish));

    Utf8 message = describe(verdict, judgeMessageForm);
    message.add("\n");
    if (!platform::writeNewFile(judgeMessageFile, message.view())) quit(checkerFailure, inLanguage(unwritable, unwritableInEnglish));
    if (!partial) platform::exitProcess(verdict.code == checker::ok ? accepted : rejected);
    if (!platform::writeNewFile(scoreFile, checker::view(score(checker::pointsOf(verdict.code)))))
        quit(checkerFailure, inLanguage(unwritable, unwritableInEnglish));
    platform::exitProcess(accepted);
}

}  // namespace

void kattis::run(int argc, char** argv, checker::CheckerRoutine routine, FlagReader flags, bool english) {
    platform::initialise(argc, argv);
    inEnglish = english;
    checker::reportWith(report);
    if (argc < 4 || *argv[3] == '\0') quit(checkerFailure, inLanguage(usage, usageInEnglish));
    if (!setFeedbackFolder(argv[3])) quit(checkerFailure, inLanguage(longFolder, longFolderInEnglish));
    if (argc > 4) {
        if (flags == nullptr) quit(checkerFailure, inLanguage(noFlags, noFlagsInEnglish));
        flags(argc - 4, argv + 4);
    }
    // The checker would take an output it cannot open for a missing one, and reject it:
    // with standard input closed, or no /dev in the sandbox, no output was given at all.
    platform::File team{};
    if (!platform::openForReading(team, standardInput)) quit(checkerFailure, inLanguage(noStandardInput, noStandardInputInEnglish));
    platform::closeFile(team);
    requireAnswerFile(argv[2]);
    checker::runOver(argv[1], standardInput, argv[2], routine);
}

}  // namespace adapters
