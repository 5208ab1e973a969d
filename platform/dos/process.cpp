#include "platform/dos/calls.h"
#include "platform/platform.h"

// The program segment prefix (cmake/dos.ld puts it at offset 0 of the segment) and the
// arguments that the start-up hands to main.
extern "C" unsigned char dosProgramSegmentPrefix[256];
extern "C" char* dosArgumentVector[];

namespace {

constexpr unsigned tailLength = 0x80;   // the command tail's length, then its bytes
constexpr unsigned environment = 0x2C;  // the segment of the environment block
constexpr unsigned longestPath = 127;   // more than DOS's paths take

char tail[128];            // the command tail, each argument ended by a zero
char path[longestPath + 1];  // the program's own path, from after the environment

// The program's path, which DOS 3.0 and later put after the environment's strings and
// their count; empty when there is none.
void takeProgramPath() {
    const unsigned char* prefix = dosProgramSegmentPrefix;
    auto segment = static_cast<std::uint16_t>(prefix[environment] | prefix[environment + 1] << 8);
    if (segment == 0) return;
    // The strings end at an empty one; the environment is at most 32 KiB.
    std::uint16_t at = 0;
    while (at < 0x8000 && (platform::dos::farByte(segment, at) != 0 || platform::dos::farByte(segment, at + 1) != 0))
        ++at;
    if (at >= 0x8000 || platform::dos::farByte(segment, at + 2) == 0) return;
    at = static_cast<std::uint16_t>(at + 4);  // the two zeros, then the count of strings that follow
    for (unsigned n = 0; n < longestPath; ++n) {
        char c = static_cast<char>(platform::dos::farByte(segment, static_cast<std::uint16_t>(at + n)));
        if (c == '\0') break;
        path[n] = c;
    }
}

}  // namespace

char* dosArgumentVector[sizeof tail / 2 + 2];

// Divides the command tail at blanks and tabs: the arguments in dosArgumentVector, after
// the program's path, and ended by null; returns their count with the path. Called by the
// start-up before main.
extern "C" int dosCommandLine() {
    takeProgramPath();
    const unsigned char* prefix = dosProgramSegmentPrefix;
    unsigned length = prefix[tailLength];
    if (length > sizeof tail - 1) length = sizeof tail - 1;
    int count = 0;
    dosArgumentVector[count++] = path;
    bool inArgument = false;
    for (unsigned k = 0; k < length; ++k) {
        char c = static_cast<char>(prefix[tailLength + 1 + k]);
        if (c == '\r') break;
        if (c == ' ' || c == '\t') {
            inArgument = false;
            continue;
        }
        if (!inArgument) dosArgumentVector[count++] = tail + k;
        inArgument = true;
        tail[k] = c;
    }
    dosArgumentVector[count] = nullptr;
    return count;
}

namespace platform {
namespace {

int count;      // arguments after the program's path
char** values;  // the arguments as the start-up divided them

}  // namespace

void initialise(int argc, char** argv) {
    count = argc > 0 ? argc - 1 : 0;
    values = argv;
    dos::startConsole();
}

int argumentCount() { return count; }

const char* argument(int k) {
    if (k == 0 && (values == nullptr || values[0] == nullptr)) return "";
    return values[k];
}

// Names are code page 866 bytes here, the very ones the texts show.
std::string_view shownName(std::string_view name) { return name; }

void exitProcess(int code) {
    dos::Registers r{};
    r.ax = static_cast<std::uint16_t>(0x4C00 | (code & 0xFF));
    dos::dosCall(&r);
    __builtin_unreachable();
}

}  // namespace platform
