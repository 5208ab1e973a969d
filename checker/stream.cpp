#include "checker/stream.h"

namespace checker {
namespace {

constexpr Cp866 missingFile{"Отсутствует файл "};
constexpr Cp866 openFault{"Ошибка открытия файла "};
constexpr Cp866 readFault{"Ошибка чтения файла"};
constexpr Cp866 pastEnd{"Чтение после конца файла"};

}  // namespace

CheckedStream inputStream;
CheckedStream outputStream;
CheckedStream answerStream;

void open(CheckedStream& stream, const char* name, StreamRole role) {
    stream.name = makeText(name);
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
    std::ptrdiff_t got = platform::readFile(f.file, f.buffer, sizeof f.buffer);
    if (got < 0) streamError(stream, checkerFailure, readFault);
    f.next = 0;
    f.end = static_cast<std::uint32_t>(got);
}

void detail::readPastEnd(const CheckedStream& stream) { streamError(stream, checkerFailure, pastEnd); }

// The same as advancing while the look-ahead is in `set`: the bytes of the set that follow
// it in the buffer are passed over at once, and `takeByte` takes the next one, refilling
// the buffer or giving the end; the look-ahead is stored once, when the run is over. A read
// fault on the way ends the run as a checker failure, which reads nothing more.
void skipChars(CheckedStream& stream, const CharSet& set) {
    unsigned char c = stream.currentChar;
    while (c != EndMarker && set.contains(c)) {
        detail::takeRun(stream.file, set, true, StreamBufferSize, nullptr);
        c = detail::takeByte(stream);
    }
    stream.currentChar = c;
}

bool seekEnd(CheckedStream& stream) {
    skipChars(stream, Blanks);
    return isAtEnd(stream);
}

}  // namespace checker
