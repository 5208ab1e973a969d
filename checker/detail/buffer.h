// Inside a checked stream: its file and read buffer, the views of the buffered bytes that
// the fast paths read, and the table of the vector kernels. A checker includes
// checker/stream.h and never this header; the readers and comparisons of the library
// read through it, and only the stream's own functions (here and in stream.cpp) move a
// stream's position or refill its buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "checker/bytes.h"
#include "platform/platform.h"

namespace checker {

// The read block, the platform's own, of any size from 1 byte on. Three streams' buffers
// lie in the program's zeroed data, where only the pages a read touches take memory, so a
// run that reads two large files with 512 KiB blocks holds about 2 MiB.
inline constexpr std::size_t StreamBufferSize = platform::ReadBlockSize;
static_assert(StreamBufferSize >= 1 && StreamBufferSize <= (std::size_t{1} << 30),
              "indices into the buffer are 32-bit");

namespace detail {

// Bytes readable before the first byte of a block and after its last: a fast path may
// load 16 or 32 bytes across either edge of what it reads and mask what it does not own.
// The bytes there are left from earlier blocks or zero, never part of the stream.
inline constexpr std::size_t BufferFront = 64;
inline constexpr std::size_t BufferBack = 64;
// The whole buffer, in whole 64-byte blocks, which is what the line map is made of.
inline constexpr std::size_t BufferBytes = (BufferFront + StreamBufferSize + BufferBack + 63) / 64 * 64;

// The stream's file and its read buffer. The bytes of bytes[next, end) are read from the
// file and not yet consumed, the view that readers are handed: bytes[next] is the
// look-ahead when next < end. When next reaches end the look-ahead is not taken yet: the
// stream asks its file for more only when a reader looks at it (`look`), so that nothing
// waits for a byte no reader needs. A block is read to bytes + BufferFront, up to `read`.
// Under the rule of a DOS text file the bytes from `end` to `read` are read but not yet
// known to hold no byte 26: the first look at them finds the first 26, if any, which ends
// the stream before it (the block is cut there, `drained` is set, and nothing after it is
// ever looked at); a run of a set without 26 may pass them unlooked at, since a 26 stops
// it. Under the other rule `end` is `read`. `drained` is set too when the file has no
// more to give.
//
// The line map serves the line reader's vector steps alone: bit i % 8 of lineMap[i / 8]
// is set when bytes[i] is at most a CR, which takes in the line ends. `mapLines` maps a
// few kilobytes at a time from the look-ahead on; while `next` lies below `lineQuickEnd`
// the map covers the 32 bytes from the look-ahead and 33 are buffered. A refill, and
// anything that writes into the buffer, sets it to 0. The record's layout is the same in
// every build, so that a checker compiled without the vector steps reads the same record
// as the library.
struct StreamBuffer {
    platform::File file;      // open while the stream is opened
    std::uint64_t blockStart; // the place in the file of the block's first byte, at BufferFront
    std::uint32_t next;       // index of the look-ahead
    std::uint32_t end;        // one past the last byte of the view
    std::uint32_t read;       // one past the last byte read
    std::uint32_t lineQuickEnd;  // the line reader's bound, as above
    bool drained;             // no byte will be read past `end`
    bool endsAtMarker;        // a byte 26 ends the file, as in a DOS text file
    alignas(64) unsigned char bytes[BufferBytes];
    unsigned char lineMap[BufferBytes / 8 + 8];  // 8 bytes readable at any byte's bit
};

// Bytes buffered ahead: `count` bytes from `bytes` on, of which the first is the
// look-ahead. BufferFront bytes before `bytes` and BufferBack bytes after its last byte
// may be loaded; only the `count` belong to the stream.
struct View {
    const unsigned char* bytes;
    std::size_t count;
};

// Counts the bytes at the start of from[0, count) whose membership of `set` is `member`,
// and copies them to `to` unless it is null. The copy may write bytes past the counted
// ones, never past to + count.
using RunScanner = std::size_t (*)(const unsigned char* from, std::size_t count, const CharSet& set, bool member,
                                   char* to);

// Sets bit k % 8 of map[k / 8] when from[k] is at most `top`, and clears it otherwise, for
// each k below `count`, a multiple of 64: the line map's bits.
using ByteMapper = void (*)(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map);

// Byte by byte: the definitions every kernel follows.
std::size_t scanRunPlain(const unsigned char* from, std::size_t count, const CharSet& set, bool member, char* to);
void mapBytesPlain(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map);

// The kernels: for each, those of this build that the processor runs, fastest first, then
// the plain one, then null; every one gives the plain one's results, and the first entry
// serves the library. A vector build's table is filled by the first call through a first
// entry, once, so the processor is asked once and no later call tests whether it was
// (checker/x86/kernels.cpp); a plain build's holds the plain kernels from the start
// (checker/plain/kernels.cpp).
struct Kernels {
    RunScanner scanners[3];
    ByteMapper mappers[4];
};
extern Kernels kernels;
// The table, filled if no call has filled it yet.
const Kernels& filledKernels();

// Appends `kernel` to the first free place of `list`.
template <typename List, typename Kernel>
void append(List& list, Kernel kernel) {
    std::size_t k = 0;
    while (list[k]) ++k;
    list[k] = kernel;
}

// The run scan as `scanners` count it: its first bytes one by one, since most runs in and
// between tokens are short and a kernel's set-up costs more than they do, and a longer run
// by the fastest kernel. On 10^7 integers two blanks apart (against one in the answer),
// check-tokens took 386 ms with every run going to the kernel and 229 ms so.
inline std::size_t scanRun(const unsigned char* from, std::size_t count, const CharSet& set, bool member, char* to) {
    constexpr std::size_t ByHand = 16;
    const std::size_t first = count < ByHand ? count : ByHand;
    std::size_t n = 0;
    for (; n < first && set.contains(from[n]) == member; ++n)
        if (to) to[n] = static_cast<char>(from[n]);
    if (n < first || n == count) return n;
    return n + kernels.scanners[0](from + n, count - n, set, member, to ? to + n : nullptr);
}

}  // namespace detail
}  // namespace checker
