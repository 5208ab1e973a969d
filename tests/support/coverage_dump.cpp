// Linked into every program of a coverage build, which routes the program's calls of
// _exit here: the coverage counters are written out, then the process ends as asked.
// A run as another user may not write them; the complaint goes nowhere, since standard
// error carries the program's verdict and is complete by now. A run that cannot see the
// build folder (one in a root of its own) writes none, rather than make the folders anew
// where it runs.
#include <fcntl.h>
#include <unistd.h>

extern "C" {
void __gcov_dump();
[[noreturn]] void __real__exit(int code);

[[noreturn]] void __wrap__exit(int code) {
    if (::access(COVERAGE_BUILD_DIR, F_OK) == 0) {
        int nowhere = ::open("/dev/null", O_WRONLY);
        if (nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
        __gcov_dump();
    }
    __real__exit(code);
}
}
