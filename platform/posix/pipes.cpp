// The pipes and FIFOs of an interactive run, and the files a judging system appends to.
#include "platform/platform.h"
#include "platform/posix/calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

File standardInputFile() { return {STDIN_FILENO}; }
File standardOutputFile() { return {STDOUT_FILENO}; }

bool openForWriting(File& file, const char* name) {
    int fd = posix::openFile(name, O_WRONLY);
    if (fd < 0) return false;
    file.handle = fd;
    return true;
}

// SIGPIPE is ignored from initialise on, so a reader that has gone makes write(2) fail
// with EPIPE instead of ending the process.
bool writeFile(File& file, const unsigned char* bytes, std::size_t count) {
    return posix::writeAll(static_cast<int>(file.handle), reinterpret_cast<const char*>(bytes), count);
}

// The file is about to be closed: non-blocking from here on, which its reader never sees.
bool writeFileNow(File& file, const unsigned char* bytes, std::size_t count) {
    int fd = static_cast<int>(file.handle);
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
    return posix::writeAll(fd, reinterpret_cast<const char*>(bytes), count);
}

bool appendToFile(const char* name, std::string_view bytes) {
    int fd = posix::openFile(name, O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (fd < 0) return false;
    bool written = posix::writeAll(fd, bytes.data(), bytes.size());
    bool closed = ::close(fd) == 0;
    return written && closed;
}

bool removeFile(const char* name) { return ::unlink(name) == 0; }

}  // namespace platform
