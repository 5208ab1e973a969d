// The pipes of an interactive run, and the files a judging system appends to.
#include "platform/platform.h"
#include "platform/windows/calls.h"

namespace platform {

File standardInputFile() { return {reinterpret_cast<std::intptr_t>(::GetStdHandle(STD_INPUT_HANDLE))}; }
File standardOutputFile() { return {reinterpret_cast<std::intptr_t>(::GetStdHandle(STD_OUTPUT_HANDLE))}; }

bool openForWriting(File& file, const char* name) {
    const wchar_t* wide = windows::systemName(name);
    if (wide == nullptr) return false;
    HANDLE handle = ::CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    file.handle = reinterpret_cast<std::intptr_t>(handle);
    return true;
}

// A pipe whose reader has gone fails the write (ERROR_NO_DATA or ERROR_BROKEN_PIPE);
// Windows raises no signal for it.
bool writeFile(File& file, const unsigned char* bytes, std::size_t count) {
    return windows::writeAll(reinterpret_cast<HANDLE>(file.handle), reinterpret_cast<const char*>(bytes), count);
}

// An anonymous pipe has no write that does not wait.
bool writeFileNow(File& file, const unsigned char* bytes, std::size_t count) { return writeFile(file, bytes, count); }

bool appendToFile(const char* name, std::string_view bytes) {
    const wchar_t* wide = windows::systemName(name);
    if (wide == nullptr) return false;
    HANDLE handle = ::CreateFileW(wide, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool written = windows::writeAll(handle, bytes.data(), bytes.size());
    bool closed = ::CloseHandle(handle) != 0;
    return written && closed;
}

bool removeFile(const char* name) {
    const wchar_t* wide = windows::systemName(name);
    return wide != nullptr && ::DeleteFileW(wide) != 0;
}

}  // namespace platform
