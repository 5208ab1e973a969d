#include "checker/interact.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "checker/stream.h"
#include "checker/verdict.h"

namespace checker {
namespace {

constexpr std::string_view synopsis = " <input file> <answer file> [<result file>]";
constexpr Cp866 usageSentence{"Тестирующая программа должна вызываться со следующими параметрами:"};
constexpr Cp866 noVerdict{"Программа проверки завершилась без вердикта"};
constexpr Cp866 notInteractive{"Запись решению в запуске без взаимодействия"};
constexpr Cp866 noPasses{"Следующий проход в протоколе без проходов"};
constexpr Cp866 badDecimals{"Число знаков после точки вне пределов от 0 до 30: "};

// Called before every read of the solution's output and by every `quit`.
void sendHeld() { flush(toSolution); }
void finishSending() { close(toSolution); }

void send(SolutionStream& stream) {
    std::uint32_t count = stream.held;
    stream.held = 0;
    if (count == 0 || stream.gone) return;
    // A solution that has closed its input or exited takes nothing more: its verdict
    // follows from what it wrote, and what is sent to it now is lost to no one.
    if (!platform::writeFile(stream.file, stream.bytes, count)) stream.gone = true;
}

[[noreturn]] void usageFailure() {
    std::string_view path = platform::shownName(platform::argument(0));
    std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) path.remove_prefix(separator + 1);
    Text comment = makeText(usageSentence);
    append(comment, "\r\n");
    append(comment, path);
    append(comment, synopsis);
    quit(checkerFailure, comment);
}

}  // namespace

constinit SolutionStream toSolution{};
constinit std::int32_t currentPass = 1;
constinit detail::NextPass detail::nextPass{};

void acceptWithNextPass(std::string_view nextInput, Bytes comment) {
    if (!detail::nextPass.supported) quit(checkerFailure, noPasses);
    detail::nextPass.requested = true;
    detail::nextPass.input = nextInput;
    quit(ok, comment);
}

void write(SolutionStream& stream, Bytes text) {
    if (!stream.opened) quit(checkerFailure, notInteractive);
    std::string_view rest = text;
    while (!rest.empty()) {
        if (stream.held == SendBufferSize) send(stream);
        std::size_t room = SendBufferSize - stream.held;
        std::size_t taken = rest.size() < room ? rest.size() : room;
        std::memcpy(stream.bytes + stream.held, rest.data(), taken);
        stream.held += static_cast<std::uint32_t>(taken);
        rest.remove_prefix(taken);
    }
}

void writeChar(SolutionStream& stream, char c) { write(stream, Bytes{&c, 1}); }

void writeInteger(SolutionStream& stream, long long value) {
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    write(stream, Bytes{digits, static_cast<std::size_t>(end.ptr - digits)});
}

void writeReal(SolutionStream& stream, double value, int decimals) {
    if (decimals < 0 || decimals > MaxDecimals) {
        Text comment = makeText(badDecimals);
        appendDecimal(comment, decimals);
        quit(checkerFailure, comment);
    }
    // The largest double has 309 digits before the point.
    char digits[309 + 2 + MaxDecimals + 8];
    std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    write(stream, Bytes{digits, static_cast<std::size_t>(end.ptr - digits)});
}

void endLine(SolutionStream& stream) { writeChar(stream, '\n'); }

void writeLine(SolutionStream& stream, Bytes text) {
    write(stream, text);
    endLine(stream);
}

void flush(SolutionStream& stream) {
    if (stream.opened) send(stream);
}

void close(SolutionStream& stream) {
    if (!stream.opened) return;
    send(stream);
    platform::closeFile(stream.file);
    stream.opened = false;
}

void openToSolution(SolutionStream& stream, platform::File file) {
    stream.file = file;
    stream.held = 0;
    stream.gone = false;
    stream.opened = true;
    detail::beforePeerRead = sendHeld;
    detail::beforeSettling = finishSending;
}

void runInteraction(CheckerRoutine routine) {
    routine();
    quit(checkerFailure, noVerdict);
}

void runInteractor(int argc, char** argv, CheckerRoutine routine) {
    platform::initialise(argc, argv);
    int count = platform::argumentCount();
    if (count != 2 && count != 3) usageFailure();
    resultFileName = count == 3 ? platform::argument(3) : nullptr;
    open(inputStream, platform::argument(1), input);
    openPipe(outputStream, platform::standardInputFile(), "stdin", output, true);
    open(answerStream, platform::argument(2), answer);
    openToSolution(toSolution, platform::standardOutputFile());
    runInteraction(routine);
}

}  // namespace checker
