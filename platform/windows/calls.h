// What the Windows files of the platform layer share: the standard error handle's mode,
// whole writes to a handle, and the conversion between the library's names and the
// system's wide ones.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>

namespace platform::windows {

// The longest name the system takes, in UTF-16 units with its terminating zero.
inline constexpr std::size_t longestName = 32768;

// Picks the console mode once per run: whether standard error is a console, and the
// colours it shows at start-up.
void chooseConsoleMode();

// WriteFile until every byte is written; false at the first fault.
bool writeAll(HANDLE handle, const char* bytes, std::size_t size);

// A wide argument as the library holds names: its UTF-16 units in UTF-8, a surrogate
// pair as its one character and a lone surrogate as if it were one, so that
// `systemName` gives back exactly the units that came. Writes the bytes and a zero at
// `out`, at most `capacity` bytes in all, and returns the count without the zero, or
// -1 when they do not fit.
std::ptrdiff_t libraryName(const wchar_t* name, char* out, std::size_t capacity);

// The wide name for CreateFileW of a name held as `libraryName` makes them. A name whose
// full path is too long for the legacy limit goes through the \\?\ form of that path, so
// it reaches the file system whole. Points into a buffer that the next call overwrites;
// nullptr when the name is longer than any the system takes.
const wchar_t* systemName(const char* name);

}  // namespace platform::windows
