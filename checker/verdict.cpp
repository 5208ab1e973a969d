#include "checker/verdict.h"

#include <cstring>

#include "checker/startup.h"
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

bool hasResultFile() { return resultFileName != nullptr && *resultFileName != '\0'; }

// Settling. Each call of `quit` settles a verdict of its own, so that the re-entry from
// the end-of-output test starts afresh.

void fail(Verdict& verdict, const Text& comment) {
    Text copy = comment;  // the caller may pass verdict.comment itself
    verdict.code = checkerFailure;
    verdict.description = makeText(failureText);
    verdict.comment = copy;
}

Text partialCreditText(ResultCode code) {
    Text text = makeText("PC");
    if (code != partialCredit) appendDecimal(text, pointsOf(code));
    append(text, partialText);
    return text;
}

Verdict settle(ResultCode code, const Text& comment) {
    Verdict verdict{code, false, {}, comment};
    switch (static_cast<int>(code)) {
    case ok:
        if (seekEnd(outputStream)) {
            verdict.description = makeText("ok");
        } else {
            verdict.code = presentationError;
            verdict.extraOutput = true;
            verdict.description = makeText(presentationText);
            verdict.comment = makeText(extraOutput);
        }
        break;
    case wrongAnswer: verdict.description = makeText(wrongAnswerText); break;
    case presentationError: verdict.description = makeText(presentationText); break;
    case 3:
    case 4: fail(verdict, makeText(invalidCode)); break;
    case checkerFailure: fail(verdict, comment); break;
    default: verdict.description = partialCreditText(code); break;
    }
    return verdict;
}

// The program's own report: the result file when one is named and the run did not fail,
// else the console, and the exit code.

Colour colourOf(const Verdict& verdict) {
    if (verdict.extraOutput) return lightCyan;
    if (verdict.code == ok) return lightGreen;
    if (isPartialCredit(verdict.code)) return yellow;
    return lightRed;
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

bool writeResultFile(const Verdict& verdict) {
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
    return platform::writeNewFile(resultFileName, {lines.bytes, lines.length});
}

// The verdict text in its colour, the failure tone, then the comment line in light grey:
// a blank, the comment, a blank and CR LF, cut to 255 bytes.
void showOnConsole(const Verdict& verdict) {
    platform::setConsoleColour(colourOf(verdict));
    platform::writeConsole(view(verdict.description));
    if (verdict.code == checkerFailure) platform::soundTone(failureToneHertz, failureToneMilliseconds);
    Text line = makeText(" ");
    append(line, view(verdict.comment));
    append(line, " \r\n");
    platform::setConsoleColour(lightGrey);
    platform::writeConsole(view(line));
}

}  // namespace

void ownReport(const Verdict& verdict) {
    // A checker failure is never written to the result file, and leaves none behind it.
    if (verdict.code == checkerFailure) resultFileName = nullptr;
    if (hasResultFile()) {
        if (!writeResultFile(verdict)) {
            // The name is joined before the failure forgets it; the decided verdict is lost.
            Text failure = makeText(resultFileFault);
            append(failure, platform::shownName(resultFileName));
            resultFileName = nullptr;
            quit(checkerFailure, failure);
        }
    } else {
        showOnConsole(verdict);
    }
    // A failure leaves the streams to the process's end; every other run closes them.
    if (verdict.code == checkerFailure) platform::exitProcess(checkerFailure);
    close(inputStream);
    close(outputStream);
    close(answerStream);
    platform::exitProcess(hasResultFile() ? 0 : verdict.code);
}

namespace {
constinit Report report = ownReport;
}  // namespace

const char* resultFileName;

void reportWith(Report chosen) { report = chosen; }

void detail::pointsOutOfRange(long long points) {
    Text comment = makeText(badPoints);
    appendDecimal(comment, points);
    quit(checkerFailure, comment);
}

void quit(ResultCode code, Bytes comment) { quit(code, makeText(comment)); }

void quit(ResultCode code, const Text& comment) {
    // An interactive run sends what is left and closes its stream to the solution first,
    // so that a solution waiting for input sees its end before the end-of-output test
    // waits for the solution's. The re-entry of `quit` finds the stream closed.
    if (detail::runForm && detail::runForm->peer) detail::runForm->peer->finish(*detail::runForm->peer->stream, code);
    report(settle(code, comment));
    // A report ends the process; one that came back has reported nothing that counts.
    platform::exitProcess(checkerFailure);
}

}  // namespace checker
