/*
 * Writes a whole file, replacing an old one, and ends the process with an exit code.
 */
#include "platform/platform.h"
#include "platform/windows/calls.h"

namespace platform {

bool writeNewFile(const char* name, std::string_view bytes) {
    const wchar_t* wide = windows::systemName(name);
    if (wide == nullptr) return false;
    HANDLE handle = ::CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool written = windows::writeAll(handle, bytes.data(), bytes.size());
    // Closes even after a failed write, so the handle is not leaked.
    bool closed = ::CloseHandle(handle) != 0;
    return written && closed;
}

// Only the low byte survives: 256 exits as 0.
void exitProcess(int code) { ::ExitProcess(static_cast<UINT>(code & 0xFF)); }

}  // namespace platform
