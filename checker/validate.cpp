/*
 * Reads the file being validated strictly by its format and ends the run at the first thing that
 * breaks it. Integers go through `readOne`, which takes the common token straight from the buffer
 * and leaves the rest to `integerSlowly`, where `gather` fills the shared token and `parseWhole`
 * judges it; words and lines share `readRun`. The readers advance the one stream `file`, so the
 * order of the routine's calls is the format itself. Code that consumes an LF must also move
 * `position` to the next line, as `integers`, `literal` and `lineEnd` do. Accepted values are
 * noted when `reportPath` is set.
 */
#include "checker/validate.h"

#include <algorithm>
#include <cstring>

#include "checker/detail/validate.h"

namespace checker::validate {

constinit CheckedStream file{};
constinit CheckedStream input{};

// The readers.

// What the readers of every kind share (checker/detail/validate.h).
namespace detail {

using checker::detail::consume;
using checker::detail::consumed;
using checker::detail::look;
using checker::detail::View;

// One token serves the whole run and each `gather` overwrites it, so its text must be used before
// the next call.
constinit Token token{};

// Consumes nothing. A byte is 0 to 255, so -1 is free to mean the end of the stream.
int lookAhead() {
    View v = look(file);
    return v.count == 0 ? -1 : v.bytes[0];
}

// Ends the run: `what` expected at the look-ahead, whatever stands there.
void expected(std::string_view name, std::string_view what) {
    Message m{};
    // `space` and `lineEnd` have no value to name and pass an empty name, which drops the prefix.
    if (!name.empty()) m.add(name), m.add(": ");
    m.add(what);
    m.add(" expected, ");
    m.addByte(lookAhead());
    m.add(" found");
    detail::rejectAt(consumed(file), m.text());
}

// Takes the token from the look-ahead on: the bytes `inToken` holds.
void gather() {
    token.length = 0;
    // Speaks only for the bytes past TokenRoom, which are not stored: it stays true for a token
    // that fits, even one with letters in it.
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
            // Counts the bytes that were not stored too, so a length above TokenRoom tells the
            // caller that the kept text is cut.
            ++token.length;
        }
        consume(file, n);
        // A token that fills the whole view may go on in the next block, so only a byte outside it
        // or an empty view, the end of the stream, stops the loop.
        if (n < v.count || v.count == 0) return;
    }
}

// Bounds in the wrong order are the validator's mistake, not the file's, so this ends in `fault`
// (exit 1) and not in a rejection.
void checkOrder(std::string_view name, bool inOrder) {
    if (inOrder) return;
    Message m{};
    m.add("the bounds of ");
    m.add(name);
    m.add(" are in the wrong order");
    fault(m.text());
}

}  // namespace detail

namespace {

// The readers' shared parts (checker/detail/validate.h), and the stream's own.
using namespace detail;
using checker::detail::consumed;
using checker::detail::consume;
using checker::detail::look;
using checker::detail::View;






// The verdict on an integer's text.
enum class IntegerForm { value, malformed, tooHigh, tooLow };

// Reads `text` (with `allDigitsAfter` telling of its bytes beyond) as `-?(0|[1-9][0-9]*)`.
IntegerForm parseWhole(std::string_view text, bool complete, bool digitsAfter, std::int64_t& value) {
    // `digitsAfter` matters only when `complete` is false, and `value` is written only when the
    // result is `IntegerForm::value`.
    std::size_t i = 0;
    bool negative = i < text.size() && text[0] == '-';
    i += negative;
    if (i == text.size() || !isDigit(static_cast<unsigned char>(text[i]))) return IntegerForm::malformed;
    // A zero may only stand alone: `07` fails by its second digit, and a cut token starting with 0
    // fails because more bytes are known to follow.
    if (text[i] == '0' && (text.size() > i + 1 || !complete)) return IntegerForm::malformed;
    for (std::size_t j = i; j < text.size(); ++j)
        if (!isDigit(static_cast<unsigned char>(text[j]))) return IntegerForm::malformed;
    // The kept part is all digits here, but a byte that is none further on makes the token
    // malformed rather than too large.
    if (!complete && !digitsAfter) return IntegerForm::malformed;
    if (negative && text[i] == '0') return IntegerForm::malformed;  // -0
    IntegerForm outside = negative ? IntegerForm::tooLow : IntegerForm::tooHigh;
    std::size_t digitCount = text.size() - i;
    // Nineteen digits are at most 9999999999999999999, below 2^64, so the sum below cannot wrap;
    // with no leading zeros, twenty or more are always outside 64 signed bits.
    if (!complete || digitCount > 19) return outside;
    std::uint64_t magnitude = 0;
    for (std::size_t j = i; j < text.size(); ++j) magnitude = magnitude * 10 + static_cast<unsigned>(text[j] - '0');
    // The negative side reaches one further: 9223372036854775808 is allowed after a minus sign,
    // 9223372036854775807 without one.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (magnitude > limit) return outside;
    // Negated while unsigned, because 2^63 has no positive signed form: 0 - 2^63 wraps to 2^63,
    // which converts to the least 64-bit value.
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return IntegerForm::value;
}

// `more` tells that `text` is already cut. `at` is the token's start, passed in because the token
// is consumed by now. The bound shown is the caller's, even for a value that does not fit in 64
// bits.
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
    // Taken before `gather` moves the stream, so that faults point at the token's first byte.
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
    // A value outside 64 bits is outside whatever bounds the caller gave, since those are 64-bit
    // too; no comparison is needed.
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
    // A sign, 18 digits and the byte after them make 20 bytes, so with more than 20 buffered
    // nothing below reads past the view. Tokens near the end of a block or of the file go the slow
    // way.
    if (v.count > 20) {
        bool negative = *p == '-';
        const unsigned char* q = p + negative;
        unsigned d = static_cast<unsigned>(*q) - '0';
        // Anything but a digit wraps to a large unsigned number and fails `d <= 9`. `-0` is left
        // out here so that the slow way rejects it.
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
            // A digit still standing here, the 19th of a long number or the 7 of `07`, means the
            // token goes on, and the slow way decides.
            if (digitsEnd < end && !inToken(*digitsEnd)) {
                std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
                // Nothing has been consumed yet, so for a value out of bounds `integerSlowly`
                // starts again at the token's first byte and words the fault.
                if (value >= low && value <= high) {
                    consume(file, static_cast<std::size_t>(digitsEnd - p));
                    return value;
                }
            }
        }
    }
    return integerSlowly(name, low, high);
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
    // Started at the opposite bounds, so the first value sets both or already equals the one it
    // leaves: with bounds 1 to 5 and a first value 5, `least` stays 5 and `greatest` becomes 5.
    std::int64_t least = high, greatest = low;
    for (std::int64_t k = 0; k < count; ++k) {
        if (k > 0) {
            View v = look(file);
            if (v.count == 0 || v.bytes[0] != static_cast<unsigned char>(separator))
                expected(name, separator == ' ' ? "a blank" : "a line end");
            consume(file, 1);
            // Set after the LF is consumed, so the offset stored is that of the new line's first
            // byte.
            if (separator == '\n') position = {position.line + 1, consumed(file)};
        }
        std::int64_t value = readOne(name, low, high);
        if (value < least) least = value;
        if (value > greatest) greatest = value;
        if (into) into[k] = value;
    }
    // The whole run is noted once, by its extremes. With no integers these still hold the swapped
    // starting bounds, so nothing is noted.
    if (detail::reportPath && count > 0)
        detail::noteValues(where, name, detail::Kind::integer, reach, low, high, least, greatest);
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
        // The test on `length` keeps `room - length` from wrapping once the room is used up.
        // Counting goes on without copying, so that a message can give the true length.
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
    // The ending bytes are taken out even when the caller allows them: a word read with
    // `printable` still stops at a blank.
    const CharSet run = allowed.bytes & ~ends;
    std::uint64_t at = consumed(file);
    std::uint64_t length = takeRun(run, into, maxLength);
    int next = lookAhead();
    // The end of the file passes here for words and lines alike; for a line, the `lineEnd` that
    // follows then rejects it. A wrong byte is reported before a wrong length.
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
    // An LF is required even on the last line, and reading it here moves `position` to the next
    // one.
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
        // `at` moves along with `position`, so that a fault in a later line of the text is placed
        // in that line and not at the start of the text.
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

// The text is whole, so the digits-after flag has no effect. `value` is left as it was when the
// result is false.
bool parseInteger(std::string_view text, std::int64_t& value) {
    return parseWhole(text, true, true, value) == IntegerForm::value;
}

}  // namespace checker::validate
