// The validators' messages: a fault's place, what was expected and found, and the line
// around it with a caret.
#include <algorithm>
#include <cstring>

#include "checker/detail/validate.h"
#include "platform/platform.h"

namespace checker::validate::detail {

constinit Position position{1, 0};
constinit Ending ending = Ending::none;

void Message::add(std::string_view piece) {
    std::size_t n = std::min(piece.size(), sizeof bytes - length);
    std::memcpy(bytes + length, piece.data(), n);
    length += n;
}

void Message::addNumber(std::int64_t value) {
    char digits[24];
    std::size_t n = 0;
    // The magnitude in unsigned arithmetic, where the least value has one too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[sizeof digits - 1 - n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[sizeof digits - 1 - n++] = '-';
    add({digits + sizeof digits - n, n});
}

namespace {
constexpr char Hex[] = "0123456789abcdef";

// How a byte shows in a message and in the shown line: itself when printable ASCII, else
// an escape. Returns the number of bytes written to `to` (at most 4).
std::size_t visibleForm(unsigned char b, char* to) {
    switch (b) {
    case '\t': to[0] = '\\', to[1] = 't'; return 2;
    case '\r': to[0] = '\\', to[1] = 'r'; return 2;
    case '\n': to[0] = '\\', to[1] = 'n'; return 2;
    case '\\': to[0] = '\\', to[1] = '\\'; return 2;
    default: break;
    }
    if (b >= 32 && b < 127) {
        to[0] = static_cast<char>(b);
        return 1;
    }
    to[0] = '\\', to[1] = 'x', to[2] = Hex[b >> 4], to[3] = Hex[b & 15];
    return 4;
}
}  // namespace

void Message::addQuoted(std::string_view piece, bool more) {
    constexpr std::size_t Shown = 40;
    add("\"");
    for (std::size_t i = 0; i < piece.size() && i < Shown; ++i) {
        char form[4];
        add({form, visibleForm(static_cast<unsigned char>(piece[i]), form)});
    }
    add("\"");
    if (more || piece.size() > Shown) add("...");
}

void Message::addByte(int byte) {
    switch (byte) {
    case -1: add("the end of the file"); return;
    case ' ': add("a blank"); return;
    case '\n': add("a line end"); return;
    case '\t': add("a tab"); return;
    case '\r': add("a CR"); return;
    case 0: add("a NUL byte"); return;
    default: break;
    }
    if (byte >= 33 && byte < 127) {
        char quoted[3] = {'\'', static_cast<char>(byte), '\''};
        add({quoted, 3});
        return;
    }
    char form[4];
    add("byte ");
    add({form, visibleForm(static_cast<unsigned char>(byte), form)});
}

namespace {

// The bytes of the file buffered now, with the place in the file of the first.
struct Buffered {
    const unsigned char* bytes;
    std::size_t count;
    std::uint64_t start;
};

Buffered bufferedBlock() {
    const checker::detail::StreamBuffer& f = file.buffer;
    return {f.bytes + checker::detail::BufferFront, f.end - checker::detail::BufferFront, f.blockStart};
}


}  // namespace

// The message, then the line around the fault as far as it is buffered, with its
// invisible bytes made visible, and a caret under the faulty byte.
void rejectAt(std::uint64_t offset, std::string_view message) {
    static char out[2048];
    std::size_t n = 0;
    appendDigits(out, n, position.line);
    out[n++] = ':';
    appendDigits(out, n, offset - position.lineStart + 1);
    out[n++] = ':';
    out[n++] = ' ';
    std::memcpy(out + n, message.data(), message.size());
    n += message.size();
    out[n++] = '\n';

    constexpr std::uint64_t Before = 30;
    constexpr std::size_t After = 40;
    Buffered block = bufferedBlock();
    std::uint64_t from = std::max({position.lineStart, offset > Before ? offset - Before : 0, block.start});
    std::uint64_t blockEnd = block.start + block.count;
    // Nothing is shown of a line whose bytes have left the buffer, as at the end of the file.
    bool shown = from == position.lineStart || from < blockEnd;
    if (shown && from <= offset && from <= blockEnd) {
        std::size_t caret = 0;
        if (from > position.lineStart) {
            std::memcpy(out + n, "...", 3);
            n += 3;
            caret += 3;
        }
        std::uint64_t at = from;
        for (; at < blockEnd; ++at) {
            unsigned char b = block.bytes[at - block.start];
            if (b == '\n' || (at > offset && at - offset > After)) break;
            std::size_t w = visibleForm(b, out + n);
            n += w;
            if (at < offset) caret += w;
        }
        if (at < blockEnd && block.bytes[at - block.start] == '\n' && at - offset <= After) {
            out[n++] = '\\';
            out[n++] = 'n';
        }
        out[n++] = '\n';
        for (std::size_t i = 0; i < caret; ++i) out[n++] = ' ';
        out[n++] = '^';
        out[n++] = '\n';
    }
    platform::writeStandard(platform::StandardStream::error, {out, n});
    ending = Ending::rejected;
    quit(presentationError, "invalid");
}

void appendDigits(char* to, std::size_t& n, std::uint64_t value) {
    char digits[24];
    std::size_t k = 0;
    do {
        digits[k++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (k > 0) to[n++] = digits[--k];
}

}  // namespace checker::validate::detail
