#include "platform/platform.h"
#include "platform/windows/calls.h"

namespace platform {
namespace {

HANDLE handleOf(const File& file) { return reinterpret_cast<HANDLE>(file.handle); }

}  // namespace

bool windows::writeAll(HANDLE handle, const char* bytes, std::size_t size) {
    while (size > 0) {
        DWORD put = 0;
        DWORD ask = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        if (!::WriteFile(handle, bytes, ask, &put, nullptr) || put == 0) return false;
        bytes += put;
        size -= put;
    }
    return true;
}

// Sharing read, write and delete, so that a file another process holds open, even for
// writing, is still read. Without backup semantics a directory fails to open.
bool openForReading(File& file, const char* name) {
    const wchar_t* wide = windows::systemName(name);
    if (wide == nullptr) return false;
    HANDLE handle = ::CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    file.handle = reinterpret_cast<std::intptr_t>(handle);
    return true;
}

// Only a disk file has a length; a pipe or the console is read to its end as it comes.
bool fileSize(const File& file, std::int64_t& size) {
    if (::GetFileType(handleOf(file)) != FILE_TYPE_DISK) {
        size = 0;
        return true;
    }
    LARGE_INTEGER length;
    if (!::GetFileSizeEx(handleOf(file), &length)) return false;
    size = length.QuadPart;
    return true;
}

// A pipe whose writer has closed it reports a broken pipe: that is its end.
std::ptrdiff_t readFile(File& file, unsigned char* buffer, std::size_t capacity) {
    DWORD got = 0;
    DWORD ask = capacity > (1u << 30) ? (1u << 30) : static_cast<DWORD>(capacity);
    if (::ReadFile(handleOf(file), buffer, ask, &got, nullptr)) return static_cast<std::ptrdiff_t>(got);
    return ::GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

void closeFile(File& file) { ::CloseHandle(handleOf(file)); }

bool writeNewFile(const char* name, std::string_view bytes) {
    const wchar_t* wide = windows::systemName(name);
    if (wide == nullptr) return false;
    HANDLE handle = ::CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool written = windows::writeAll(handle, bytes.data(), bytes.size());
    bool closed = ::CloseHandle(handle) != 0;
    return written && closed;
}

bool writeStandard(StandardStream stream, std::string_view bytes) {
    HANDLE handle = ::GetStdHandle(stream == StandardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && windows::writeAll(handle, bytes.data(), bytes.size());
}

}  // namespace platform
