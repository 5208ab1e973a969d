#include "checker/verdict.h"

#include <cstring>

#include "checker/stream.h"
#include "platform/platform.h"

namespace checker {
namespace {

constexpr Cp866 wrongAnswerText{"WA Неверный ответ"};
constexpr Cp866 presentationText{"PE Неверный формат вывода"};
constexpr Cp866 failureText{"ОШИБКА"};
constexpr Cp866 partialText{" Частично верный ответ"};
constexpr Cp866 extraOutput{"Лишняя информация в выходном файле"};
constexpr Cp866 invalidCode{"Неверный код результата проверки"};
constexpr Cp866 resultFileFault{"Невозможно создать файл с результатом проверки "};
constexpr Cp866 badPoints{"Число баллов вне пределов от 0 до 121: "};

// Palette numbers of the DOS text console.
enum Colour { lightGrey = 7, lightGreen = 10, lightCyan = 11, lightRed = 12, yellow = 14 };

constexpr int failureToneHertz = 100;
constexpr int failureToneMilliseconds = 30;

// The state of one call of `quit`, local to it, so that the re-entry from the
// end-of-output test starts afresh.
struct Verdict {
    ResultCode code;   // the final code so far
    Text comment;      // the comment to report, a copy of the caller's
    Text description;  // the verdict text of the last showVerdict
};

bool hasResultFile() { return resultFileName != nullptr && *resultFileName != '\0'; }

// Records the verdict text; on the console, also shows it in `colour`.
void showVerdict(Verdict& verdict, Colour colour, std::string_view text) {
    verdict.description = makeText(text);
    if (hasResultFile()) return;
    platform::setConsoleColour(colour);
    platform::writeConsole(text);
}

// Turns the call into a checker failure with `comment`, reported on the console.
void failChecker(Verdict& verdict, const Text& comment) {
    Text copy = comment;  // the caller may pass verdict.comment itself
    resultFileName = nullptr;
    verdict.code = checkerFailure;
    verdict.comment = copy;
    showVerdict(verdict, lightRed, failureText);
    platform::soundTone(failureToneHertz, failureToneMilliseconds);
}

void showPartialCredit(Verdict& verdict) {
    Text text = makeText("PC");
    if (verdict.code != partialCredit) appendDecimal(text, verdict.code - partialCredit);
    append(text, partialText);
    showVerdict(verdict, yellow, view(text));
}

void decide(Verdict& verdict) {
    switch (static_cast<int>(verdict.code)) {
    case ok:
        if (seekEnd(outputStream)) {
            showVerdict(verdict, lightGreen, "ok");
        } else {
            showVerdict(verdict, lightCyan, presentationText);
            verdict.code = presentationError;
            verdict.comment = makeText(extraOutput);
        }
        return;
    case wrongAnswer: return showVerdict(verdict, lightRed, wrongAnswerText);
    case presentationError: return showVerdict(verdict, lightRed, presentationText);
    case 3:
    case 4: return failChecker(verdict, makeText(invalidCode));
    case checkerFailure: return failChecker(verdict, verdict.comment);
    default: return showPartialCredit(verdict);
    }
}

// The three lines of the result file, each ended by CR LF; the texts stand whole.
struct ResultLines {
    char bytes[3 * 32 + 2 * MaxTextLength];  // labels, the number, two texts, line ends
    std::size_t length;                      // bytes in use

    void add(std::string_view piece) {
        std::memcpy(bytes + length, piece.data(), piece.size());
        length += piece.size();
    }
};

void writeResultFile(Verdict& verdict) {
    Text number{};
    appendDecimal(number, verdict.code);
    ResultLines lines{};
    lines.add(".Result Number = ");
    lines.add(view(number));
    lines.add("\r\n.Result Description = ");
    lines.add(view(verdict.description));
    lines.add("\r\n.Check Comments = ");
    lines.add(view(verdict.comment));
    lines.add("\r\n");
    if (platform::writeNewFile(resultFileName, {lines.bytes, lines.length})) return;
    Text failure = makeText(resultFileFault);
    append(failure, platform::shownName(resultFileName));
    failChecker(verdict, failure);
}

}  // namespace

const char* resultFileName;

void detail::pointsOutOfRange(long long points) {
    Text comment = makeText(badPoints);
    appendDecimal(comment, points);
    quit(checkerFailure, comment);
}

void quit(ResultCode code, Bytes comment) { quit(code, makeText(comment)); }

void quit(ResultCode code, const Text& comment) {
    Verdict verdict{code, comment, {}};
    decide(verdict);
    if (hasResultFile()) writeResultFile(verdict);
    if (!hasResultFile()) {
        Text line = makeText(" ");
        append(line, view(verdict.comment));
        append(line, " \r\n");
        showVerdict(verdict, lightGrey, view(line));
    }
    if (verdict.code == checkerFailure) platform::exitProcess(checkerFailure);
    close(inputStream);
    close(outputStream);
    close(answerStream);
    platform::exitProcess(hasResultFile() ? 0 : verdict.code);
}

}  // namespace checker
