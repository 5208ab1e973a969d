#include "checker/stream.h"

#include <algorithm>

#ifdef CHECKER_VECTOR_STEPS
#include "checker/x86/kernels.h"
#endif

namespace checker {
namespace {

constexpr Cp866 missingFile{"Отсутствует файл "};
constexpr Cp866 openFault{"Ошибка открытия файла "};
constexpr Cp866 readFault{"Ошибка чтения файла"};
constexpr Cp866 pastEnd{"Чтение после конца файла"};

}  // namespace

constinit CheckedStream inputStream{};
constinit CheckedStream outputStream{};
constinit CheckedStream answerStream{};

void open(CheckedStream& stream, const char* name, StreamRole role) {
    stream.name = makeText(platform::shownName(name));
    stream.role = role;
    if (!platform::openForReading(stream.file.file, name)) {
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
    markEnd(stream, false);
    advance(stream);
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

void detail::refill(CheckedStream& stream) {
    StreamFile& f = stream.file;
    std::ptrdiff_t got = platform::readFile(f.file, f.buffer, StreamBufferSize);
    if (got < 0) streamError(stream, checkerFailure, readFault);
    f.next = 0;
    f.end = static_cast<std::uint32_t>(got);
    f.quickEnd = f.end > 32 ? f.end - 32 : 0;
#ifdef CHECKER_VECTOR_STEPS
    f.lineQuickEnd = 0;
#endif
}

void detail::readPastEnd(const CheckedStream& stream) { streamError(stream, checkerFailure, pastEnd); }

std::size_t detail::scanRunPlain(const unsigned char* from, std::size_t count, const CharSet& set, bool member,
                                 char* to) {
    std::size_t n = 0;
    for (; n < count && from[n] != EndMarker && set.contains(from[n]) == member; ++n)
        if (to) to[n] = static_cast<char>(from[n]);
    return n;
}

void detail::mapBytesPlain(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map) {
    for (std::size_t k = 0; k < count; k += 8) {
        unsigned bits = 0;
        for (unsigned j = 0; j < 8; ++j) bits |= unsigned{from[k + j] <= top} << j;
        map[k / 8] = static_cast<unsigned char>(bits);
    }
}

#ifdef CHECKER_VECTOR_STEPS
namespace {

std::size_t scanOnFirstCall(const unsigned char* from, std::size_t count, const CharSet& set, bool member, char* to);
void mapOnFirstCall(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map);

}  // namespace

constinit detail::Kernels detail::kernels{{scanOnFirstCall}, {mapOnFirstCall}};

namespace {

// The vector kernels that the processor runs, fastest first, then the plain ones.
void fillKernels() {
    detail::Kernels table{};
    detail::RunScanner* scanner = table.scanners;
    detail::ByteMapper* mapper = table.mappers;
    x86::addKernels(scanner, mapper);
    *scanner = detail::scanRunPlain;
    *mapper = detail::mapBytesPlain;
    detail::kernels = table;
}

std::size_t scanOnFirstCall(const unsigned char* from, std::size_t count, const CharSet& set, bool member, char* to) {
    fillKernels();
    return detail::kernels.scanners[0](from, count, set, member, to);
}

void mapOnFirstCall(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map) {
    fillKernels();
    detail::kernels.mappers[0](from, count, top, map);
}

}  // namespace

const detail::Kernels& detail::filledKernels() {
    if (kernels.scanners[0] == scanOnFirstCall) fillKernels();
    return kernels;
}
#else
// Without the vector steps the table holds the plain kernels alone from the start.
constinit detail::Kernels detail::kernels{{detail::scanRunPlain}, {detail::mapBytesPlain}};

const detail::Kernels& detail::filledKernels() { return kernels; }
#endif

#ifdef CHECKER_VECTOR_STEPS
namespace {
// How many bytes are mapped at a time: enough that mapping them is rare beside reading
// their lines, and few enough that they are still in the first-level cache when their
// lines are read.
constexpr std::size_t LineMapBlock = 4096;
}  // namespace

// Bytes past the look-ahead are never mapped again, since `next` only grows until the
// refill that clears the map. The last block may take in bytes past `end`, up to the
// buffer's rounded size: their bits are never read, since the bound stays below `end`.
bool detail::mapLines(StreamFile& f) {
    if (f.next >= f.quickEnd || f.next < f.lineQuickEnd) return false;
    const std::size_t from = (f.next - 1) & ~std::size_t{63};
    const std::size_t to = std::min(from + LineMapBlock, (f.end + std::size_t{63}) & ~std::size_t{63});
    kernels.mappers[0](f.buffer + from, to - from, EndMarker, f.lineMap + from / 8);
    // The short-line path reads the map's bits from next - 1 to next + 30.
    f.lineQuickEnd = static_cast<std::uint32_t>(std::min<std::size_t>(f.quickEnd, to - 31));
    return f.next < f.lineQuickEnd;
}
#endif

// The same as advancing while the look-ahead is in `set`: the bytes of the set that follow
// it in the buffer are passed over at once, and `takeByte` takes the next one, refilling
// the buffer or giving the end; the look-ahead is stored once, when the run is over. A read
// fault on the way ends the run as a checker failure, which reads nothing more.
void detail::skipRun(CheckedStream& stream, const CharSet& set) {
    unsigned char c = stream.currentChar;
    while (c != EndMarker && set.contains(c)) {
        detail::takeRun(stream.file, set, true, StreamBufferSize, nullptr);
        c = detail::takeByte(stream);
    }
    stream.currentChar = c;
}

}  // namespace checker
