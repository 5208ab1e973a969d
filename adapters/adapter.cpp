#include "adapters/adapter.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "checker/verdict.h"
#include "platform/posix/calls.h"
#include "platform/terminal.h"

namespace adapters {
namespace {

constexpr checker::Cp866 failureText{"ОШИБКА"};
constexpr checker::Cp866 noPipe{"Не удалось перехватить стандартный поток ошибок"};

// Where the protocol's own messages go: the standard error the run was started with,
// moved aside while the checker's console writes into the pipe; -1 when it was closed.
int originalError = STDERR_FILENO;

// Moves a new descriptor above 2, where no standard stream can land on it.
int aboveStandardStreams(int fd) {
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

// Points standard error at a pipe for the run; the checker's console writes a failure
// there, at most the verdict and a 255-byte line, which a pipe holds without a reader.
// Both ends never block, so a routine that writes more loses it instead of hanging.
bool keepStandardError(int& readEnd) {
    int ends[2];
    if (::pipe(ends) != 0) return false;
    readEnd = aboveStandardStreams(ends[0]);
    int writeEnd = aboveStandardStreams(ends[1]);
    if (readEnd < 0 || writeEnd < 0) return false;
    ::fcntl(readEnd, F_SETFL, O_NONBLOCK);
    ::fcntl(writeEnd, F_SETFL, O_NONBLOCK);
    originalError = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    bool moved = ::dup2(writeEnd, STDERR_FILENO) == STDERR_FILENO;
    ::close(writeEnd);
    return moved;
}

}  // namespace

int keptError = -1;  // the pipe's read end while standard error is kept back

Outcome failure(checker::Bytes message) { return {true, checker::checkerFailure, failureText, message}; }

void runAdapted(char* program, char* input, char* output, char* answer, checker::CheckerRoutine routine) {
    // Any name does: the ending keeps the result file's bytes instead of writing them.
    static char resultFile[] = "result";
    static char* arguments[] = {program, input, output, answer, resultFile, nullptr};
    if (!keepStandardError(keptError)) report(failure(noPipe));
    checker::runChecker(5, arguments, routine);
}

void Utf8::add(std::string_view ascii) {
    std::size_t taken = std::min(ascii.size(), sizeof bytes - length);
    std::copy_n(ascii.data(), taken, bytes + length);
    length += taken;
}

void Utf8::addCp866(std::string_view text, bool oneLine) {
    for (char c : text) {
        if (length + 3 > sizeof bytes) return;
        auto byte = static_cast<unsigned char>(c);
        if (byte == '\r' || byte == '\n')
            bytes[length++] = oneLine ? ' ' : c;
        else
            length += platform::encodeGlyph(byte, bytes + length);
    }
}

Utf8 describe(const Outcome& outcome, bool oneLine) {
    Utf8 message{};
    message.addCp866(outcome.description, oneLine);
    if (outcome.comment.empty()) return message;
    message.add(" ");
    message.addCp866(outcome.comment, oneLine);
    return message;
}

bool writeFile(const char* name, std::string_view bytes) {
    int fd = platform::posix::openFile(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    bool written = platform::posix::writeAll(fd, bytes.data(), bytes.size());
    bool closed = ::close(fd) == 0;
    return written && closed;
}

bool writeOutput(std::string_view bytes) { return platform::posix::writeAll(STDOUT_FILENO, bytes.data(), bytes.size()); }

bool writeError(std::string_view bytes) {
    return originalError >= 0 && platform::posix::writeAll(originalError, bytes.data(), bytes.size());
}

void exitWith(int code) { ::_exit(code); }

}  // namespace adapters
