#include "platform/platform.h"
#include "platform/windows/calls.h"

#include <cstdlib>

#if defined(_MSC_VER) || defined(_UCRT)
#include <corecrt_startup.h>
#else
// The C runtime's own division of the command line into wide arguments, which it makes
// for a program that starts at wmain.
struct CrtStartupInfo {
    int newMode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment, int expandWildcards,
                              CrtStartupInfo* info);
#endif

namespace platform {
namespace {

// Every argument as the library holds names, each ended by a zero: a command line has
// at most 32767 UTF-16 units, and one unit takes at most three bytes.
char argumentBytes[3 * windows::longestName + windows::longestName];
const char* arguments[windows::longestName / 2 + 1];
int count;  // arguments after the program's path

// The wide arguments, divided by the C runtime by the same rules as the narrow ones that
// reach main, but whole: the narrow ones lose what the ANSI code page cannot hold.
bool wideArguments(int& argc, wchar_t**& argv) {
#if defined(_MSC_VER) || defined(_UCRT)
    if (_configure_wide_argv(_crt_argv_unexpanded_arguments) != 0) return false;
    argc = __argc;
    argv = __wargv;
    return argv != nullptr;
#else
    wchar_t** environment = nullptr;
    CrtStartupInfo info{0};
    return __wgetmainargs(&argc, &argv, &environment, 0, &info) >= 0 && argv != nullptr;
#endif
}

}  // namespace

void initialise(int, char**) {
    // A drive without its disk fails to open like any missing file, instead of
    // stopping the run at a dialog box that nobody will answer.
    ::SetErrorMode(SEM_FAILCRITICALERRORS);
    int argc = 0;
    wchar_t** argv = nullptr;
    count = 0;
    if (wideArguments(argc, argv)) {
        std::size_t used = 0;
        for (int k = 0; k < argc && k < static_cast<int>(sizeof arguments / sizeof arguments[0]); ++k) {
            std::ptrdiff_t length = windows::libraryName(argv[k], argumentBytes + used, sizeof argumentBytes - used);
            if (length < 0) break;
            arguments[k] = argumentBytes + used;
            used += static_cast<std::size_t>(length) + 1;
            count = k;
        }
    }
    if (arguments[0] == nullptr) arguments[0] = "";
    windows::chooseConsoleMode();
}

int argumentCount() { return count; }

const char* argument(int k) { return arguments[k]; }

void exitProcess(int code) { ::ExitProcess(static_cast<UINT>(code & 0xFF)); }

}  // namespace platform
