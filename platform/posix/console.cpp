#include "platform/platform.h"
#include "platform/posix/calls.h"
#include "platform/terminal.h"

#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace platform {
namespace {

bool terminal;  // standard error is a terminal: colours, glyphs and the bell

void writeTerminal(std::string_view bytes) {
    char shown[1024];
    while (!bytes.empty()) posix::writeAll(STDERR_FILENO, shown, renderUtf8(bytes, shown, sizeof shown));
}

void wait(int milliseconds) {
    timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace

void posix::chooseConsoleMode() { terminal = ::isatty(STDERR_FILENO) == 1; }

void setConsoleColour(int palette) {
    if (!terminal) return;
    char sequence[8] = {'\x1b', '['};
    int n = ansiForeground(palette);
    std::size_t used = 2;
    if (n >= 10) sequence[used++] = static_cast<char>('0' + n / 10);
    sequence[used++] = static_cast<char>('0' + n % 10);
    sequence[used++] = 'm';
    posix::writeAll(STDERR_FILENO, sequence, used);
}

void writeConsole(std::string_view bytes) {
    if (terminal)
        writeTerminal(bytes);
    else
        posix::writeAll(STDERR_FILENO, bytes.data(), bytes.size());
}

// A terminal has no tone of a chosen frequency: the bell stands for it.
void soundTone(int, int milliseconds) {
    if (!terminal) return;
    posix::writeAll(STDERR_FILENO, "\a", 1);
    wait(milliseconds);
}

}  // namespace platform
