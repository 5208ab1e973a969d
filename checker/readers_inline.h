// The inline parts of the readers (checker/readers.h), for the compiler alone: a checker
// needs only the contract there.
#pragma once

#include <cstdint>
#include <cstring>

#include "checker/stream.h"
#include "checker/text.h"
#include "checker/vector.h"

namespace checker {

namespace detail {
// The readers' fast paths read a token or a line straight from the buffer when it lies
// whole there, and then leave the stream exactly as the byte-by-byte readers would. They
// start from the look-ahead, which must be the byte before `next`, as `takeByte` left it
// (not one set by `markEnd`), and they need the byte that ends the token or line to stand
// in the buffer within 256 bytes of the look-ahead; otherwise they take nothing and the
// byte-by-byte readers go on, which refill, meet the end of the file and read faults as
// always. Within the buffer no read can fail and the end test has nothing to find but
// a 26, which they stop at as `takeByte` would. The common cases of `readLongInt` and
// `readLine` stand here, inline, so that a caller's loop makes no call for them; the rest
// is out of line.

// The value of the `n` decimal digits at `p`, 1 to 8 of them, added up eight bytes at once
// on a little-endian processor: the digits are moved to the top of the word, below them
// stand zeros, and pairs, fours and eights are joined by multiplications. Eight bytes at
// `p` are readable; bytes after the digits may borrow, but only from bytes that the shift
// drops.
inline std::uint64_t digitValue(const unsigned char* p, unsigned n) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    word = (word - 0x3030303030303030u) << (8 * (8 - n));
    word = word * 10 + (word >> 8);
    return ((word & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
            ((word >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >> 32;
}

// `bits` negated modulo 2^32 when `negative`, as two's complement. Without a branch: the
// signs of a file's integers follow no pattern a processor could predict.
[[gnu::always_inline]] inline std::int32_t withSign(std::uint32_t bits, bool negative) {
    std::uint32_t mask = 0u - static_cast<std::uint32_t>(negative);
    return static_cast<std::int32_t>((bits ^ mask) - mask);
}

#ifdef CHECKER_VECTOR_STEPS
// The magnitude of the `n` bytes, 1 to 10 of them, that end just before `end`, when all
// are decimal digits; the 16 bytes before `end` are readable. The bytes before the `n`
// are masked to zero and the sixteen places are joined in pairs, fours and eights by
// multiply-adds, so that every length takes the same steps. False, with `magnitude` not
// set, when a byte is no digit.
[[gnu::always_inline]] inline bool digitsEndingAt(const unsigned char* end, unsigned n, std::uint64_t& magnitude) {
    // From keep + n on: 16 - n zeros, then n bytes of all ones.
    alignas(32) static constexpr unsigned char keep[32] = {0,    0,    0,    0,    0,    0,    0,    0,
                                                           0,    0,    0,    0,    0,    0,    0,    0,
                                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
    __m128i digits = _mm_and_si128(_mm_sub_epi8(bytes, _mm_set1_epi8('0')),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep + n)));
    // Each place holds 0 to 9 exactly when its byte is a digit or was masked.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits)) != 0xFFFF) return false;
    const __m128i zero = _mm_setzero_si128();
    // Each multiply-add takes two 16-bit places, the first times the factor in the low half.
    __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), _mm_set1_epi32(0x0001000A)),
                                    _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), _mm_set1_epi32(0x0001000A)));
    __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));  // 0 to 9,999 each
    __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x00012710));
    auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(eights));
    magnitude = (both & 0xFFFFFFFFu) * 100000000u + (both >> 32);
    return true;
}

// The common case at once, from the 16 bytes at the look-ahead `p` (32 bytes there and
// 15 before it are readable): at most one blank, a sign, 1 to 10 decimal digits within
// the range, and the byte that ends the token, all among the 16. Its bounds come from the
// mask of the bytes up to 32 in one load, so the next token's place is known a few
// instructions after this one's; its digits are checked and added up aside, from a load
// that ends at the token. The token is then taken and true returned; false, with nothing
// taken, for anything else, which the general path reads.
[[gnu::always_inline]] inline bool readShortInteger(CheckedStream& stream, const unsigned char* p, std::int32_t& value) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Bytes up to 32: the blanks and 26 among them, and the other control bytes, which the
    // checks below send to the general path.
    auto low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(' ')), bytes)));

    // The token starts after one low byte at most, and `stop` is the first low byte after
    // its start: 16 when none is among the 16, or 1 when two low bytes lead; either leaves
    // no room for 1 to 10 digits, and the length test below sends both away.
    unsigned first = low & 1u;
    auto stop = static_cast<unsigned>(__builtin_ctz((low & ~1u) | 0x10000u));
    // A minus sign is read here; a plus sign, rare in any output, is left to the general path.
    bool negative = p[first] == '-';
    unsigned start = first + negative;
    unsigned n = stop - start;
    if (n - 1 >= 10) return false;
    // Now p[stop] and, when it leads, p[0] are at most 32: each bit test is one shift of a
    // constant word. What ends the token is a blank or a 26; what stands before it is a
    // blank, and a token that starts at p[0] is tested as if a blank stood there.
    const unsigned lead = first ? p[0] : ' ';
    bool framed = (TokenEndWord >> p[stop]) & (BlankWord >> lead) & 1u;
    // The token is a sign and digits exactly when the n bytes before `stop` are digits.
    std::uint64_t magnitude;
    if (!framed || !digitsEndingAt(p + stop, n, magnitude) || magnitude > 2147483647u + negative) return false;
    takeUpTo(stream, p, stop);
    value = withSign(static_cast<std::uint32_t>(magnitude), negative);
    return true;
}
#endif

// Everything but the common case of `readShortInteger`, out of line so that the common
// case saves no registers.
[[gnu::noinline]] std::int32_t readLongIntInFull(CheckedStream& stream);
}  // namespace detail

inline std::int32_t readLongInt(CheckedStream& stream) {
#ifdef CHECKER_VECTOR_STEPS
    // The look-ahead taken from the buffer with 32 bytes readable from it, as `quickEnd`
    // ensures, and 15 before it, for the digits' value.
    const StreamFile& f = stream.file;
    std::int32_t value;
    if (f.next >= 16 && f.next < f.quickEnd && detail::readShortInteger(stream, f.buffer + (f.next - 1), value))
        return value;
#endif
    return detail::readLongIntInFull(stream);
}

namespace detail {
// The common case of `readLine`, inline for the same reason as `readShortInteger`, and the
// rest out of line (readers.cpp): a line of at most 31 bytes that starts at the look-ahead
// and whose line end, and the byte after it, lie in the buffer.

#ifdef CHECKER_VECTOR_STEPS
// The line from the look-ahead when its end, an LF, a CR or a 26, is among the 32 bytes
// there, no other byte below 27 comes before it, and two more bytes stand in the buffer
// after the 32, so that a CR LF's second byte and the byte after the line end can be read
// without a test. The line end is found in the line map, and the 32 bytes are stored into
// `line` whole (those past the line are not part of it); the line end is stepped over as
// `skipLine` would, and true is returned; false, with nothing taken, for anything else,
// which `readLineInFull` reads, mapping further bytes as it goes.
[[gnu::always_inline]] inline bool readShortLine(CheckedStream& stream, Text& line) {
    // The look-ahead taken from the buffer, at next - 1, 33 bytes after it, and the map over
    // the 32 from it on, as `lineQuickEnd` ensures. In indices: the next line's place waits
    // only on this one's, through a load of the map, a shift and a bit scan.
    StreamFile& f = stream.file;
    const std::size_t next = f.next;
    if (next >= f.lineQuickEnd) return false;
    const std::size_t at = next - 1;
    std::uint64_t word;
    __builtin_memcpy(&word, f.lineMap + at / 8, sizeof word);
    const auto found = static_cast<std::uint32_t>(word >> (at % 8));
    if (found == 0) return false;
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.buffer + at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.buffer + at + 16));
    const std::size_t length = static_cast<unsigned>(__builtin_ctz(found));
    // The index of the next look-ahead: past an LF or a lone CR, past both bytes of a
    // CR LF; a 26 is not taken but stays the look-ahead, as `takeByte` leaves it. An LF,
    // the usual end, is taken on a branch that the processor predicts, so that the next
    // line's place waits on the count alone.
    std::size_t after = next + length;
    unsigned char lineEnd = f.buffer[after - 1];
    if (__builtin_expect(lineEnd != '\n', 0)) {
        if (lineEnd == EndMarker) --after;
        else if (lineEnd != '\r') return false;
        else if (f.buffer[after] == '\n') ++after;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line.bytes), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line.bytes + 16), high);
    line.length = static_cast<std::uint8_t>(length);
    takeUpTo(stream, f.buffer + after);
    return true;
}
#endif

// Everything but the common case of `readShortLine`: the line read straight from the
// buffer when it lies whole there, else byte by byte; out of line so that the common case
// saves no registers.
[[gnu::noinline]] void readLineInFull(CheckedStream& stream, Text& line);
}  // namespace detail

inline Text readLine(CheckedStream& stream) {
    Text line;
#ifdef CHECKER_VECTOR_STEPS
    if (detail::readShortLine(stream, line)) return line;
#endif
    detail::readLineInFull(stream, line);
    return line;
}

}  // namespace checker
