/*
 * Forks and execs a program with standard output on a pipe and standard error on a pipe or a raw
 * pseudo-terminal, then collects both streams and the exit status. The parent closes its write
 * ends before draining, or the end of a stream would never come, and drains before it waits, so a
 * child with much output cannot block on a full pipe. Temporary directories and a code page 866
 * conversion support such runs.
 */
#include "tests/support/process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace testing_support {
namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// Reads both descriptors to their end; a pseudo-terminal master reports EIO once the
// child's side is closed, which ends it like an end of file.
void drain(int outFd, int errFd, std::string& out, std::string& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            fail("poll");
        }
        for (int i = 0; i < 2; ++i) {
            // Whatever event is reported leads to a read, POLLHUP included, since bytes may still
            // be waiting after the writer has closed.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            ::close(fds[i].fd);
            // `poll` ignores a negative descriptor, so the finished stream keeps its slot while
            // the other goes on.
            fds[i].fd = -1;
            --open;
        }
    }
}

}  // namespace

ArgumentVector::ArgumentVector(const std::string& argument0, const std::vector<std::string>& arguments)
    : strings_{argument0} {
    strings_.insert(strings_.end(), arguments.begin(), arguments.end());
    // Pointers are taken only once `strings_` is complete: growing the vector moves the strings,
    // and short ones hold their bytes inside the object.
    for (std::string& s : strings_) pointers_.push_back(s.data());
    pointers_.push_back(nullptr);
}

ProcessRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProcessOptions& options) {
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) fail("pipe");
    if (options.onTerminal) {
        int slave;
        if (::openpty(&errPipe[0], &slave, nullptr, nullptr, nullptr) != 0) fail("openpty");
        ::fcntl(errPipe[0], F_SETFD, FD_CLOEXEC);
        termios raw;
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);  // no CR added before LF: the bytes arrive as written
        ::tcsetattr(slave, TCSANOW, &raw);
        errPipe[1] = slave;
    } else if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        fail("pipe");
    }

    // Built before the fork, so the child allocates nothing between fork and exec.
    ArgumentVector argv(options.argument0 ? options.argument0 : program, arguments);

    pid_t child = ::fork();
    if (child < 0) fail("fork");
    if (child == 0) {
        int inFd = ::open(options.standardInput ? options.standardInput : "/dev/null", O_RDONLY);
        // Setup failures show up as exit codes: 126 for the input file, 122 for the root, 123 for
        // the working directory, 121 for the change of user and 127 for exec.
        if (inFd < 0) ::_exit(126);
        ::dup2(inFd, 0);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        if (options.closedStandardInput) ::close(0);
        if (options.closedStandardOutput) ::close(1);
        // The order matters: the input file was opened by its path outside the new root, the
        // working directory is looked up inside it, and chroot needs the privilege that the next
        // steps give up.
        if (options.rootDirectory && (::chroot(options.rootDirectory) != 0 || ::chdir("/") != 0)) ::_exit(122);
        if (options.workingDirectory && ::chdir(options.workingDirectory) != 0) ::_exit(123);
        // The group changes first, because after `setuid` the process may no longer change it.
        if (options.asNobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(121);
        if (options.emptyEnvironment) {
            char* nothing[] = {nullptr};
            ::execve(program.c_str(), argv.data(), nothing);
        } else {
            ::execv(program.c_str(), argv.data());
        }
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ProcessRun run{};
    drain(outPipe[0], errPipe[0], run.standardOutput, run.standardError);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "checker-test-XXXXXX").string();
    // `mkdtemp` replaces the X's in place, so `pattern` then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) fail("mkdtemp");
    path_ = pattern;
    // Readable by the unprivileged user that some runs drop to.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                            std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    std::string file = path(name);
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // its path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::string TempDir::read(const std::string& name, bool* exists) const {
    std::ifstream in(path(name), std::ios::binary);
    // Taken right after opening, so an empty file still counts as existing.
    if (exists) *exists = static_cast<bool>(in);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string cp866(const std::string& utf8) {
    iconv_t converter = ::iconv_open("CP866", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) fail("iconv_open");
    // Code page 866 uses one byte a character and UTF-8 at least one, so the input's size is
    // always enough. For "ё", two bytes go in and one comes out, `outLeft` ends at 1 and the
    // result is cut to one byte.
    std::string in = utf8, out(utf8.size(), '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    if (::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) fail("iconv");
    ::iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace testing_support
