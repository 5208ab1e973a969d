// Sets of bytes and the byte classes of the library. Every class is defined once, in the
// table of the 256 bytes below; the sets, the bit words of the hot byte tests and the
// vector kernels' masks are all derived from it, and tied to it where they are spelled
// out for speed.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace checker {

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
    for (unsigned i = 0; i < sizeof common.bits; ++i)
        common.bits[i] = static_cast<unsigned char>(a.bits[i] & b.bits[i]);
    return common;
}

// The same bytes in `a` and in `b`.
constexpr bool operator==(const CharSet& a, const CharSet& b) {
    for (unsigned i = 0; i < sizeof a.bits; ++i)
        if (a.bits[i] != b.bits[i]) return false;
    return true;
}

// The byte classes, one bit each in the table's entries.
enum ByteClass : std::uint8_t {
    blankClass = 1,       // the blanks between a checker's tokens: tab, LF, CR, blank
    lineEndClass = 2,     // what ends a checker's line: LF and CR
    whitespaceClass = 4,  // the judging systems' comparators' whitespace: tab, LF, VT, FF, CR, blank
    digitClass = 8,       // 0 to 9
    letterClass = 16,     // the ASCII letters, A to Z and a to z, the only bytes with a case
};

// The classes of each of the 256 bytes. Bytes from 128 up and every byte not named here
// belong to no class.
constexpr std::uint8_t classesOf(unsigned char b) {
    switch (b) {
    case '\t': return blankClass | whitespaceClass;
    case '\n': return blankClass | lineEndClass | whitespaceClass;
    case '\v': return whitespaceClass;
    case '\f': return whitespaceClass;
    case '\r': return blankClass | lineEndClass | whitespaceClass;
    case ' ': return blankClass | whitespaceClass;
    default:
        if (b >= '0' && b <= '9') return digitClass;
        return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ? letterClass : 0;
    }
}

struct ByteTable {
    std::uint8_t classes[256];
};
inline constexpr ByteTable ByteClasses = [] {
    ByteTable table{};
    for (unsigned b = 0; b < 256; ++b) table.classes[b] = classesOf(static_cast<unsigned char>(b));
    return table;
}();

// The bytes of a class, as a set.
constexpr CharSet setOf(ByteClass byteClass) {
    CharSet set;
    for (unsigned b = 0; b < 256; ++b)
        if (ByteClasses.classes[b] & byteClass) set.add(static_cast<unsigned char>(b));
    return set;
}

inline constexpr CharSet EmptySet{};
inline constexpr CharSet Blanks = setOf(blankClass);      // tab, line feed, carriage return, blank
inline constexpr CharSet LineEnds = setOf(lineEndClass);  // line feed, carriage return
// The six whitespace bytes of the judging systems' own comparators, which the ready
// comparisons follow: a token there is a run of any other bytes.
inline constexpr CharSet ComparatorWhitespace = setOf(whitespaceClass);
// The comparators' whitespace inside a line, where an LF ends the line.
inline constexpr CharSet ComparatorLineSpace = ComparatorWhitespace & ~CharSet{'\n'};
inline constexpr CharSet Digits = setOf(digitClass);
inline constexpr CharSet Letters = setOf(letterClass);

// The members of `set` as the bits of a word, bit b for byte b; 0 when any member lies
// above `bound`, which is below 64. Where a class is tested one byte at a time on a hot
// path, its word tests membership with one shift of a constant, where a lookup in the
// set's rows would cost a load.
constexpr std::uint64_t wordOf(const CharSet& set, unsigned char bound) {
    std::uint64_t word = 0;
    for (unsigned b = 0; b < 256; ++b)
        if (set.contains(static_cast<unsigned char>(b))) {
            if (b > bound) return 0;
            word |= std::uint64_t{1} << b;
        }
    return word;
}

inline constexpr std::uint64_t BlankWord = wordOf(Blanks, ' ');
inline constexpr std::uint64_t WhitespaceWord = wordOf(ComparatorWhitespace, ' ');
static_assert(BlankWord != 0 && WhitespaceWord != 0, "each class lies at or below a blank");

// Membership of the hot classes, by their words.
constexpr bool isBlank(unsigned char b) { return b <= ' ' && ((BlankWord >> b) & 1) != 0; }
constexpr bool isWhitespace(unsigned char b) { return b <= ' ' && ((WhitespaceWord >> b) & 1) != 0; }
constexpr bool isLineEnd(unsigned char b) { return b == '\n' || b == '\r'; }
// Digits and letters by arithmetic, one compare each: the range 0 to 9, and the 26 lower
// case letters, which a letter of either case becomes with bit 5 set.
constexpr bool isDigit(unsigned char b) { return static_cast<unsigned char>(b - '0') <= 9; }
constexpr bool isLetter(unsigned char b) { return static_cast<unsigned>((b | 0x20u) - 'a') < 26u; }
// A letter in its lower case; any other byte as it is.
constexpr unsigned char foldCase(unsigned char b) { return isLetter(b) ? static_cast<unsigned char>(b | 0x20u) : b; }
// The value of a hexadecimal digit, 0 to 9, A to F or a to f; -1 for any other byte.
constexpr int hexValue(unsigned char b) {
    if (isDigit(b)) return b - '0';
    const unsigned lower = b | 0x20u;
    return lower - 'a' < 6u ? static_cast<int>(lower - 'a' + 10) : -1;
}

// The comparators' whitespace is the bytes 9 to 13 and the blank, which the vector kernels
// test as a range and one byte.
static_assert(ComparatorWhitespace == (charRange('\t', '\r') | CharSet{' '}));
static_assert(LineEnds == CharSet{'\n', '\r'});
static_assert(Digits == charRange('0', '9'));
static_assert(Letters == (charRange('A', 'Z') | charRange('a', 'z')));
// The tests by arithmetic take the table's classes.
constexpr bool testsMatchTheTable() {
    for (unsigned b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        if (isDigit(c) != Digits.contains(c) || isLetter(c) != Letters.contains(c)) return false;
    }
    return true;
}
static_assert(testsMatchTheTable());

}  // namespace checker
