// Programs run side by side, for the local runner of interactors: fork and exec, and one
// wait for whichever comes first of a program's end, bytes on a pipe and a deadline.
#include "platform/platform.h"
#include "platform/posix/calls.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// Programs' ends, reaped by the SIGCHLD handler the moment each is signalled, in that
// order: a program that dies first is found first, even when the other ends before the
// wait looks. The handler also writes a byte to a pipe, so that poll(2) watches ends and
// bytes at once.
constexpr int mostEnds = 16;
struct Reaped {
    pid_t pid;
    int status;
};
Reaped reaped[mostEnds];
volatile sig_atomic_t reapedCount;
int endings[2] = {-1, -1};

void noteEnd(int) {
    int saved = errno;
    int status;
    pid_t pid;
    while (reapedCount < mostEnds && (pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
        reaped[reapedCount] = {pid, status};
        reapedCount = reapedCount + 1;
    }
    char byte = 0;
    [[maybe_unused]] ssize_t ignored = ::write(endings[1], &byte, 1);
    errno = saved;
}

// Takes the program's end out of the table, in the order the ends came; false when it
// has not ended yet. The signal is held off while the table changes.
bool takeEnd(pid_t pid, int& status) {
    sigset_t child, before;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &child, &before);
    bool found = false;
    for (int i = 0; i < reapedCount && !found; ++i) {
        if (reaped[i].pid != pid) continue;
        status = reaped[i].status;
        for (int k = i + 1; k < reapedCount; ++k) reaped[k - 1] = reaped[k];
        reapedCount = reapedCount - 1;
        found = true;
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return found;
}

bool watchEndings() {
    if (endings[0] >= 0) return true;
    if (::pipe2(endings, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action{};
    action.sa_handler = noteEnd;
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGCHLD, &action, nullptr) == 0;
}

// The running program whose end came first, taken out of the table; -1 when none ended.
int firstEnded(const Program* programs, const bool* running, int count, int& status) {
    sigset_t child, before;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &child, &before);
    int first = -1;
    for (int k = 0; k < reapedCount && first < 0; ++k)
        for (int i = 0; i < count; ++i)
            if (running[i] && reaped[k].pid == static_cast<pid_t>(programs[i].handle)) first = i;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (first >= 0) takeEnd(static_cast<pid_t>(programs[first].handle), status);
    return first;
}

}  // namespace

bool makePipe(File& readEnd, File& writeEnd) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    readEnd.handle = ends[0];
    writeEnd.handle = ends[1];
    return true;
}

bool makeFifo(const char* name) { return ::mkfifo(name, 0600) == 0; }

// The open waits in the kernel; a timer's signal, whose handler does nothing and does not
// restart the call, ends the wait at the deadline.
bool openFifo(File& file, const char* name, bool forWriting, std::int64_t deadline) {
    std::int64_t left = deadline - clockMicroseconds();
    if (left <= 0) return false;
    struct sigaction quiet{}, before{};
    quiet.sa_handler = [](int) {};
    sigemptyset(&quiet.sa_mask);
    ::sigaction(SIGALRM, &quiet, &before);
    itimerval timer{}, off{};
    timer.it_value = {static_cast<time_t>(left / 1000000), static_cast<suseconds_t>(left % 1000000)};
    ::setitimer(ITIMER_REAL, &timer, nullptr);
    int fd = ::open(name, (forWriting ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &before, nullptr);
    if (fd < 0) return false;
    file.handle = fd;
    return true;
}

bool makeTemporaryFolder(char* path, std::size_t room) {
    const char* base = "/tmp";
    constexpr char pattern[] = "/interaction-XXXXXX";
    std::size_t length = std::strlen(base);
    if (length + sizeof pattern > room) return false;
    std::memcpy(path, base, length);
    std::memcpy(path + length, pattern, sizeof pattern);
    return ::mkdtemp(path) != nullptr;
}

void removeFolder(const char* name) { ::rmdir(name); }

bool startProgram(Program& program, const char* const* arguments, File input, File output) {
    if (!watchEndings()) return false;
    // The child reports a failed exec through this pipe, which exec closes on success.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        // dup2 clears close-on-exec on the copies, and only on them.
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGCHLD, SIG_DFL);
        int in = static_cast<int>(input.handle), out = static_cast<int>(output.handle);
        if (out == STDIN_FILENO) out = ::fcntl(out, F_DUPFD_CLOEXEC, 3);
        if (::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0) ::_exit(127);
        ::execv(arguments[0], const_cast<char* const*>(arguments));
        int error = errno;
        [[maybe_unused]] ssize_t ignored = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got = posix::readSome(report[0], &error, sizeof error);
    ::close(report[0]);
    if (got > 0) {
        // The handler reaps the child; its end is dropped from the table here.
        int status;
        while (!takeEnd(child, status)) ::usleep(1000);
        return false;
    }
    program.handle = child;
    return true;
}

std::int64_t clockMicroseconds() {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void waitForAny(Program* programs, bool* running, Ending* found, int count, const File* files, bool* ready,
                int fileCount, std::int64_t deadline) {
    constexpr int mostFiles = 8;
    pollfd watched[mostFiles + 1];
    for (;;) {
        bool any = false;
        // One end at a time, the first that came, so that the caller sees them in order.
        int status;
        int first = firstEnded(programs, running, count, status);
        if (first >= 0) {
            running[first] = false;
            found[first] = WIFSIGNALED(status) ? Ending{true, WTERMSIG(status)} : Ending{false, WEXITSTATUS(status)};
            any = true;
        }
        int n = 0;
        for (int j = 0; j < fileCount && j < mostFiles; ++j) watched[n++] = {static_cast<int>(files[j].handle), POLLIN, 0};
        watched[n++] = {endings[0], POLLIN, 0};
        std::int64_t left = deadline - clockMicroseconds();
        int timeout = any ? 0 : left <= 0 ? 0 : static_cast<int>(left / 1000 + 1);
        int got = ::poll(watched, static_cast<nfds_t>(n), timeout);
        if (got < 0 && errno != EINTR) return;
        for (int j = 0; j < n - 1; ++j)
            if (watched[j].revents != 0) {
                ready[j] = true;
                any = true;
            }
        char drained[64];
        while (::read(endings[0], drained, sizeof drained) > 0) {
        }
        if (any || clockMicroseconds() >= deadline) return;
    }
}

void killProgram(Program& program) { ::kill(static_cast<pid_t>(program.handle), SIGKILL); }

}  // namespace platform
