#include "checker/stream.h"

#include <algorithm>
#include <cstring>

extern "C" const char CHECKER_BUILD_SYMBOL = 0;

namespace checker {
namespace {

constexpr Cp866 missingFile{"Отсутствует файл "};
constexpr Cp866 openFault{"Ошибка открытия файла "};
constexpr Cp866 readFault{"Ошибка чтения файла"};
constexpr Cp866 pastEnd{"Чтение после конца файла"};

constexpr auto Front = static_cast<std::uint32_t>(detail::BufferFront);

// An empty buffer, whose next block is read at bytes + BufferFront.
void empty(detail::StreamBuffer& f) {
    f.next = f.end = Front;
    f.lineQuickEnd = 0;
}

}  // namespace

constinit CheckedStream inputStream{};
constinit CheckedStream outputStream{};
constinit CheckedStream answerStream{};

void open(CheckedStream& stream, const char* name, StreamRole role, FileEnd rule) {
    stream.name = makeText(platform::shownName(name));
    stream.role = role;
    detail::StreamBuffer& f = stream.file;
    empty(f);
    f.blockStart = 0;
    f.endsAtMarker = rule == FileEnd::atMarker;
    f.drained = false;
    f.fromPeer = false;
    if (!platform::openForReading(f.file, name)) {
        stream.opened = false;
        stream.length = 0;
        if (role == output) {
            Text message = makeText(missingFile);
            append(message, view(stream.name));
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

void openPipe(CheckedStream& stream, platform::File file, const char* name, StreamRole role, bool fromPeer) {
    stream.name = makeText(platform::shownName(name));
    stream.role = role;
    detail::StreamBuffer& f = stream.file;
    empty(f);
    f.blockStart = 0;
    f.file = file;
    f.endsAtMarker = false;
    f.drained = false;
    f.fromPeer = fromPeer;
    stream.opened = true;
    stream.length = 0;
}

void close(CheckedStream& stream) {
    if (!stream.opened) return;
    platform::closeFile(stream.file.file);
    stream.opened = false;
}

std::int64_t fileLength(const CheckedStream& stream) {
    std::int64_t length = 0;
    if (!platform::fileSize(stream.file.file, length)) {
        Text message = makeText(openFault);
        append(message, view(stream.name));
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
    detail::StreamBuffer& f = stream.file;
    if (atEnd) {
        empty(f);
        f.drained = true;
        return;
    }
    if (f.next == f.end && !detail::refill(stream)) ++f.end;  // a blank more, past the file's end
    f.bytes[f.next] = ' ';
    f.lineQuickEnd = 0;
}

bool detail::refill(CheckedStream& stream) {
    StreamBuffer& f = stream.file;
    f.blockStart += f.end - Front;
    empty(f);
    if (f.drained) return false;
    if (f.fromPeer && beforePeerRead) beforePeerRead();
    std::ptrdiff_t got = platform::readFile(f.file, f.bytes + Front, StreamBufferSize);
    if (got < 0) streamError(stream, checkerFailure, readFault);
    f.end = Front + static_cast<std::uint32_t>(got);
    if (got == 0) f.drained = true;
    if (f.endsAtMarker) {
        // A DOS text file ends before its first 26: the block is cut there, and the file
        // is read no further.
        const void* marker = std::memchr(f.bytes + Front, EndMarker, static_cast<std::size_t>(got));
        if (marker) {
            f.end = static_cast<std::uint32_t>(static_cast<const unsigned char*>(marker) - f.bytes);
            f.drained = true;
        }
    }
    return f.next < f.end;
}

void (*detail::beforePeerRead)() = nullptr;

void detail::readPastEnd(const CheckedStream& stream) { streamError(stream, checkerFailure, pastEnd); }

// The same as advancing while the look-ahead is in `set`: the members buffered ahead are
// passed at once, and the next block is read only when they run to the buffer's end.
void detail::skipRun(CheckedStream& stream, const CharSet& set) {
    for (;;) {
        View ahead = look(stream);
        if (ahead.count == 0) return;
        std::size_t n = kernels.scanners[0](ahead.bytes, ahead.count, set, true, nullptr);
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
        std::size_t n = kernels.scanners[0](ahead.bytes, room, stop, false, to + length);
        consume(stream, n);
        length += n;
        if (n < room) break;
    }
    return length;
}

#ifdef CHECKER_VECTOR_STEPS
namespace {
// How many bytes are mapped at a time: enough that mapping them is rare beside reading
// their lines, and few enough that they are still in the first-level cache when their
// lines are read.
constexpr std::size_t LineMapBlock = 4096;
}  // namespace

// The map is made of whole 64-byte blocks; the last may take in bytes past `end`, whose
// bits are never read as a line's end, since the line reader reads bits only below `end`.
bool detail::mapLines(StreamBuffer& f) {
    if (f.next < f.lineQuickEnd) return true;
    if (f.end - f.next <= 32) return false;
    const std::size_t from = f.next & ~std::size_t{63};
    const std::size_t to = std::min(from + LineMapBlock, (std::size_t{f.end} + 63) & ~std::size_t{63});
    kernels.mappers[0](f.bytes + from, to - from, '\r', f.lineMap + from / 8);
    // The bits from next to next + 31 are read, and the byte after a CR at next + 31.
    f.lineQuickEnd = static_cast<std::uint32_t>(std::min(to, std::size_t{f.end} - 1) - 31);
    return f.next < f.lineQuickEnd;
}
#endif

}  // namespace checker
