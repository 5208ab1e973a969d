// The checked input stream: one of the checker's three files, read in large blocks into
// a buffer inside the record, with one byte of look-ahead. Every fault found on a stream
// ends the run through `streamError`, charged by whose file it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "checker/text.h"
#include "checker/vector.h"
#include "checker/verdict.h"
#include "platform/platform.h"

namespace checker {

// Whose file a stream reads, which decides how its faults are reported.
enum StreamRole : std::uint8_t {
    input = 0,   // the test's input file: faults are checker failures naming the file
    output = 1,  // the contestant's output: faults keep the caller's code, message alone
    answer = 2,  // the jury's answer file: faults are checker failures naming the file
};

// Stands in the look-ahead exactly when a stream is at its end. A byte 26 in a file ends
// the stream before it, so the look-ahead never holds 26 as data.
inline constexpr unsigned char EndMarker = 26;

// A set of bytes, one bit for each of the 256 values. Byte b is bit (b >> 4) & 7 of
// bits[(b & 15) | (b >> 7) * 16]: the low four bits pick a byte of one of the two
// 16-byte rows, the row chosen by the top bit, which is the shape a vector shuffle looks
// up directly. Sets combine bytewise: & of the rows is the intersection, | the union,
// ~ the complement.
struct CharSet {
    unsigned char bits[32];  // the two rows, bytes 0 to 127 and 128 to 255

    constexpr CharSet() : bits{} {}
    constexpr CharSet(std::initializer_list<unsigned char> bytes) : bits{} {
        for (unsigned char b : bytes) add(b);
    }
    constexpr void add(unsigned char b) { bits[slot(b)] = static_cast<unsigned char>(bits[slot(b)] | bit(b)); }
    constexpr bool contains(unsigned char b) const { return (bits[slot(b)] & bit(b)) != 0; }

private:
    static constexpr unsigned slot(unsigned char b) { return (b & 15u) | ((b >> 3) & 16u); }
    static constexpr unsigned bit(unsigned char b) { return 1u << ((b >> 4) & 7u); }
};

// The bytes from `first` to `last`, both included; empty when `first` comes after `last`.
constexpr CharSet charRange(unsigned char first, unsigned char last) {
    CharSet set;
    for (unsigned b = first; b <= last; ++b) set.add(static_cast<unsigned char>(b));
    return set;
}

// Every byte that is not in `set`.
constexpr CharSet operator~(const CharSet& set) {
    CharSet complement;
    for (unsigned i = 0; i < sizeof set.bits; ++i) complement.bits[i] = static_cast<unsigned char>(~set.bits[i]);
    return complement;
}

// Every byte that is in `a` or in `b`.
constexpr CharSet operator|(const CharSet& a, const CharSet& b) {
    CharSet both;
    for (unsigned i = 0; i < sizeof both.bits; ++i) both.bits[i] = static_cast<unsigned char>(a.bits[i] | b.bits[i]);
    return both;
}

// Every byte that is in `a` and in `b`.
constexpr CharSet operator&(const CharSet& a, const CharSet& b) {
    CharSet common;
    for (unsigned i = 0; i < sizeof common.bits; ++i) common.bits[i] = static_cast<unsigned char>(a.bits[i] & b.bits[i]);
    return common;
}

// The same bytes in `a` and in `b`.
constexpr bool operator==(const CharSet& a, const CharSet& b) {
    for (unsigned i = 0; i < sizeof a.bits; ++i)
        if (a.bits[i] != b.bits[i]) return false;
    return true;
}

// The byte classes of the library, each named once here. Where a class is tested one
// byte at a time on a hot path, it is also a word: bit b is set for each member b, all
// members lie at or below a bound of 32 or less, so that `b <= bound && (word >> b) & 1`
// tests membership with one shift of a constant, where a lookup in the set's rows would
// cost a load between two short tokens. Each word is tied to its set below.
inline constexpr CharSet EmptySet{};
inline constexpr CharSet Blanks{9, 10, 13, 32};  // tab, line feed, carriage return, blank
inline constexpr CharSet LineEnds{10, 13};
inline constexpr CharSet TokenEnds = Blanks | CharSet{EndMarker};    // what ends a token, in it or in the file
inline constexpr CharSet LineStops = LineEnds | CharSet{EndMarker};  // what ends a line, in it or in the file

// The members of `set` as the bits of a word, bit b for byte b; 0 when any member lies
// above `bound`, which is below 64.
constexpr std::uint64_t wordOf(const CharSet& set, unsigned char bound) {
    std::uint64_t word = 0;
    for (unsigned b = 0; b < 256; ++b)
        if (set.contains(static_cast<unsigned char>(b))) {
            if (b > bound) return 0;
            word |= std::uint64_t{1} << b;
        }
    return word;
}

inline constexpr std::uint64_t BlankWord = 0x1'0000'2600;      // Blanks, each at most ' '
inline constexpr std::uint64_t TokenEndWord = 0x1'0400'2600;   // TokenEnds, each at most ' '
inline constexpr std::uint64_t LineStopWord = 0x0'0400'2400;   // LineStops, each at most EndMarker
static_assert(BlankWord == wordOf(Blanks, ' '));
static_assert(TokenEndWord == wordOf(TokenEnds, ' '));
static_assert(LineStopWord == wordOf(LineStops, EndMarker));

// The read block, the platform's own, of any size from 1 byte on. Three streams' buffers
// lie in the program's zeroed data, where only the pages a read touches take memory, so a
// run that reads two large files with 512 KiB blocks holds about 2 MiB.
inline constexpr std::size_t StreamBufferSize = platform::ReadBlockSize;
static_assert(StreamBufferSize >= 1 && StreamBufferSize <= (std::size_t{1} << 31), "indices into the buffer are 32-bit");

// The stream's file and its read buffer. Bytes next to end-1 of `buffer` are read from
// the file and not yet taken. `next` never passes `end`, and it is 0 only while the buffer
// is empty: a refill is always followed by taking its first byte. Only the stream's own
// functions (here and in stream.cpp) move `next` and the look-ahead.
//
// `quickEnd` is the readers' one test before they read straight from the buffer: while
// `next` lies below it, the look-ahead is the byte before `next`, as `takeByte` took it,
// and at least 33 bytes follow it in the buffer. A refill sets it 32 bytes short of `end`;
// `markEnd`, which sets a look-ahead that the buffer does not hold, sets it to 0 until the
// next refill.
//
// The line map, in builds with the vector steps, serves the line reader alone: bit i % 8
// of lineMap[i / 8] is set when buffer[i] is at most EndMarker, which takes in the line
// stops. `detail::mapLines` maps a few kilobytes at a time, ahead of where the reader
// reads, so that a line's end is found with one load and a bit scan; `lineQuickEnd` is
// `quickEnd` where the map covers the 32 bytes from the look-ahead on, and 0 where it does
// not yet, as after a refill or a `markEnd`. The map is made of whole 64-byte blocks, so
// the buffer is rounded up to one.
struct StreamFile {
    platform::File file;     // open while the stream is opened
    std::uint32_t next;      // index of the next byte to take
    std::uint32_t end;       // one past the last byte read
    std::uint32_t quickEnd;  // the readers' bound, as above
#ifdef CHECKER_VECTOR_STEPS
    std::uint32_t lineQuickEnd;                                   // the line reader's bound, as above
    unsigned char buffer[(StreamBufferSize + 63) / 64 * 64];      // read StreamBufferSize at a time
    unsigned char lineMap[(StreamBufferSize + 63) / 64 * 8 + 8];  // 8 bytes readable at any byte's bit
#else
    unsigned char buffer[StreamBufferSize];
#endif
};

// Cleared (all zero) until `open`; `opened` stays false after a failed open.
struct CheckedStream {
    Text name;                  // the file name as given, cut to 255 bytes, for messages
    StreamRole role;            // whose file this is
    unsigned char currentChar;  // the next byte not yet consumed; EndMarker at the end
    StreamFile file;            // the open file and its buffer
    bool opened;                // from a successful open until close
    std::int64_t length;        // the file's length in bytes; 0 when the open failed
};

extern CheckedStream inputStream;
extern CheckedStream outputStream;
extern CheckedStream answerStream;

// Opens the file called `name` (whole) with read access only and reads its first byte.
// A missing output file ends the run as a presentation error; a missing input or answer
// file reads as empty. A file whose length cannot be taken ends the run.
void open(CheckedStream& stream, const char* name, StreamRole role);

// Closes the file when the stream is opened; does nothing otherwise.
void close(CheckedStream& stream);

// The length in bytes of the stream's open file, from the file's status and so without
// write access; ends the run as a checker failure naming the file when it cannot be had.
std::int64_t fileLength(const CheckedStream& stream);

// Ends the run through `quit`: with `code` and the bare message for the output, as a
// checker failure with " (", the name and ")" appended for the input and answer files.
[[noreturn]] void streamError(const CheckedStream& stream, ResultCode code, Bytes message);

namespace detail {
// Fills the buffer from the file; leaves it empty only at the end of the file, and ends
// the run on a read fault.
void refill(CheckedStream& stream);
// Ends the run: a read past the end of the stream.
[[noreturn]] void readPastEnd(const CheckedStream& stream);

// Takes the next byte of the file out of the buffer, refilling it when it is empty, or
// EndMarker when no byte is left. This is the end test, the only one: a byte 26 is
// EndMarker itself and so stands as the end, and since nothing takes a byte after
// EndMarker, nothing behind a 26 is ever read. Ends the run on a read fault.
inline unsigned char takeByte(CheckedStream& stream) {
    StreamFile& f = stream.file;
    if (f.next == f.end) refill(stream);
    return f.next == f.end ? EndMarker : f.buffer[f.next++];
}

// Counts the bytes at the start of from[0, count) that are not 26 and whose membership
// of `set` is `member`, and copies them to `to` unless it is null. The copy may write
// bytes past the counted ones, never past to + count.
using RunScanner = std::size_t (*)(const unsigned char* from, std::size_t count, const CharSet& set, bool member,
                                   char* to);

// Sets bit k % 8 of map[k / 8] when from[k] is at most `top`, and clears it otherwise, for
// each k below `count`, a multiple of 64: the line map's bits.
using ByteMapper = void (*)(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map);

// Byte by byte: the definitions the vector kernels follow.
std::size_t scanRunPlain(const unsigned char* from, std::size_t count, const CharSet& set, bool member, char* to);
void mapBytesPlain(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map);

// The kernels of the run scan and the byte map: those of this build that the processor
// runs, fastest first, then the plain one, then null; every one gives the plain one's
// results. The first call through either list's first entry fills the table, once, so
// the processor is asked once and no later call tests whether it was.
struct Kernels {
    RunScanner scanners[3];  // scanners[0] serves `takeRun`
    ByteMapper mappers[4];   // mappers[0] serves the line map
};
extern Kernels kernels;
// The table, filled if no call has filled it yet.
const Kernels& filledKernels();

// Takes out of the buffer, without refilling it, the bytes that follow while they are
// ordinary bytes whose membership of `set` is `member`, at most `limit` of them, copying
// them to `to` unless it is null (bytes past them, up to to + limit, may be written too);
// returns how many. It stops before a byte 26 and at the end of the buffer, leaving both
// to `takeByte`, so that the end test stays there alone. An empty run, the common case
// between short tokens, is found without a call.
inline std::size_t takeRun(StreamFile& f, const CharSet& set, bool member, std::size_t limit, char* to) {
    std::size_t available = f.end - f.next;
    if (limit > available) limit = available;
    if (limit == 0) return 0;
    unsigned char first = f.buffer[f.next];
    if (first == EndMarker || set.contains(first) != member) return 0;
    std::size_t n = kernels.scanners[0](f.buffer + f.next, limit, set, member, to);
    f.next += static_cast<std::uint32_t>(n);
    return n;
}

// The bytes from the look-ahead on, when it was taken from the buffer; else null.
inline const unsigned char* lookAheadInBuffer(const CheckedStream& stream) {
    const StreamFile& f = stream.file;
    if (f.next == 0 || f.buffer[f.next - 1] != stream.currentChar) return nullptr;
    return f.buffer + (f.next - 1);
}

// Takes everything before `stop`, a byte of the buffer below `end`, and the byte at `stop`
// into the look-ahead, as `takeByte` takes it.
inline void takeUpTo(CheckedStream& stream, const unsigned char* stop) {
    stream.file.next = static_cast<std::uint32_t>(stop - stream.file.buffer) + 1;
    stream.currentChar = *stop;
}

// `takeUpTo` the byte `count` places after the look-ahead, at `lookAhead` in the buffer as
// `lookAheadInBuffer` gives it.
inline void takeUpTo(CheckedStream& stream, const unsigned char* lookAhead, std::uint32_t count) {
    stream.file.next += count;
    stream.currentChar = lookAhead[count];
}

// Takes the next byte into the look-ahead, in place of the one there, as `advance` does
// but with no test of the end: the look-ahead is known to be no EndMarker, or is stale
// after `passBytes`.
inline void takeNext(CheckedStream& stream) { stream.currentChar = takeByte(stream); }

// Takes the `count` bytes at `next`, below `end`, out of the buffer once the caller has
// read them there, leaving the look-ahead stale: the caller takes the byte after them into
// it with `takeNext` once it is done with them, and nothing refills the buffer until then.
inline void passBytes(StreamFile& f, std::size_t count) { f.next += static_cast<std::uint32_t>(count); }

#ifdef CHECKER_VECTOR_STEPS
// Maps the bytes from the look-ahead's 64-byte block on, a few kilobytes of them and no
// further than the buffer holds, when the line reader may read straight from the buffer
// at the look-ahead (`next` below `quickEnd`) but the map does not cover it yet; true when
// it now does.
bool mapLines(StreamFile& f);
#endif
}  // namespace detail

inline bool isAtEnd(const CheckedStream& stream) { return stream.currentChar == EndMarker; }

// Sets the look-ahead to EndMarker, or to a blank when `atEnd` is false.
inline void markEnd(CheckedStream& stream, bool atEnd) {
    stream.currentChar = atEnd ? EndMarker : ' ';
    stream.file.quickEnd = 0;
#ifdef CHECKER_VECTOR_STEPS
    stream.file.lineQuickEnd = 0;
#endif
}

// The look-ahead; at the end of the stream, a checker failure that ends the run.
inline unsigned char current(const CheckedStream& stream) {
    if (isAtEnd(stream)) detail::readPastEnd(stream);
    return stream.currentChar;
}

// Consumes the look-ahead and returns it, then reads the next byte. Ends the run at the
// end of the stream or on a read fault. While the buffer holds bytes this is a few
// instructions; the refill is out of line.
inline unsigned char advance(CheckedStream& stream) {
    unsigned char taken = current(stream);
    stream.currentChar = detail::takeByte(stream);
    return taken;
}

namespace detail {
// `skipChars` from a look-ahead in `set`, out of line.
void skipRun(CheckedStream& stream, const CharSet& set);

// Advances while the stream is not at its end, the look-ahead is not in `stop` and fewer
// than `limit` bytes were taken, copying each byte taken to `to`; returns how many. Bytes
// past them, up to to + limit, may be written too. The same as advancing byte by byte:
// each byte taken is followed by the run of bytes outside `stop` still in the buffer, as
// many as the limit leaves room for, and `takeByte` takes the next one; the look-ahead is
// stored once, at the stopping byte. Inline, so that a reader's constant limit and its
// own text serve the loop.
inline std::size_t copyChars(CheckedStream& stream, const CharSet& stop, std::size_t limit, char* to) {
    std::size_t length = 0;
    unsigned char c = stream.currentChar;
    while (length < limit && c != EndMarker && !stop.contains(c)) {
        to[length++] = static_cast<char>(c);
        length += takeRun(stream.file, stop, false, limit - length, to + length);
        c = takeByte(stream);
    }
    stream.currentChar = c;
    return length;
}

// Membership of `Blanks`, `TokenEnds` and `LineStops`, by their words. `isBlank` serves
// the step between two tokens, where one shift of the whole word is fastest; the other two
// shift 32 bits, which a 32-bit processor does in one instruction too, and test a blank
// apart.
constexpr bool isBlank(unsigned char b) { return b <= ' ' && ((BlankWord >> b) & 1) != 0; }
constexpr bool endsToken(unsigned char b) {
    return b == ' ' || (b < ' ' && ((static_cast<std::uint32_t>(TokenEndWord) >> b) & 1) != 0);
}
constexpr bool endsLine(unsigned char b) {
    return b <= EndMarker && ((static_cast<std::uint32_t>(LineStopWord) >> b) & 1) != 0;
}

// `skipChars` over a set, with `joins` telling whether a byte continues the run: a member
// of the set that is no 26, so that `joins` is false for EndMarker. The step between two
// tokens, one byte of the set before one outside it in the buffer, is taken here, where a
// 26 in the buffer becomes the look-ahead as `takeByte` makes it; longer runs, refills and
// the end are taken out of line.
template <typename Joins>
inline void skipWith(CheckedStream& stream, const CharSet& set, Joins joins) {
    if (!joins(stream.currentChar)) return;
    StreamFile& f = stream.file;
    if (f.next < f.end) {
        unsigned char following = f.buffer[f.next];
        if (!joins(following)) {
            ++f.next;
            stream.currentChar = following;
            return;
        }
    }
    skipRun(stream, set);
}
}  // namespace detail

// Advances while the stream is not at its end and the look-ahead is in `set`.
inline void skipChars(CheckedStream& stream, const CharSet& set) {
    detail::skipWith(stream, set, [&set](unsigned char b) { return b != EndMarker && set.contains(b); });
}

// Skips blanks; true when nothing else was left before the end.
inline bool seekEnd(CheckedStream& stream) {
    detail::skipWith(stream, Blanks, [](unsigned char b) { return detail::isBlank(b); });
    return isAtEnd(stream);
}

}  // namespace checker
