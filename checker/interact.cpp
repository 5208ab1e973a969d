#include "checker/interact.h"

#include <charconv>
#include <cstring>

#include "checker/stream.h"
#include "checker/verdict.h"

namespace checker {
namespace {

constexpr Cp866 notInteractive{"Запись решению в запуске без взаимодействия"};
constexpr Cp866 passTooLong{"Ввод следующего прохода длиннее 65536 байт"};
constexpr Bilingual noChannel{"Не открывается канал ", "a channel does not open: "};

// What is held goes out in one write. A solution that has closed its input or exited
// takes nothing more: its verdict follows from what it wrote, and what is sent to it now
// is lost to no one. `waiting` false sends only what the pipe takes at once, for a
// verdict decided already, which nothing the solution reads can change.
void send(OutStream& stream, bool waiting = true) {
    std::uint32_t count = stream.held;
    stream.held = 0;
    if (count == 0 || stream.gone) return;
    bool sent = waiting ? platform::writeFile(stream.file, stream.bytes, count)
                        : platform::writeFileNow(stream.file, stream.bytes, count);
    if (!sent) stream.gone = true;
}

// Called by every `quit`: an acceptance waits for the solution's end anyway, so what is
// left is sent whole; any other verdict is reported without waiting for a solution that
// no longer reads.
void finishSending(OutStream& stream, ResultCode code) {
    if (!stream.opened) return;
    send(stream, code == ok);
    close(stream);
}

[[noreturn]] void channelFailure(const char* name) {
    Text comment = makeText(inLanguage(noChannel));
    append(comment, platform::shownName(name));
    quit(checkerFailure, comment);
}

void openReading(CheckedStream& stream, const char* name, const char* shown, StreamRole role, const Peer* peer) {
    if (name == nullptr) {
        openPipe(stream, platform::standardInputFile(), shown, role, peer);
        return;
    }
    platform::File file{};
    if (!platform::openForReading(file, name)) channelFailure(name);
    openPipe(stream, file, name, role, peer);
}

void openSending(const Peer& peer, const char* name) {
    platform::File file = platform::standardOutputFile();
    if (name != nullptr && !platform::openForWriting(file, name)) channelFailure(name);
    OutStream& stream = *peer.stream;
    stream.file = file;
    stream.held = 0;
    stream.gone = false;
    stream.opened = true;
}

}  // namespace

constinit SolutionStream toSolution{};
constinit const Peer solutionPeer{&toSolution, flush, finishSending};
constinit const PipeOpenings pipeOpenings{openReading, openSending};

void write(OutStream& stream, Piece text) {
    if (!stream.opened && !stream.kept) quit(checkerFailure, notInteractive);
    std::string_view rest = text.bytes;
    while (!rest.empty()) {
        if (stream.held == SendBufferSize) {
            if (stream.kept) quit(checkerFailure, passTooLong);
            send(stream);
        }
        std::size_t room = SendBufferSize - stream.held;
        std::size_t taken = rest.size() < room ? rest.size() : room;
        std::memcpy(stream.bytes + stream.held, rest.data(), taken);
        stream.held += static_cast<std::uint32_t>(taken);
        rest.remove_prefix(taken);
    }
}

void writeChar(OutStream& stream, char c) { write(stream, std::string_view{&c, 1}); }

void writeInteger(OutStream& stream, long long value) {
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    write(stream, std::string_view{digits, static_cast<std::size_t>(end.ptr - digits)});
}

void writeReal(OutStream& stream, double value, int decimals) {
    char digits[detail::RealRoom];
    write(stream, std::string_view{digits, detail::formatReal(value, decimals, digits)});
}

void endLine(OutStream& stream) { writeChar(stream, '\n'); }

void writeLine(OutStream& stream, Piece text) {
    write(stream, text);
    endLine(stream);
}

void flush(OutStream& stream) {
    if (stream.opened) send(stream);
}

void close(OutStream& stream) {
    if (!stream.opened) return;
    send(stream);
    platform::closeFile(stream.file);
    stream.opened = false;
}

// The own protocol's interactor: the input and answer files named, the solution's output
// on standard input and its input on standard output, an optional result file.
constinit const Form ownInteractor{.fewestArguments = 2,
                                   .mostArguments = 3,
                                   .resultArgument = 3,
                                   .namesProgram = true,
                                   .synopsis = " <input file> <answer file> [<result file>]",
                                   .input = {Opening::namedFile, 1},
                                   .output = {Opening::fromPeer, 0},
                                   .answer = {Opening::namedFile, 2},
                                   .rule = FileEnd::atMarker,
                                   .sending = Sending::standardOutput,
                                   .peer = &solutionPeer,
                                   .pipes = &pipeOpenings};

void runInteractor(int argc, char** argv, CheckerRoutine routine) { run(ownInteractor, argc, argv, routine); }

}  // namespace checker
