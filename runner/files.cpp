/*
 * Gives the runner paths in fixed room, small reads, copies, report lines and its fatal exit, on
 * top of the platform layer. Text that outgrows its room is treated in two ways: join ends the run
 * through fail, while readSmallFile and say cut it short. The file helpers leave a failure to
 * their caller as false.
 */
#include "runner/files.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace runner {

Path join(const char* folder, std::string_view name) {
    Path path{};
    int n = std::snprintf(path.bytes, sizeof path.bytes, "%s/%.*s", folder, static_cast<int>(name.size()), name.data());
    // snprintf returns the length wanted without the terminator: 4095 characters fit, 4096 are
    // refused.
    if (n < 0 || n >= static_cast<int>(sizeof path.bytes)) fail("path too long: ", folder);
    return path;
}

bool exists(const char* name) {
    platform::File f{};
    if (!platform::openForReading(f, name)) return false;
    platform::closeFile(f);
    return true;
}

// No terminator is added, so callers must go by length.
bool readSmallFile(const char* name, char* bytes, std::size_t room, std::size_t& length) {
    platform::File f{};
    length = 0;
    if (!platform::openForReading(f, name)) return false;
    for (;;) {
        std::ptrdiff_t got = platform::readFile(f, reinterpret_cast<unsigned char*>(bytes) + length, room - length);
        if (got <= 0) break;
        length += static_cast<std::size_t>(got);
        if (length == room) break;
    }
    platform::closeFile(f);
    return true;
}

bool copyFile(const char* from, const char* to) {
    // The target goes before the source is opened, so the two must be different files.
    platform::removeFile(to);
    platform::File f{};
    if (!platform::openForReading(f, from)) return false;
    static unsigned char bytes[65536];
    bool ok = platform::writeNewFile(to, {});
    while (ok) {
        std::ptrdiff_t got = platform::readFile(f, bytes, sizeof bytes);
        if (got <= 0) {
            // Zero is the end of the file, a negative count a fault.
            ok = got == 0;
            break;
        }
        ok = platform::appendToFile(to, {reinterpret_cast<char*>(bytes), static_cast<std::size_t>(got)});
    }
    platform::closeFile(f);
    return ok;
}

void say(const char* format, ...) {
    char line[4096];
    va_list values;
    va_start(values, format);
    int length = std::vsnprintf(line, sizeof line, format, values);
    va_end(values);
    if (length < 0) return;
    // A line of 5000 characters is cut to 4095, leaving out the terminator.
    std::size_t count = static_cast<std::size_t>(length) < sizeof line ? static_cast<std::size_t>(length) : sizeof line - 1;
    platform::writeStandard(platform::StandardStream::output, {line, count});
}

void fail(const char* what, const char* detail) {
    std::fprintf(stderr, "run-interactor: %s%s\n", what, detail);
    cleanUp();
    std::exit(2);
}

}  // namespace runner
