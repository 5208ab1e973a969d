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
static_assert(StreamBufferSize >= 1 && StreamBufferSize <= (std::size_t{1} << 30), "indices into the buffer are 32-bit");

namespace detail {

// Bytes readable before the first byte of a block and after its last: a fast path may
// load 16 or 32 bytes across either edge of what it reads and mask what it does not own.
// The bytes there are left from earlier blocks or zero, never part of the stream.
inline constexpr std::size_t BufferFront = 64;
inline constexpr std::size_t BufferBack = 64;
// The whole buffer, in whole 64-byte blocks, which is what the line map is made of.
inline constexpr std::size_t BufferBytes = (BufferFront + StreamBufferSize + BufferBack + 63) / 64 * 64;

// The stream's file and its read buffer. The bytes of bytes[next, end) are read from the
// file and not yet consumed: bytes[next] is the look-ahead when next < end. When next
// reaches end the look-ahead is not read yet: the stream asks its file for more only when
// a reader looks at it (`look`), so that nothing waits for a byte no reader needs. A block
// is read to bytes + BufferFront; `drained` is set when the file has no more to give, or
// when the rule of a DOS text file met a byte 26, which then ends the stream before it:
// the block is cut there, and nothing after it is ever looked at.
//
// The line map serves the line reader's vector steps alone: bit i % 8 of lineMap[i / 8]
// is set when bytes[i] is at most a CR, which takes in the line ends. `mapLines` maps a
// few kilobytes at a time from the look-ahead on; while `next` lies below `lineQuickEnd`
// the map covers the 32 bytes from the look-ahead and 33 are buffered. A refill, and
// anything that writes into the buffer, sets it to 0. Its layout is the same in every build, so that a
// checker compiled without the vector steps reads the same record as the library.
struct StreamBuffer {
    platform::File file;      // open while the stream is opened
    std::uint64_t blockStart; // the place in the file of the block's first byte, at BufferFront
    std::uint32_t next;       // index of the look-ahead
    std::uint32_t end;        // one past the last byte held
    std::uint32_t lineQuickEnd;  // the line reader's bound, as above
    bool drained;             // no byte will be read past `end`
    bool endsAtMarker;        // a byte 26 ends the file, as in a DOS text file
    bool fromPeer;            // a pipe from a program that may wait for what it is sent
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

// How many of the `count` bytes at `from` continue a run of the comparators' whitespace
// (`space`) or of token bytes.
using RunMeasure = std::size_t (*)(const unsigned char* from, std::size_t count, bool space);

// The index of the first of `count` bytes where `a` and `b` differ, letters A-Z and a-z
// folded to one case unless `exact`; `count` when none differs.
using Differ = std::size_t (*)(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);

// Which whitespace bytes a stretch alike in two files may hold in place of each other.
enum class Spaces : std::uint8_t {
    same,        // none: whitespace must be the same bytes
    any,         // any for any, as between tokens
    insideLine,  // any but LF for any but LF, as inside lines
};

// The length of the stretch at the start of `a` and `b`, `count` bytes at most, where each
// byte of `a` equals the one of `b` (letters A-Z and a-z folded to one case unless
// `exact`), or both are whitespace that `spaces` lets stand for each other.
using AlikeMeasure = std::size_t (*)(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                                     Spaces spaces);

// Over the `count` bytes at `from`, the byte before them taken for whitespace: `last`,
// the end of the last token (the whitespace byte after it), or one past the last LF when
// `lines`, 0 when there is none; the LFs before `last`; and the tokens that start before
// `last`, which all end before it.
struct Stretch {
    std::uint64_t lineEnds;
    std::uint64_t starts;
    std::size_t last;
};
using StretchCounter = Stretch (*)(const unsigned char* from, std::size_t count, bool lines);

// Byte by byte: the definitions every kernel follows.
std::size_t scanRunPlain(const unsigned char* from, std::size_t count, const CharSet& set, bool member, char* to);
void mapBytesPlain(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map);
std::size_t runLengthPlain(const unsigned char* from, std::size_t count, bool space);
std::size_t firstDifferencePlain(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);
Stretch countStretchPlain(const unsigned char* from, std::size_t count, bool lines);
std::size_t alikeLengthPlain(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                             Spaces spaces);

// The kernels: for each, those of this build that the processor runs, fastest first, then
// the plain one, then null; every one gives the plain one's results, and the first entry
// serves the library. The first call through a first entry fills the table, once, so the
// processor is asked once and no later call tests whether it was.
struct Kernels {
    RunScanner scanners[3];
    ByteMapper mappers[4];
    RunMeasure runLengths[3];
    Differ differs[3];
    StretchCounter stretches[4];
    AlikeMeasure alikes[3];
};
extern Kernels kernels;
// The table, filled if no call has filled it yet.
const Kernels& filledKernels();

}  // namespace detail
}  // namespace checker
