// The checked input stream: one of the checker's three files, read in large blocks into
// a buffer inside the record, with one byte of look-ahead. Every fault found on a stream
// ends the run through `streamError`, charged by whose file it is.
//
// The look-ahead is taken when it is looked at: a stream reads its file only when a
// reader needs the next byte, so that after a token it stands at the byte that ended it,
// and after a line just past the line's end, having asked for nothing more.
#pragma once

#include <cstddef>
#include <cstdint>

#include "checker/bytes.h"
#include "checker/detail/buffer.h"
#include "checker/detail/build.h"
#include "checker/text.h"
#include "checker/verdict.h"

namespace checker {

// Whose file a stream reads, which decides how its faults are reported.
enum StreamRole : std::uint8_t {
    input = 0,   // the test's input file: faults are checker failures naming the file
    output = 1,  // the contestant's output: faults keep the caller's code, message alone
    answer = 2,  // the jury's answer file: faults are checker failures naming the file
};

// The byte that ends a DOS text file. Under that rule (`FileEnd::atMarker`) a 26 ends the
// stream before it, and nothing after it is read; under the other it is a byte like any.
inline constexpr unsigned char EndMarker = 26;

// Where a file ends. The checker's own protocol reads its files as DOS text files, which
// end at the first byte 26; the other judging systems' files, and the ready comparisons
// in every protocol, end at their last byte, a 26 being an ordinary byte.
enum class FileEnd : std::uint8_t {
    atMarker,    // at the first byte 26, or the last byte when there is none
    atLastByte,  // at the last byte
};

struct OutStream;  // checker/interact.h

// The program at the other end of a pipe that a stream reads: the solution of an
// interactive run, which may be waiting for what is held for it. A stream that reads from
// a peer sends it what is held before every read that may wait, and `quit` finishes the
// sending through the run's form. The calls stand in the record, not linked by name, so
// that a program that does not interact links none of them.
struct Peer {
    OutStream* stream;                // the stream to the peer
    void (*send)(OutStream& stream);  // sends what is held
    // Sends what is left, as far as a verdict `code` needs it, and closes the stream.
    void (*finish)(OutStream& stream, ResultCode code);
};

// Cleared (all zero) until `open`; `opened` stays false after a failed open.
struct CheckedStream {
    Text name;                   // the file name as given, cut to 255 bytes, for messages
    StreamRole role;             // whose file this is
    detail::StreamBuffer buffer;  // the open file and its buffer
    bool opened;                 // from a successful open until close
    std::int64_t length;         // the file's length in bytes; 0 when the open failed
    const Peer* peer;            // the program that writes this pipe, null for a file
};

extern CheckedStream inputStream;
extern CheckedStream outputStream;
extern CheckedStream answerStream;

// Opens the file called `name` (whole) with read access only and reads its first block.
// A missing output file ends the run as a presentation error; a missing input or answer
// file reads as empty. A file whose length cannot be taken ends the run.
void open(CheckedStream& stream, const char* name, StreamRole role, FileEnd rule = FileEnd::atMarker);

// Opens a stream over a file that is open already (a pipe, standard input) and reads
// nothing until a reader looks at it, so that nothing waits for bytes before they are
// needed. Such a file has no DOS text end: it ends at its last byte. With a `peer`, it is
// the output of a program that may be waiting for what is sent to it, and every read that
// may wait first sends the peer what is held for it.
void openPipe(CheckedStream& stream, platform::File file, const char* name, StreamRole role,
              const Peer* peer = nullptr);

// Makes the stream one of `role` with no file, at its end, named `name` in messages: the
// answer of a protocol that gives none.
void openEmpty(CheckedStream& stream, const char* name, StreamRole role);

// Closes the file when the stream is opened; does nothing otherwise.
void close(CheckedStream& stream);

// The length in bytes of the stream's open file, from the file's status and so without
// write access; ends the run as a checker failure naming the file when it cannot be had.
std::int64_t fileLength(const CheckedStream& stream);

// Ends the run through `quit`: with `code` and the bare message for the output, as a
// checker failure with " (", the name and ")" appended for the input and answer files.
[[noreturn]] void streamError(const CheckedStream& stream, ResultCode code, Bytes message);

namespace detail {
// Takes more bytes into the view, which must be empty: under the DOS text rule those read
// already, up to a 26, else the next block; false, with the view left empty, at the end
// of the stream. Ends the run on a read fault.
bool refill(CheckedStream& stream);
// Ends the run: a read past the end of the stream.
[[noreturn]] void readPastEnd(const CheckedStream& stream);

// The bytes buffered from the look-ahead on, without reading; none when the look-ahead
// is not read yet.
inline View buffered(const CheckedStream& stream) {
    const StreamBuffer& f = stream.buffer;
    return {f.bytes + f.next, f.end - f.next};
}

// The bytes buffered from the look-ahead on, reading the next block first when none is
// buffered; none only at the end of the stream.
inline View look(CheckedStream& stream) {
    StreamBuffer& f = stream.buffer;
    if (f.next == f.end) refill(stream);
    return {f.bytes + f.next, f.end - f.next};
}

// The place in the file of the look-ahead: how many bytes were consumed before it.
inline std::uint64_t consumed(const CheckedStream& stream) {
    return stream.buffer.blockStart + (stream.buffer.next - BufferFront);
}

// Consumes the first `count` bytes of the last view, at most all of them.
inline void consume(CheckedStream& stream, std::size_t count) {
    stream.buffer.next += static_cast<std::uint32_t>(count);
}

// `skipChars` over a run of `set` that does not end in the buffered bytes, out of line.
void skipRun(CheckedStream& stream, const CharSet& set);

// Takes bytes outside `stop` from the look-ahead on, at most `limit` of them, copying
// each to `to`; returns how many. Bytes past them, up to to + limit, may be written too.
// The same as advancing byte by byte while the look-ahead is not in `stop`.
std::size_t copyChars(CheckedStream& stream, const CharSet& stop, std::size_t limit, char* to);

}  // namespace detail

// True when no byte is left: looks at the look-ahead, reading the next block when none
// is buffered.
inline bool isAtEnd(CheckedStream& stream) { return detail::look(stream).count == 0; }

// Ends the stream when `atEnd`; otherwise makes the look-ahead a blank, in place of the
// byte there or, at the end, as one byte more.
void markEnd(CheckedStream& stream, bool atEnd);

// The look-ahead; at the end of the stream, a checker failure that ends the run.
inline unsigned char current(CheckedStream& stream) {
    detail::View ahead = detail::look(stream);
    if (ahead.count == 0) detail::readPastEnd(stream);
    return ahead.bytes[0];
}

// Consumes the look-ahead and returns it, reading nothing after it. Ends the run at the
// end of the stream or on a read fault.
inline unsigned char advance(CheckedStream& stream) {
    unsigned char taken = current(stream);
    detail::consume(stream, 1);
    return taken;
}

namespace detail {
// `skipChars` with `joins` telling whether a byte is in the set. The step between two
// tokens, one byte of the set before one outside it in the buffer, is taken here; longer
// runs, refills and the end are taken out of line.
template <typename Joins>
inline void skipWith(CheckedStream& stream, const CharSet& set, Joins joins) {
    View ahead = look(stream);
    if (ahead.count == 0 || !joins(ahead.bytes[0])) return;
    if (ahead.count > 1 && !joins(ahead.bytes[1])) {
        consume(stream, 1);
        return;
    }
    skipRun(stream, set);
}
}  // namespace detail

// Advances while the stream is not at its end and the look-ahead is in `set`.
inline void skipChars(CheckedStream& stream, const CharSet& set) {
    detail::skipWith(stream, set, [&set](unsigned char b) { return set.contains(b); });
}

// Skips blanks; true when nothing else was left before the end.
// The step between two tokens, one blank before one that is none in the view, is taken
// here, and the end is known without a second look.
inline bool seekEnd(CheckedStream& stream) {
    detail::View ahead = detail::look(stream);
    if (ahead.count == 0) return true;
    if (!isBlank(ahead.bytes[0])) return false;
    if (ahead.count > 1 && !isBlank(ahead.bytes[1])) {
        detail::consume(stream, 1);
        return false;
    }
    detail::skipRun(stream, Blanks);
    return isAtEnd(stream);
}

}  // namespace checker
