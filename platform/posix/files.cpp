#include "platform/platform.h"
#include "platform/posix/calls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace posix {

int openFile(const char* name, int flags, mode_t mode) {
    int fd;
    do fd = ::open(name, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

ssize_t readSome(int fd, void* buffer, std::size_t capacity) {
    ssize_t got;
    do got = ::read(fd, buffer, capacity);
    while (got < 0 && errno == EINTR);
    return got;
}

bool writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t put = ::write(fd, bytes, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace posix

bool openForReading(File& file, const char* name) {
    int fd = posix::openFile(name, O_RDONLY);
    if (fd < 0) return false;
    // Linux opens a directory for reading; the checker treats it as a file that is not there.
    struct stat status;
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        return false;
    }
    file.handle = fd;
    return true;
}

bool fileSize(const File& file, std::int64_t& size) {
    struct stat status;
    if (::fstat(static_cast<int>(file.handle), &status) != 0) return false;
    size = status.st_size;
    return true;
}

std::ptrdiff_t readFile(File& file, unsigned char* buffer, std::size_t capacity) {
    return posix::readSome(static_cast<int>(file.handle), buffer, capacity);
}

bool writeStandard(StandardStream stream, std::string_view bytes) {
    int fd = stream == StandardStream::output ? STDOUT_FILENO : STDERR_FILENO;
    return posix::writeAll(fd, bytes.data(), bytes.size());
}

// Linux releases the descriptor even when close(2) fails, so it is never retried.
void closeFile(File& file) { ::close(static_cast<int>(file.handle)); }

bool writeNewFile(const char* name, std::string_view bytes) {
    int fd = posix::openFile(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    bool written = posix::writeAll(fd, bytes.data(), bytes.size());
    // A full disk or a network file system may report a lost write only at the close.
    bool closed = ::close(fd) == 0;
    return written && closed;
}

}  // namespace platform
