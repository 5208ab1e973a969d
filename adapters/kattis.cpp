#include "adapters/kattis.h"

#include <cstring>
#include <unistd.h>

#include "adapters/adapter.h"
#include "checker/verdict.h"

namespace adapters {
namespace {

constexpr int accepted = 42;
constexpr int rejected = 43;
constexpr int judgeError = 1;  // any code but 42 and 43

constexpr checker::Cp866 usage{"Вызов: validator <входной файл> <файл ответа> <папка отзыва>/ < <выходной файл>"};
constexpr checker::Cp866 noFlags{"Программа проверки не принимает флагов"};
constexpr checker::Cp866 longFolder{"Слишком длинное имя папки отзыва"};
constexpr checker::Cp866 negativePoints{"Отрицательное число баллов"};
constexpr checker::Cp866 unwritable{"Не удалось записать файл в папку отзыва"};
constexpr checker::Cp866 noStandardInput{"Стандартный ввод с выходным файлом не открывается"};

// The feedback folder's two files, the folder's name and a slash before each.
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

// Names the two files; false when the names do not fit.
bool setFeedbackFolder(const char* folder) {
    return nameInFolder(judgeMessageFile, folder, "judgemessage.txt") && nameInFolder(scoreFile, folder, "score.txt");
}

// A judge error: the message on standard error and, when the folder is known, in
// judgemessage.txt.
[[noreturn]] void judgeErrorWith(const Outcome& outcome) {
    Utf8 message = describe(outcome, false);
    message.add("\n");
    writeError(message.view());
    if (*judgeMessageFile != '\0') writeFile(judgeMessageFile, message.view());
    exitWith(judgeError);
}

}  // namespace

void report(const Outcome& outcome) {
    if (outcome.failed) judgeErrorWith(outcome);
    int points = outcome.code - checker::partialCredit;
    bool partial = outcome.code < 0 || outcome.code >= checker::partialCredit;
    if (partial && points < 0) judgeErrorWith(failure(negativePoints));

    Utf8 message = describe(outcome, false);
    message.add("\n");
    if (!writeFile(judgeMessageFile, message.view())) judgeErrorWith(failure(unwritable));
    if (!partial) exitWith(outcome.code == checker::ok ? accepted : rejected);

    checker::Text score{};
    checker::appendDecimal(score, points);
    checker::append(score, "\n");
    if (!writeFile(scoreFile, checker::view(score))) judgeErrorWith(failure(unwritable));
    exitWith(accepted);
}

void kattis::run(int argc, char** argv, checker::CheckerRoutine routine) {
    if (argc < 4 || *argv[3] == '\0') judgeErrorWith(failure(usage));
    if (!setFeedbackFolder(argv[3])) judgeErrorWith(failure(longFolder));
    if (argc > 4) judgeErrorWith(failure(noFlags));
    // The checker would take an output it cannot open for a missing one, and reject it:
    // with standard input closed, or no /dev in the sandbox, no output was given at all.
    static char standardInput[] = "/dev/stdin";
    if (::access(standardInput, R_OK) != 0) judgeErrorWith(failure(noStandardInput));
    runAdapted(argv[0], argv[1], standardInput, argv[2], routine);
}

}  // namespace adapters
