#include "platform/platform.h"
#include "platform/posix/calls.h"

#include <csignal>
#include <unistd.h>

namespace platform {
namespace {

int count;     // arguments after the program's path
char** values; // the arguments as the C runtime divided them

}  // namespace

void initialise(int argc, char** argv) {
    count = argc > 0 ? argc - 1 : 0;
    values = argv;
    // A judging system that stops reading standard error must not kill the checker
    // with SIGPIPE: the exit code carries the verdict, so a failed write is ignored.
    ::signal(SIGPIPE, SIG_IGN);
    posix::chooseConsoleMode();
}

int argumentCount() { return count; }

const char* argument(int k) {
    if (k == 0 && (values == nullptr || values[0] == nullptr)) return "";
    return values[k];
}

// Names are bytes here, the very ones the texts show.
std::string_view shownName(std::string_view name) { return name; }

void exitProcess(int code) { ::_exit(code & 0xFF); }

}  // namespace platform
