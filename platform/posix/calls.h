// The POSIX system calls that the platform layer makes, each behind one wrapper that
// guards against the ways the bare call goes wrong.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace platform::posix {

// open(2), retried when a signal interrupts it. A descriptor 0 to 2 (free because the
// judging system closed a standard stream) is moved above 2, so that no console write
// can ever land in a file the checker opened. -1 on failure.
int openFile(const char* name, int flags, mode_t mode = 0);

// read(2), retried when a signal interrupts it before any byte arrives.
ssize_t readSome(int fd, void* buffer, std::size_t capacity);

// write(2) until every byte is written, retried after interruptions and short writes.
bool writeAll(int fd, const char* bytes, std::size_t size);

// Picks the console mode once per run: whether standard error is a terminal.
void chooseConsoleMode();

}  // namespace platform::posix
