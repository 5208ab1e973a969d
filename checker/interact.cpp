#include "checker/interact.h"

#include <charconv>
#include <cstring>

#include "checker/stream.h"
#include "checker/verdict.h"

namespace checker {
namespace {

constexpr std::string_view synopsis = " <input file> <answer file> [<result file>]";
constexpr Cp866 usageSentence{"Тестирующая программа должна вызываться со следующими параметрами:"};
constexpr Cp866 noVerdict{"Программа проверки завершилась без вердикта"};
constexpr Cp866 notInteractive{"Запись решению в запуске без взаимодействия"};
constexpr Cp866 noPasses{"Следующий проход в протоколе без проходов"};

// What is held goes out in one write. A solution that has closed its input or exited
// takes nothing more: its verdict follows from what it wrote, and what is sent to it now
// is lost to no one. `waiting` false sends only what the pipe takes at once, for a
// verdict decided already, which nothing the solution reads can change.
void send(SolutionStream& stream, bool waiting = true) {
    std::uint32_t count = stream.held;
    stream.held = 0;
    if (count == 0 || stream.gone) return;
    bool sent = waiting ? platform::writeFile(stream.file, stream.bytes, count)
                        : platform::writeFileNow(stream.file, stream.bytes, count);
    if (!sent) stream.gone = true;
}

// Called before every read of the solution's output.
void sendHeld() { flush(toSolution); }

// Called by every `quit`: an acceptance waits for the solution's end anyway, so what is
// left is sent whole; any other verdict is reported without waiting for a solution that
// no longer reads.
void finishSending(ResultCode code) {
    if (!toSolution.opened) return;
    send(toSolution, code == ok);
    close(toSolution);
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
    char digits[detail::RealRoom];
    write(stream, Bytes{digits, detail::formatReal(value, decimals, digits)});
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
