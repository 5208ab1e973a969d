// Programs run side by side, for the local runner of interactors: fork and exec, each in a
// process group of its own, and one wait for whichever comes first of a program's end, a
// pipe ready and a deadline.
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
    // Nothing reaped: no need to hold the signal off. An end that comes now wakes the poll.
    if (reapedCount == 0) return -1;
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

// Whether the program's end is in the table, which keeps it.
bool hasEnded(pid_t pid) {
    sigset_t child, before;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &child, &before);
    bool found = false;
    for (int i = 0; i < reapedCount; ++i) found = found || reaped[i].pid == pid;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return found;
}

// In the child, before exec: every descriptor above 2 closes at the exec (the report
// pipe stays open until then), every signal is as a new program's.
void asANewProgram() {
#ifdef CLOSE_RANGE_CLOEXEC
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
#endif
    {
        long most = ::sysconf(_SC_OPEN_MAX);
        if (most < 0 || most > 65536) most = 65536;
        for (int fd = 3; fd < most; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    for (int s = 1; s < NSIG; ++s)
        if (s != SIGKILL && s != SIGSTOP) ::signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

void (*requestedCleanUp)();

void endAsAsked(int signal) {
    if (requestedCleanUp) requestedCleanUp();
    ::raise(signal);  // the handler was reset and the signal is not held: it ends the process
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

// The open waits in the kernel; a repeating timer's signal, whose handler does nothing and
// does not restart the call, wakes it now and then to look at the deadline and the peer.
bool openFifo(File& file, const char* name, bool forWriting, std::int64_t deadline, const Program& peer) {
    struct sigaction quiet{}, before{};
    quiet.sa_handler = [](int) {};
    sigemptyset(&quiet.sa_mask);
    ::sigaction(SIGALRM, &quiet, &before);
    itimerval timer{}, off{};
    timer.it_value = {0, 20000};
    timer.it_interval = {0, 20000};
    ::setitimer(ITIMER_REAL, &timer, nullptr);
    int fd = -1;
    while (clockMicroseconds() < deadline && !hasEnded(static_cast<pid_t>(peer.handle))) {
        fd = ::open(name, (forWriting ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
        if (fd >= 0 || errno != EINTR) break;
    }
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &before, nullptr);
    if (fd < 0) return false;
    file.handle = fd;
    return true;
}

bool sameFile(const char* one, const char* other) {
    struct stat a, b;
    return ::stat(one, &a) == 0 && ::stat(other, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool makeTemporaryFolder(char* path, std::size_t room) {
    const char* base = std::getenv("TMPDIR");
    if (base == nullptr || base[0] != '/') base = "/tmp";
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
    // Signals are held off until the program's number is kept, so that a handler that
    // kills what runs (the runner's, when it is asked to end) never misses it.
    sigset_t all, before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    pid_t child = ::fork();
    if (child < 0) {
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::setpgid(0, 0);
        asANewProgram();
        // dup2 clears close-on-exec on the copies, and only on them.
        int in = static_cast<int>(input.handle), out = static_cast<int>(output.handle);
        if (out == STDIN_FILENO) out = ::fcntl(out, F_DUPFD_CLOEXEC, 3);
        if (::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0) ::_exit(127);
        ::execvp(arguments[0], const_cast<char* const*>(arguments));
        int error = errno;
        [[maybe_unused]] ssize_t ignored = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::setpgid(child, child);  // as the child does, so that the group is there when fork returns
    program.handle = child;
    program.group = child;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::close(report[1]);
    int error = 0;
    ssize_t got = posix::readSome(report[0], &error, sizeof error);
    ::close(report[0]);
    if (got > 0) {
        // The handler reaps the child; its end is dropped from the table here.
        int status;
        while (!takeEnd(child, status)) ::usleep(1000);
        program = {};
        return false;
    }
    return true;
}

std::int64_t clockMicroseconds() {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void waitForAny(Program* programs, bool* running, Ending* found, int count, Watched* files, int fileCount,
                std::int64_t deadline) {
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
        for (int j = 0; j < fileCount && j < mostFiles; ++j)
            watched[n++] = {static_cast<int>(files[j].file.handle), static_cast<short>(files[j].forWriting ? POLLOUT : POLLIN), 0};
        watched[n++] = {endings[0], POLLIN, 0};
        std::int64_t left = deadline - clockMicroseconds();
        int timeout = any ? 0 : left <= 0 ? 0 : static_cast<int>(left / 1000 + 1);
        int got = ::poll(watched, static_cast<nfds_t>(n), timeout);
        if (got < 0 && errno != EINTR) return;
        for (int j = 0; j < n - 1; ++j)
            if (watched[j].revents != 0) {
                files[j].ready = true;
                any = true;
            }
        char drained[64];
        if (got > 0 && watched[n - 1].revents != 0)
            while (::read(endings[0], drained, sizeof drained) > 0) {
            }
        if (any || clockMicroseconds() >= deadline) return;
    }
}

// The runner's own end of a pipe: non-blocking from the first such write on, which the
// program at the other end never sees.
std::ptrdiff_t writeWithoutWaiting(File& file, const unsigned char* bytes, std::size_t count) {
    int fd = static_cast<int>(file.handle);
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ((flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)) return -1;
    ssize_t put = ::write(fd, bytes, count);
    if (put >= 0) return put;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

// The group outlives its first process while anything it started runs, and its number is
// not given to another group while it does.
void killProgram(Program& program) {
    if (program.group > 0) ::kill(-static_cast<pid_t>(program.group), SIGKILL);  // never the runner's own group
}

bool onEndRequest(void (*cleanUp)()) {
    requestedCleanUp = cleanUp;
    struct sigaction action{};
    action.sa_handler = endAsAsked;
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        if (::sigaction(s, &action, nullptr) != 0) return false;
    return true;
}

}  // namespace platform
