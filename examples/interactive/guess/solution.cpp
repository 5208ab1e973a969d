// Solutions of "guess the number", one per way of behaving, chosen by the first argument:
//   binary    binary search: accepted
//   linear    1, 2, 3, ...: too many guesses for most secrets
//   garbage   writes a word instead of a guess
//   crash     one guess, then dies of a signal before the interactor decides
//   silent    never writes: waits for input that never comes
//   bytewise  binary search, each guess written a byte at a time with pauses
//   chatty    binary search, then a word more after `correct`
//   late      binary search, then dies of a signal after `correct`
//   waits     binary search, then reads its input to the end before it exits
// Plain C and stdio, flushed after each guess, as a contestant writes one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <sys/resource.h>
#endif

namespace {

// Dies as a crash does: by a signal, or on Windows by abort's exit code 3 (an access
// violation there would start Wine's debugger, which writes its report to the output).
[[noreturn]] void crash() {
#ifdef _WIN32
    std::abort();
#else
    const rlimit noCore{0, 0};  // no core file left behind
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::abort();
#endif
}

bool reply(char* line, int size) { return std::fgets(line, size, stdin) != nullptr; }

void sendSlowly(int guess) {
    char text[16];
    int length = std::snprintf(text, sizeof text, "%d\n", guess);
    for (int i = 0; i < length; ++i) {
        if (::write(STDOUT_FILENO, text + i, 1) != 1) std::exit(1);
        ::usleep(2000);
    }
}

int search(bool slowly, bool linear) {
    int low = 1, high = 1000;
    char line[64];
    for (int next = 1;;) {
        int guess = linear ? next++ : (low + high) / 2;
        if (slowly) {
            sendSlowly(guess);
        } else {
            std::printf("%d\n", guess);
            std::fflush(stdout);
        }
        if (!reply(line, sizeof line)) return 0;  // told nothing more: the interactor has decided
        if (std::strcmp(line, "correct\n") == 0) return 0;
        if (std::strcmp(line, "higher\n") == 0)
            low = guess + 1;
        else
            high = guess - 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Lines end with LF alone, as on every system.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    const char* mode = argc > 1 ? argv[1] : "binary";
    char line[64];
    if (std::strcmp(mode, "linear") == 0) return search(false, true);
    if (std::strcmp(mode, "bytewise") == 0) return search(true, false);
    if (std::strcmp(mode, "garbage") == 0) {
        std::printf("five hundred\n");
        std::fflush(stdout);
        while (reply(line, sizeof line)) {
        }
        return 0;
    }
    if (std::strcmp(mode, "crash") == 0) {
        std::printf("500\n");
        std::fflush(stdout);
        reply(line, sizeof line);
#ifndef _WIN32
        // A child holds the output open a while, so that the interactor sees it end only
        // well after the solution's death: what it does then is decided, and the order of
        // the two ends with it, whatever the machine's load.
        if (::fork() == 0) {
            ::usleep(200000);
            ::_exit(0);
        }
#endif
        crash();
    }
    if (std::strcmp(mode, "silent") == 0) {
        while (reply(line, sizeof line)) {
        }
        return 0;
    }
    int status = search(false, false);
    if (std::strcmp(mode, "chatty") == 0) std::printf("thanks\n");
    if (std::strcmp(mode, "waits") == 0)
        while (reply(line, sizeof line)) {
        }
    if (std::strcmp(mode, "late") == 0) crash();
    return status;
}
