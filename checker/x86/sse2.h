// The SSE2 pieces, which every x86-64 processor has, of the named steps (steps.h) and of
// the kernels of this folder: each a pure function of the bytes it is given. Included only
// where the build turns the vector steps on (checker/detail/steps.h).
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "checker/bytes.h"

namespace checker::x86 {

[[gnu::always_inline]] inline __m128i load16(const void* from) {
    return _mm_loadu_si128(static_cast<const __m128i*>(from));
}

[[gnu::always_inline]] inline void store16(void* to, __m128i bytes) { _mm_storeu_si128(static_cast<__m128i*>(to), bytes); }

// The 32 bytes at `from`, stored at `to`.
[[gnu::always_inline]] inline void copy32(void* to, const void* from) {
    store16(to, load16(from));
    store16(static_cast<char*>(to) + 16, load16(static_cast<const char*>(from) + 16));
}

// Bit k for each byte k of the 16 that is at most `top`.
[[gnu::always_inline]] inline unsigned atMost(__m128i bytes, unsigned char top) {
    const __m128i bound = _mm_set1_epi8(static_cast<char>(top));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, bound), bytes)));
}

// Bit k for each of the 32 bytes at `from` that is at most `top`.
[[gnu::always_inline]] inline std::uint32_t atMost32(const unsigned char* from, unsigned char top) {
    return atMost(load16(from), top) | std::uint32_t{atMost(load16(from + 16), top)} << 16;
}

// Bit k for each byte k of the 16 that is the comparators' whitespace: 9 to 13, or 32.
[[gnu::always_inline]] inline unsigned whitespaceMask(__m128i bytes) {
    static_assert(ComparatorWhitespace == (charRange('\t', '\r') | CharSet{' '}));
    __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
    __m128i white = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8('\r' - '\t')), offset),
                                 _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')));
    return static_cast<unsigned>(_mm_movemask_epi8(white));
}

// Bit k for each byte k of the 16 that is a line end, CR or LF.
[[gnu::always_inline]] inline unsigned lineEndMask(__m128i bytes) {
    static_assert(LineEnds == CharSet{'\n', '\r'});
    __m128i found = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
    return static_cast<unsigned>(_mm_movemask_epi8(found));
}

// Stores the 32 bytes at from + n into the text at to + n, whose room is `room` bytes (at
// least 16): the second 16, where they would pass it, moved back to end at its last byte,
// which the first 16 overlap. Bit k for each of the 32 that is a line end.
[[gnu::always_inline]] inline std::uint32_t copyLineBlock(const unsigned char* from, std::size_t n, char* to,
                                                          std::size_t room) {
    __m128i low = load16(from + n), high = load16(from + n + 16);
    store16(to + n, low);
    if (n + 32 <= room)
        store16(to + n + 16, high);
    else
        store16(to + room - 16, load16(from + room - 16));
    return lineEndMask(low) | std::uint32_t{lineEndMask(high)} << 16;
}

// Bit k for each byte k of the 16 at `from` that is a decimal digit.
[[gnu::always_inline]] inline unsigned digitMask(const unsigned char* from) {
    static_assert(Digits == charRange('0', '9'));
    __m128i offsets = _mm_sub_epi8(load16(from), _mm_set1_epi8('0'));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offsets, _mm_set1_epi8(9)), offsets)));
}

// Bit k for each of the 32 bytes where `a` and `b` are equal.
[[gnu::always_inline]] inline std::uint32_t equalMask32(const void* a, const void* b) {
    auto equal = [&](unsigned at) {
        __m128i x = load16(static_cast<const char*>(a) + at), y = load16(static_cast<const char*>(b) + at);
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
    };
    return equal(0) | equal(16) << 16;
}

// A letter's lower case is the byte with bit 5 set; only letters get it.
[[gnu::always_inline]] inline __m128i foldLetters(__m128i v) {
    __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
    __m128i offset = _mm_sub_epi8(lower, _mm_set1_epi8('a'));
    __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(25)), offset);
    return _mm_or_si128(v, _mm_and_si128(letter, _mm_set1_epi8(0x20)));
}

// Bit k for each of the 16 bytes where `a` and `b` differ, letters A-Z and a-z folded to
// one case unless `exact`.
[[gnu::always_inline]] inline unsigned differences(const unsigned char* a, const unsigned char* b, bool exact) {
    __m128i x = load16(a);
    __m128i y = load16(b);
    auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
    if (same == 0xFFFFu || exact) return ~same & 0xFFFFu;
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(foldLetters(x), foldLetters(y)))) & 0xFFFFu;
}

// The 16 places of `digits`, each 0 to 9, joined as one decimal number, the first place
// the most significant: pairs, fours and eights by multiply-adds, so that every length
// takes the same steps.
[[gnu::always_inline]] inline std::uint64_t decimalOf(__m128i digits) {
    const __m128i zero = _mm_setzero_si128();
    // Each multiply-add takes two 16-bit places, the first times the factor in the low half.
    __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), _mm_set1_epi32(0x0001000A)),
                                    _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), _mm_set1_epi32(0x0001000A)));
    __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));  // 0 to 9,999 each
    __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x00012710));
    auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(eights));
    return (both & 0xFFFFFFFFu) * 100000000u + (both >> 32);
}

// 16 zeros, 16 bytes 0xFF, 16 zeros: the 16 bytes from `halves + k` are a mask of the
// places at or after 16 - k, or, from `halves + 16 + k`, of those before 16 - k.
alignas(16) inline constexpr unsigned char halves[48] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};

[[gnu::always_inline]] inline __m128i halvesFrom(unsigned k) { return load16(halves + k); }

// The magnitude of the `n` bytes, 1 to 16 of them, that end just before `end`, when all
// are decimal digits; the 16 bytes before `end` are readable. The bytes before the `n`
// are masked to zero. False, with `magnitude` not set, when a byte is no digit.
[[gnu::always_inline]] inline bool digitsEndingAt(const unsigned char* end, unsigned n, std::uint64_t& magnitude) {
    __m128i digits = _mm_and_si128(_mm_sub_epi8(load16(end - 16), _mm_set1_epi8('0')), halvesFrom(n));
    // Each place holds 0 to 9 exactly when its byte is a digit or was masked.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits)) != 0xFFFF) return false;
    magnitude = decimalOf(digits);
    return true;
}

// The digits of a token of `body` bytes, 1 to 16, that ends just before `end` (the 16
// bytes before `end` readable), with at most one point among them: the number they make
// with the point taken out, and the point's place among the 16 (-1 with none). False when
// a byte is no digit and no point, when two points stand, or when no digit does. The
// point is taken out by moving every byte before it one place on, onto it; the bytes
// before the token and the point itself count as zeros, which lead the digits.
[[gnu::always_inline]] inline bool pointedDigitsEndingAt(const unsigned char* end, unsigned body, std::uint64_t& number,
                                                         int& point) {
    const unsigned char* window = end - 16;
    __m128i values = _mm_sub_epi8(load16(window), _mm_set1_epi8('0'));
    __m128i digit = _mm_and_si128(_mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values), halvesFrom(body));
    auto digits = static_cast<unsigned>(_mm_movemask_epi8(digit));
    unsigned others = (0xFFFF0000u >> body & 0xFFFFu) & ~digits;  // in the body, no digit
    point = -1;
    if (others != 0) {
        point = __builtin_ctz(others);
        if ((others & (others - 1)) != 0 || window[point] != '.') return false;
    }
    if (digits == 0) return false;
    values = _mm_and_si128(values, digit);
    __m128i before = halvesFrom(static_cast<unsigned>(31 - point));
    values = _mm_or_si128(_mm_and_si128(before, _mm_slli_si128(values, 1)), _mm_andnot_si128(before, values));
    number = decimalOf(values);
    return true;
}

}  // namespace checker::x86
