#include "checker/validate.h"

#include <algorithm>
#include <cstring>

#include "checker/detail/validate.h"

namespace checker::validate {

constinit CheckedStream file{};
constinit CheckedStream input{};

namespace detail {

constinit Position position{1, 0};
const char* reportPath = nullptr;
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

void appendDecimal(char* to, std::size_t& n, std::uint64_t value) {
    char digits[24];
    std::size_t k = 0;
    do {
        digits[k++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (k > 0) to[n++] = digits[--k];
}

}  // namespace

// The message, then the line around the fault as far as it is buffered, with its
// invisible bytes made visible, and a caret under the faulty byte.
void rejectAt(std::uint64_t offset, std::string_view message) {
    static char out[2048];
    std::size_t n = 0;
    appendDecimal(out, n, position.line);
    out[n++] = ':';
    appendDecimal(out, n, offset - position.lineStart + 1);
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

// The constraints report: one record per check, found by its place in the source.

namespace {

enum class Kind : std::uint8_t { integer, length, real };

constexpr std::size_t RealRoom = 100;  // a real's text, as read; longer texts are cut
struct RealText {
    char bytes[RealRoom];
    std::uint8_t length;
};

struct Check {
    const char* file;     // the source file of the check, null while the slot is free
    std::uint32_t line;   // and its line and column there
    std::uint32_t column;
    char name[48];        // the jury's name, cut
    std::uint8_t nameLength;
    Kind kind;
    Reach reach;
    bool seen;            // a value was read
    std::int64_t least, greatest, low, high;  // integers and lengths
    std::int32_t real;    // the index in `reals` of a real's texts
};

struct RealCheck {
    RealText least, greatest, low, high;
};

constexpr std::size_t MaxChecks = 512;
constexpr std::size_t MaxRealChecks = 64;
constinit Check checks[MaxChecks]{};
constinit RealCheck reals[MaxRealChecks]{};
constinit std::size_t checkCount = 0;
constinit std::size_t realCount = 0;
constexpr std::size_t Slots = 1024;  // the hash table over `checks`, 0 for a free slot
constinit std::uint16_t slots[Slots]{};

Check& checkAt(const Where& where, std::string_view name, Kind kind, Reach reach) {
    std::size_t hash = (reinterpret_cast<std::uintptr_t>(where.file) >> 3) * 31 + where.line * 131 +
                       where.column;
    for (std::size_t probe = 0;; ++probe) {
        std::size_t slot = (hash + probe) % Slots;
        if (slots[slot] == 0) {
            if (checkCount == MaxChecks) fault("more checks than the constraints report holds (512)");
            Check& c = checks[checkCount++];
            slots[slot] = static_cast<std::uint16_t>(checkCount);
            c.file = where.file;
            c.line = where.line;
            c.column = where.column;
            c.nameLength = static_cast<std::uint8_t>(std::min(name.size(), sizeof c.name));
            std::memcpy(c.name, name.data(), c.nameLength);
            c.kind = kind;
            c.reach = reach;
            c.seen = false;
            c.real = -1;
            return c;
        }
        Check& c = checks[slots[slot] - 1];
        if (c.line == where.line && c.column == where.column && std::strcmp(c.file, where.file) == 0)
            return c;
    }
}

void setText(RealText& to, std::string_view text) {
    to.length = static_cast<std::uint8_t>(std::min(text.size(), RealRoom));
    std::memcpy(to.bytes, text.data(), to.length);
}

}  // namespace

void reset() {
    position = {1, 0};
    ending = Ending::none;
    checkCount = realCount = 0;
    std::memset(slots, 0, sizeof slots);
}

// Records the values read by one check: integers and lengths.
void noteValues(const Where& where, std::string_view name, Kind kind, Reach reach, std::int64_t low,
                std::int64_t high, std::int64_t least, std::int64_t greatest) {
    Check& c = checkAt(where, name, kind, reach);
    c.low = low;
    c.high = high;
    if (!c.seen || least < c.least) c.least = least;
    if (!c.seen || greatest > c.greatest) c.greatest = greatest;
    c.seen = true;
}

int compareReals(std::string_view a, std::string_view b);

void noteReal(const Where& where, std::string_view name, Reach reach, std::string_view low, std::string_view high,
              std::string_view value) {
    Check& c = checkAt(where, name, Kind::real, reach);
    if (c.real < 0) {
        if (realCount == MaxRealChecks) fault("more reals than the constraints report holds (64)");
        c.real = static_cast<std::int32_t>(realCount++);
    }
    RealCheck& r = reals[c.real];
    setText(r.low, low);
    setText(r.high, high);
    if (!c.seen || compareReals(value, {r.least.bytes, r.least.length}) < 0) setText(r.least, value);
    if (!c.seen || compareReals(value, {r.greatest.bytes, r.greatest.length}) > 0) setText(r.greatest, value);
    c.seen = true;
}

std::size_t formatReport(char* to, std::size_t room) {
    std::size_t n = 0;
    auto put = [&](std::string_view piece) {
        if (n + piece.size() > room) {
            n = room + 1;
            return;
        }
        std::memcpy(to + n, piece.data(), piece.size());
        n += piece.size();
    };
    auto number = [&](std::int64_t value) {
        Message m{};
        m.addNumber(value);
        put(m.text());
    };
    for (std::size_t i = 0; i < checkCount && n <= room; ++i) {
        const Check& c = checks[i];
        std::string_view path = c.file;
        std::size_t slash = path.find_last_of("/\\");
        if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
        // The key and the name are one field each: a blank in either becomes `_`.
        char field[160];
        std::size_t k = std::min(path.size(), sizeof field - 24);
        std::memcpy(field, path.data(), k);
        field[k++] = ':';
        appendDecimal(field, k, c.line);
        field[k++] = ':';
        appendDecimal(field, k, c.column);
        for (std::size_t j = 0; j < k; ++j)
            if (field[j] == ' ') field[j] = '_';
        put({field, k});
        put(" ");
        k = 0;
        for (std::size_t j = 0; j < c.nameLength; ++j) field[k++] = c.name[j] == ' ' ? '_' : c.name[j];
        if (c.kind == Kind::length) {
            std::memcpy(field + k, ".length", 7);
            k += 7;
        }
        put({field, k});
        bool lowNeedless = c.reach == Reach::notLow || c.reach == Reach::neither;
        bool highNeedless = c.reach == Reach::notHigh || c.reach == Reach::neither;
        if (c.kind == Kind::real) {
            const RealCheck& r = reals[c.real];
            std::string_view least{r.least.bytes, r.least.length}, greatest{r.greatest.bytes, r.greatest.length};
            std::string_view low{r.low.bytes, r.low.length}, high{r.high.bytes, r.high.length};
            put(lowNeedless || compareReals(least, low) == 0 ? " 1 " : " 0 ");
            put(highNeedless || compareReals(greatest, high) == 0 ? "1 " : "0 ");
            put(least), put(" "), put(greatest), put(" "), put(low), put(" "), put(high);
        } else {
            put(lowNeedless || c.least == c.low ? " 1 " : " 0 ");
            put(highNeedless || c.greatest == c.high ? "1 " : "0 ");
            number(c.least), put(" "), number(c.greatest), put(" "), number(c.low), put(" "), number(c.high);
        }
        put("\n");
    }
    return n > room ? room : n;
}

}  // namespace detail

// The readers.

namespace {

using detail::Message;
using detail::position;
using checker::detail::consume;
using checker::detail::consumed;
using checker::detail::look;
using checker::detail::View;

// The bytes a token of numbers or words runs over: printable ASCII but the blank. A
// token is taken whole up to any other byte, so that `12a` and `1.5` are shown as the
// integer they fail to be.
inline bool inToken(unsigned char b) { return b > 32 && b < 127; }

int lookAhead() {
    View v = look(file);
    return v.count == 0 ? -1 : v.bytes[0];
}

// Ends the run: `what` expected at the look-ahead, whatever stands there.
[[noreturn]] void expected(std::string_view name, std::string_view what) {
    Message m{};
    if (!name.empty()) m.add(name), m.add(": ");
    m.add(what);
    m.add(" expected, ");
    m.addByte(lookAhead());
    m.add(" found");
    detail::rejectAt(consumed(file), m.text());
}

// A token gathered across blocks: its first bytes, and its whole length.
constexpr std::size_t TokenRoom = 4096;
struct Token {
    char bytes[TokenRoom];
    std::size_t length;  // the whole token's, which may pass TokenRoom
    bool allDigits;      // every byte past TokenRoom is a digit
    std::string_view kept() const { return {bytes, std::min(length, TokenRoom)}; }
};
constinit Token token{};

// Takes the token from the look-ahead on: the bytes `inToken` holds.
void gather() {
    token.length = 0;
    token.allDigits = true;
    for (;;) {
        View v = look(file);
        std::size_t n = 0;
        while (n < v.count && inToken(v.bytes[n])) ++n;
        for (std::size_t i = 0; i < n; ++i) {
            unsigned char b = v.bytes[i];
            if (token.length < TokenRoom)
                token.bytes[token.length] = static_cast<char>(b);
            else if (b < '0' || b > '9')
                token.allDigits = false;
            ++token.length;
        }
        consume(file, n);
        if (n < v.count || v.count == 0) return;
    }
}

// The verdict on an integer's text.
enum class IntegerForm { value, malformed, tooHigh, tooLow };

// Reads `text` (with `allDigitsAfter` telling of its bytes beyond) as `-?(0|[1-9][0-9]*)`.
IntegerForm parseWhole(std::string_view text, bool complete, bool digitsAfter, std::int64_t& value) {
    std::size_t i = 0;
    bool negative = i < text.size() && text[0] == '-';
    i += negative;
    if (i == text.size() || !isDigit(static_cast<unsigned char>(text[i]))) return IntegerForm::malformed;
    if (text[i] == '0' && (text.size() > i + 1 || !complete)) return IntegerForm::malformed;
    for (std::size_t j = i; j < text.size(); ++j)
        if (!isDigit(static_cast<unsigned char>(text[j]))) return IntegerForm::malformed;
    if (!complete && !digitsAfter) return IntegerForm::malformed;
    if (negative && text[i] == '0') return IntegerForm::malformed;  // -0
    IntegerForm outside = negative ? IntegerForm::tooLow : IntegerForm::tooHigh;
    std::size_t digitCount = text.size() - i;
    if (!complete || digitCount > 19) return outside;
    std::uint64_t magnitude = 0;
    for (std::size_t j = i; j < text.size(); ++j) magnitude = magnitude * 10 + static_cast<unsigned>(text[j] - '0');
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (magnitude > limit) return outside;
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return IntegerForm::value;
}

[[noreturn]] void outOfRange(std::string_view name, std::string_view text, bool more, bool above,
                             std::int64_t bound, std::uint64_t at) {
    Message m{};
    m.add(name);
    m.add(" = ");
    // The value as read: an integer's text needs no quotes, and a very long one is cut.
    if (text.size() > 40 || more) {
        m.add(text.substr(0, 40));
        m.add("...");
    } else {
        m.add(text);
    }
    m.add(above ? " is above " : " is below ");
    m.addNumber(bound);
    detail::rejectAt(at, m.text());
}

// The slow way through one integer token, from the look-ahead: across blocks, and every
// fault. Returns the value, within the bounds.
std::int64_t integerSlowly(std::string_view name, std::int64_t low, std::int64_t high) {
    std::uint64_t at = consumed(file);
    int first = lookAhead();
    if (first < 0 || !inToken(static_cast<unsigned char>(first))) expected(name, "an integer");
    gather();
    std::int64_t value = 0;
    bool complete = token.length <= TokenRoom;
    switch (parseWhole(token.kept(), complete, token.allDigits, value)) {
    case IntegerForm::value: break;
    case IntegerForm::malformed: {
        Message m{};
        m.add(name);
        m.add(": an integer expected, ");
        m.addQuoted(token.kept(), !complete);
        m.add(" found");
        detail::rejectAt(at, m.text());
    }
    case IntegerForm::tooHigh: outOfRange(name, token.kept(), !complete, true, high, at);
    case IntegerForm::tooLow: outOfRange(name, token.kept(), !complete, false, low, at);
    }
    if (value > high) outOfRange(name, token.kept(), false, true, high, at);
    if (value < low) outOfRange(name, token.kept(), false, false, low, at);
    return value;
}

// One integer within the bounds. The common case, a token of at most 18 digits that ends
// inside the buffered bytes, is read in one pass here; every other goes the slow way.
inline std::int64_t readOne(std::string_view name, std::int64_t low, std::int64_t high) {
    View v = look(file);
    const unsigned char* p = v.bytes;
    const unsigned char* end = p + v.count;
    if (v.count > 20) {
        bool negative = *p == '-';
        const unsigned char* q = p + negative;
        unsigned d = static_cast<unsigned>(*q) - '0';
        if (d <= 9 && (d != 0 || !negative)) {
            std::uint64_t magnitude = d;
            const unsigned char* digitsEnd = q + 1;
            if (d != 0) {
                // At most 18 digits: their value fits in 63 bits.
                const unsigned char* stop = q + 18;
                while (digitsEnd < stop && (d = static_cast<unsigned>(*digitsEnd) - '0') <= 9) {
                    magnitude = magnitude * 10 + d;
                    ++digitsEnd;
                }
            }
            if (digitsEnd < end && !inToken(*digitsEnd)) {
                std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
                if (value >= low && value <= high) {
                    consume(file, static_cast<std::size_t>(digitsEnd - p));
                    return value;
                }
            }
        }
    }
    return integerSlowly(name, low, high);
}

void checkOrder(std::string_view name, bool inOrder) {
    if (inOrder) return;
    Message m{};
    m.add("the bounds of ");
    m.add(name);
    m.add(" are in the wrong order");
    fault(m.text());
}

}  // namespace

std::int64_t integer(std::string_view name, std::int64_t low, std::int64_t high, Reach reach, Where where) {
    checkOrder(name, low <= high);
    std::int64_t value = readOne(name, low, high);
    if (detail::reportPath)
        detail::noteValues(where, name, detail::Kind::integer, reach, low, high, value, value);
    return value;
}

void integers(std::string_view name, std::int64_t count, std::int64_t low, std::int64_t high, std::int64_t* into,
              char separator, Reach reach, Where where) {
    checkOrder(name, low <= high);
    if (count < 0) fault("a negative count of integers");
    if (separator != ' ' && separator != '\n') fault("integers are separated by a blank or a line end");
    std::int64_t least = high, greatest = low;
    for (std::int64_t k = 0; k < count; ++k) {
        if (k > 0) {
            View v = look(file);
            if (v.count == 0 || v.bytes[0] != static_cast<unsigned char>(separator))
                expected(name, separator == ' ' ? "a blank" : "a line end");
            consume(file, 1);
            if (separator == '\n') position = {position.line + 1, consumed(file)};
        }
        std::int64_t value = readOne(name, low, high);
        if (value < least) least = value;
        if (value > greatest) greatest = value;
        if (into) into[k] = value;
    }
    if (detail::reportPath && count > 0)
        detail::noteValues(where, name, detail::Kind::integer, reach, low, high, least, greatest);
}

// Reals: the text read, checked in exact decimal.

namespace {

// A real in a canonical form: its significant digits, with no leading nor trailing zero,
// and where the point stands among them (digits before it, negative when zeros follow
// the point first). Zero has no digits.
struct Canonical {
    bool negative;
    const char* intDigits;   // the digits before the point, as written
    std::size_t intCount;
    const char* fracDigits;  // after it
    std::size_t fracCount;
    std::int64_t exponent;   // the power of ten written after them
};

// The digit at index i of the written digits, int part then fraction.
char digitOf(const Canonical& c, std::size_t i) {
    return i < c.intCount ? c.intDigits[i] : c.fracDigits[i - c.intCount];
}

// The significant digits' span and the point's place: first significant digit index,
// count, and the power of ten of the first (1 for 1.5, 0 for 0.5, -1 for 0.05).
struct Significant {
    std::size_t first;
    std::size_t count;
    std::int64_t power;
};

Significant significant(const Canonical& c) {
    std::size_t total = c.intCount + c.fracCount;
    std::size_t first = 0;
    while (first < total && digitOf(c, first) == '0') ++first;
    std::size_t last = total;
    while (last > first && digitOf(c, last - 1) == '0') --last;
    if (first == last) return {0, 0, 0};
    return {first, last - first,
            static_cast<std::int64_t>(c.intCount) - static_cast<std::int64_t>(first) + c.exponent};
}

int compareCanonical(const Canonical& a, const Canonical& b) {
    Significant sa = significant(a), sb = significant(b);
    int signA = sa.count == 0 ? 0 : (a.negative ? -1 : 1);
    int signB = sb.count == 0 ? 0 : (b.negative ? -1 : 1);
    if (signA != signB) return signA < signB ? -1 : 1;
    if (signA == 0) return 0;
    int magnitude = 0;
    if (sa.power != sb.power) {
        magnitude = sa.power < sb.power ? -1 : 1;
    } else {
        std::size_t n = std::min(sa.count, sb.count);
        for (std::size_t i = 0; i < n && magnitude == 0; ++i) {
            char da = digitOf(a, sa.first + i), db = digitOf(b, sb.first + i);
            if (da != db) magnitude = da < db ? -1 : 1;
        }
        if (magnitude == 0 && sa.count != sb.count) magnitude = sa.count < sb.count ? -1 : 1;
    }
    return signA * magnitude;
}

// What is wrong with a real's text, or `none`.
enum class RealFault { none, malformed, negativeZero, exponent, leadingPoint, trailingPoint, leadingZero };

// Splits `text` into a canonical real, by the forms allowed; the exponent saturates far
// beyond any bound, which keeps the comparison right.
RealFault parseReal(std::string_view text, const RealForms& forms, Canonical& c, bool& hasPoint) {
    std::size_t i = 0, n = text.size();
    c = {};
    c.negative = i < n && text[i] == '-';
    i += c.negative;
    std::size_t intStart = i;
    while (i < n && isDigit(static_cast<unsigned char>(text[i]))) ++i;
    c.intDigits = text.data() + intStart;
    c.intCount = i - intStart;
    hasPoint = i < n && text[i] == '.';
    if (hasPoint) {
        ++i;
        std::size_t fracStart = i;
        while (i < n && isDigit(static_cast<unsigned char>(text[i]))) ++i;
        c.fracDigits = text.data() + fracStart;
        c.fracCount = i - fracStart;
    }
    if (c.intCount == 0 && c.fracCount == 0) return RealFault::malformed;
    bool withExponent = i < n && (text[i] == 'e' || text[i] == 'E');
    if (withExponent) {
        ++i;
        bool negative = i < n && text[i] == '-';
        if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
        std::size_t start = i;
        std::int64_t e = 0;
        for (; i < n && isDigit(static_cast<unsigned char>(text[i])); ++i)
            if (e < 1'000'000'000'000) e = e * 10 + (text[i] - '0');
        if (i == start) return RealFault::malformed;
        c.exponent = negative ? -e : e;
    }
    if (i != n) return RealFault::malformed;
    if (withExponent && !forms.exponent) return RealFault::exponent;
    if (c.intCount == 0 && !forms.leadingPoint) return RealFault::leadingPoint;
    if (hasPoint && c.fracCount == 0 && !forms.trailingPoint) return RealFault::trailingPoint;
    if (c.intCount > 1 && c.intDigits[0] == '0') return RealFault::leadingZero;
    if (c.negative && significant(c).count == 0 && !(hasPoint ? forms.negativeZeroDecimals : forms.negativeZero))
        return RealFault::negativeZero;
    return RealFault::none;
}

// A bound given by the validator: a real of the plain form.
Canonical boundOf(std::string_view name, std::string_view text) {
    Canonical c{};
    bool point = false;
    if (parseReal(text, RealForms{.negativeZero = true, .negativeZeroDecimals = true}, c, point) != RealFault::none || c.intCount > 40) {
        Message m{};
        m.add("a bound of ");
        m.add(name);
        m.add(" is no plain real of at most 40 digits before its point: ");
        m.addQuoted(text);
        fault(m.text());
    }
    return c;
}

}  // namespace

int detail::compareReals(std::string_view a, std::string_view b) {
    Canonical ca{}, cb{};
    bool point = false;
    RealForms any{true, true, true, true, true};
    parseReal(a, any, ca, point);
    parseReal(b, any, cb, point);
    return compareCanonical(ca, cb);
}

std::size_t real(std::string_view name, std::string_view low, std::string_view high, int minDecimals,
                 int maxDecimals, RealForms forms, char* into, Reach reach, Where where) {
    Canonical lowValue = boundOf(name, low), highValue = boundOf(name, high);
    checkOrder(name, compareCanonical(lowValue, highValue) <= 0);
    if (minDecimals < 0 || maxDecimals > 40 || minDecimals > maxDecimals)
        fault("the decimals of a real must range within 0 to 40, in order");
    std::uint64_t at = consumed(file);
    int first = lookAhead();
    if (first < 0 || !inToken(static_cast<unsigned char>(first))) expected(name, "a real");
    gather();
    std::string_view text = token.kept();
    bool complete = token.length <= TokenRoom;
    Canonical value{};
    bool hasPoint = false;
    RealFault form = complete ? parseReal(text, forms, value, hasPoint) : RealFault::malformed;
    if (form != RealFault::none) {
        Message m{};
        m.add(name);
        m.add(": a real expected, ");
        m.addQuoted(text, !complete);
        m.add(" found");
        switch (form) {
        case RealFault::negativeZero: m.add(" (a negative zero)"); break;
        case RealFault::exponent: m.add(" (an exponent)"); break;
        case RealFault::leadingPoint: m.add(" (no digit before the point)"); break;
        case RealFault::trailingPoint: m.add(" (no digit after the point)"); break;
        case RealFault::leadingZero: m.add(" (a leading zero)"); break;
        default: break;
        }
        detail::rejectAt(at, m.text());
    }
    int above = compareCanonical(value, highValue) > 0;
    if (above || compareCanonical(value, lowValue) < 0) {
        Message m{};
        m.add(name);
        m.add(" = ");
        m.add(text.substr(0, 60));
        if (text.size() > 60) m.add("...");
        m.add(above ? " is above " : " is below ");
        m.add(above ? high : low);
        detail::rejectAt(at, m.text());
    }
    if (value.fracCount < static_cast<std::size_t>(minDecimals) || value.fracCount > static_cast<std::size_t>(maxDecimals)) {
        Message m{};
        m.add(name);
        m.add(" = ");
        m.add(text.substr(0, 60));
        if (text.size() > 60) m.add("...");
        m.add(" has ");
        m.addNumber(static_cast<std::int64_t>(value.fracCount));
        m.add(value.fracCount == 1 ? " decimal, " : " decimals, ");
        m.addNumber(minDecimals);
        if (maxDecimals != minDecimals) m.add(" to "), m.addNumber(maxDecimals);
        m.add(" expected");
        detail::rejectAt(at, m.text());
    }
    if (into) std::memcpy(into, text.data(), std::min<std::size_t>(text.size(), 128));
    if (detail::reportPath) detail::noteReal(where, name, reach, low, high, text);
    return text.size();
}

// Words and lines: a run of allowed bytes up to what ends it.

namespace {

// Takes the bytes of `allowed` outside `ends` from the look-ahead on, copying the first
// `room` of them to `into`; returns how many there were.
std::uint64_t takeRun(const CharSet& run, char* into, std::size_t room) {
    std::uint64_t length = 0;
    for (;;) {
        View v = look(file);
        if (v.count == 0) return length;
        std::size_t n = checker::detail::scanRun(v.bytes, v.count, run, true, nullptr);
        if (into && length < room) std::memcpy(into + length, v.bytes, std::min<std::uint64_t>(n, room - length));
        consume(file, n);
        length += n;
        if (n < v.count) return length;
    }
}

std::size_t readRun(std::string_view name, std::size_t minLength, std::size_t maxLength, const ByteSet& allowed,
                    char* into, Reach reach, const Where& where, bool wholeLine) {
    if (minLength > maxLength) checkOrder(name, false);
    const CharSet ends = wholeLine ? CharSet{'\n'} : CharSet{' ', '\n'};
    const CharSet run = allowed.bytes & ~ends;
    std::uint64_t at = consumed(file);
    std::uint64_t length = takeRun(run, into, maxLength);
    int next = lookAhead();
    if (next >= 0 && !ends.contains(static_cast<unsigned char>(next))) {
        Message m{};
        m.add(name);
        m.add(": ");
        m.addByte(next);
        m.add(" at its byte ");
        m.addNumber(static_cast<std::int64_t>(length + 1));
        m.add(", only ");
        m.add(allowed.description);
        m.add(" allowed");
        detail::rejectAt(at, m.text());
    }
    if (length < minLength || length > maxLength) {
        Message m{};
        m.add(name);
        m.add(length < minLength ? " is too short: " : " is too long: ");
        m.addNumber(static_cast<std::int64_t>(length));
        m.add(length == 1 ? " byte, " : " bytes, ");
        m.addNumber(static_cast<std::int64_t>(minLength));
        if (maxLength != minLength) m.add(" to "), m.addNumber(static_cast<std::int64_t>(maxLength));
        m.add(" expected");
        detail::rejectAt(at, m.text());
    }
    if (detail::reportPath)
        detail::noteValues(where, name, detail::Kind::length, reach, static_cast<std::int64_t>(minLength),
                           static_cast<std::int64_t>(maxLength), static_cast<std::int64_t>(length),
                           static_cast<std::int64_t>(length));
    return static_cast<std::size_t>(length);
}

}  // namespace

std::size_t word(std::string_view name, std::size_t minLength, std::size_t maxLength, const ByteSet& allowed,
                 char* into, Reach reach, Where where) {
    return readRun(name, minLength, maxLength, allowed, into, reach, where, false);
}

std::size_t line(std::string_view name, std::size_t minLength, std::size_t maxLength, const ByteSet& allowed,
                 char* into, Reach reach, Where where) {
    std::size_t length = readRun(name, minLength, maxLength, allowed, into, reach, where, true);
    lineEnd();
    return length;
}

void literal(std::string_view text) {
    std::uint64_t at = consumed(file);
    for (std::size_t i = 0; i < text.size(); ++i) {
        View v = look(file);
        if (v.count == 0 || v.bytes[0] != static_cast<unsigned char>(text[i])) {
            Message m{};
            m.addQuoted(text);
            m.add(" expected, ");
            if (i == 0)
                m.addByte(lookAhead());
            else
                m.addQuoted(text.substr(0, i)), m.add(" then "), m.addByte(lookAhead());
            m.add(" found");
            detail::rejectAt(at, m.text());
        }
        consume(file, 1);
        if (text[i] == '\n') position = {position.line + 1, consumed(file)}, at = consumed(file);
    }
}

void space() {
    View v = look(file);
    if (v.count == 0 || v.bytes[0] != ' ') expected({}, "a blank");
    consume(file, 1);
}

void lineEnd() {
    View v = look(file);
    if (v.count == 0 || v.bytes[0] != '\n') expected({}, "a line end");
    consume(file, 1);
    position = {position.line + 1, consumed(file)};
}

void require(bool holds, std::string_view message) {
    if (!holds) reject(message);
}

void reject(std::string_view message) {
    lookAhead();  // the line shown is the one the reader stands on, buffered
    detail::rejectAt(consumed(file), message);
}

bool parseInteger(std::string_view text, std::int64_t& value) {
    return parseWhole(text, true, true, value) == IntegerForm::value;
}

}  // namespace checker::validate
