#include "checker/stream.h"

#include <algorithm>
#include <cstring>

#include "checker/language.h"

extern "C" const char CHECKER_BUILD_SYMBOL = 0;

namespace checker {
namespace {

constexpr Bilingual missingFile{"Отсутствует файл ", "missing file "};
constexpr Bilingual openFault{"Ошибка открытия файла ", "cannot open file "};
constexpr Bilingual readFault{"Ошибка чтения файла", "the file cannot be read"};
constexpr Bilingual pastEnd{"Чтение после конца файла", "read past the end of the file"};

constexpr auto Front = static_cast<std::uint32_t>(detail::BufferFront);

// An empty buffer, whose next block is read at bytes + BufferFront.
void empty(detail::StreamBuffer& f) {
    f.next = f.end = f.read = Front;
    f.lineQuickEnd = 0;
}

// Ends the stream at `at`, a byte 26 of the view's block.
void cutAt(detail::StreamBuffer& f, std::uint32_t at) {
    f.end = f.read = at;
    f.drained = true;
}

// Under the DOS text rule, takes the bytes read after the view into it up to the first 26,
// which ends the stream there.
void checkRest(detail::StreamBuffer& f) {
    const void* marker = std::memchr(f.bytes + f.end, EndMarker, f.read - f.end);
    if (marker)
        cutAt(f, static_cast<std::uint32_t>(static_cast<const unsigned char*>(marker) - f.bytes));
    else
        f.end = f.read;
}

// Reads the next block after the last; false, with the buffer empty, at the end of the
// file. Under the DOS text rule the block is not yet in the view. Ends the run on a read
// fault.
bool readBlock(CheckedStream& stream) {
    detail::StreamBuffer& f = stream.buffer;
    f.blockStart += f.read - Front;
    empty(f);
    // A stream that was never opened has no file to read: it reads as empty.
    if (f.drained || !stream.opened) return false;
    if (stream.peer) stream.peer->send(*stream.peer->stream);  // nothing waits with bytes unsent
    std::ptrdiff_t got = platform::readFile(f.file, f.bytes + Front, StreamBufferSize);
    if (got < 0) streamError(stream, checkerFailure, inLanguage(readFault));
    f.read = Front + static_cast<std::uint32_t>(got);
    if (got == 0) f.drained = true;
    if (!f.endsAtMarker) f.end = f.read;
    return got > 0;
}

// Gives the stream its name and role, and an empty buffer at the start of a file that
// ends as `endsAtMarker` says.
void begin(CheckedStream& stream, Bytes name, StreamRole role, bool endsAtMarker, const Peer* peer) {
    stream.name = makeText(name);
    stream.role = role;
    stream.peer = peer;
    detail::StreamBuffer& f = stream.buffer;
    empty(f);
    f.blockStart = 0;
    f.endsAtMarker = endsAtMarker;
    f.drained = false;
}

}  // namespace

constinit CheckedStream inputStream{};
constinit CheckedStream outputStream{};
constinit CheckedStream answerStream{};

void open(CheckedStream& stream, const char* name, StreamRole role, FileEnd rule) {
    begin(stream, platform::shownName(name), role, rule == FileEnd::atMarker, nullptr);
    detail::StreamBuffer& f = stream.buffer;
    if (!platform::openForReading(f.file, name)) {
        stream.opened = false;
        stream.length = 0;
        if (role == output) {
            Text message = makeText(inLanguage(missingFile));
            appendQuoted(message, view(stream.name));
            streamError(stream, presentationError, view(message));
        }
        markEnd(stream, true);
        return;
    }
    stream.opened = true;
    stream.length = fileLength(stream);
    // A file is read from the start: its read faults are found here, at the open, as
    // its first byte is.
    detail::refill(stream);
}

void openPipe(CheckedStream& stream, platform::File file, const char* name, StreamRole role, const Peer* peer) {
    begin(stream, platform::shownName(name), role, false, peer);
    stream.buffer.file = file;
    stream.opened = true;
    stream.length = 0;
}

void openEmpty(CheckedStream& stream, const char* name, StreamRole role) {
    begin(stream, name, role, false, nullptr);
    stream.opened = false;
    stream.length = 0;
    markEnd(stream, true);
}

void close(CheckedStream& stream) {
    if (!stream.opened) return;
    platform::closeFile(stream.buffer.file);
    stream.opened = false;
}

std::int64_t fileLength(const CheckedStream& stream) {
    std::int64_t length = 0;
    if (!platform::fileSize(stream.buffer.file, length)) {
        Text message = makeText(inLanguage(openFault));
        appendQuoted(message, view(stream.name));
        quit(checkerFailure, message);
    }
    return length;
}

void streamError(const CheckedStream& stream, ResultCode code, Bytes message) {
    Text comment = makeText(message);
    if (stream.role != output) {
        code = checkerFailure;
        append(comment, " (");
        append(comment, view(stream.name));
        append(comment, ")");
    }
    quit(code, comment);
}

void markEnd(CheckedStream& stream, bool atEnd) {
    detail::StreamBuffer& f = stream.buffer;
    if (atEnd) {
        empty(f);
        f.drained = true;
        return;
    }
    if (f.next == f.end && !detail::refill(stream)) {  // a blank more, past the file's end
        ++f.end;
        ++f.read;
    }
    f.bytes[f.next] = ' ';
    f.lineQuickEnd = 0;
}

bool detail::refill(CheckedStream& stream) {
    StreamBuffer& f = stream.buffer;
    if (f.end == f.read && !readBlock(stream)) return false;
    if (f.end < f.read) checkRest(f);
    return f.next < f.end;
}

void detail::readPastEnd(const CheckedStream& stream) { streamError(stream, checkerFailure, inLanguage(pastEnd)); }

// The same as advancing while the look-ahead is in `set`: the members buffered ahead are
// passed at once, and the next block is read only when they run to the buffer's end.
// Under the DOS text rule a run of a set without 26 passes the bytes read after the view
// in the same scan, without a look for a 26 first: a 26 stops it, and then ends the stream.
void detail::skipRun(CheckedStream& stream, const CharSet& set) {
    StreamBuffer& f = stream.buffer;
    if (f.endsAtMarker && !set.contains(EndMarker)) {
        for (;;) {
            if (f.next == f.read && !readBlock(stream)) return;
            std::size_t n = scanRun(f.bytes + f.next, f.read - f.next, set, true, nullptr);
            consume(stream, n);
            if (f.end < f.next) f.end = f.next;
            if (f.next == f.read) continue;
            if (f.bytes[f.next] == EndMarker) cutAt(f, f.next);
            return;
        }
    }
    for (;;) {
        View ahead = look(stream);
        if (ahead.count == 0) return;
        std::size_t n = scanRun(ahead.bytes, ahead.count, set, true, nullptr);
        consume(stream, n);
        if (n < ahead.count) return;
    }
}

std::size_t detail::copyChars(CheckedStream& stream, const CharSet& stop, std::size_t limit, char* to) {
    std::size_t length = 0;
    while (length < limit) {
        View ahead = look(stream);
        if (ahead.count == 0) break;
        std::size_t room = std::min(ahead.count, limit - length);
        std::size_t n = scanRun(ahead.bytes, room, stop, false, to + length);
        consume(stream, n);
        length += n;
        if (n < room) break;
    }
    return length;
}

}  // namespace checker
