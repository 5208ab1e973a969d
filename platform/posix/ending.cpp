// How a run leaves its verdict: the result file and the exit code. Apart from the rest of
// the platform so that a program speaking another judging system's protocol can link
// the rest with an ending of its own.
#include "platform/platform.h"
#include "platform/posix/calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool writeNewFile(const char* name, std::string_view bytes) {
    int fd = posix::openFile(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    bool written = posix::writeAll(fd, bytes.data(), bytes.size());
    // A full disk or a network file system may report a lost write only at the close.
    bool closed = ::close(fd) == 0;
    return written && closed;
}

void exitProcess(int code) { ::_exit(code & 0xFF); }

}  // namespace platform
