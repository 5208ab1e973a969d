// The comparisons' kernels for processors with AVX2 (which all have the population count
// instruction too): one long token alike in both files, 64 bytes at a time, and the counts
// over a stretch alike, 32 at a time.
#include <immintrin.h>

#include "checker/x86/kernels.h"
#include "checker/x86/sse2.h"
#include "checker/detail/compare.h"
#include "checker/x86/decimals.h"

#define CHECKER_AVX2 __attribute__((target("avx2,popcnt")))

namespace checker::x86 {
namespace {

CHECKER_AVX2 inline __m256i loadWide(const unsigned char* from) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

// A letter's lower case is the byte with bit 5 set; only letters get it.
CHECKER_AVX2 inline __m256i foldLetters(__m256i v) {
    __m256i lower = _mm256_or_si256(v, _mm256_set1_epi8(0x20));
    __m256i offset = _mm256_sub_epi8(lower, _mm256_set1_epi8('a'));
    __m256i letter = _mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8(25)), offset);
    return _mm256_or_si256(v, _mm256_and_si256(letter, _mm256_set1_epi8(0x20)));
}

// All ones in each byte that stops a token alike in both: whitespace in `x`, or a byte of
// `x` other than the one of `y`. Whitespace is 9 to 13 and 32 (checker/bytes.h).
CHECKER_AVX2 inline __m256i stops(__m256i x, __m256i y, bool exact) {
    static_assert(ComparatorWhitespace == (charRange('\t', '\r') | CharSet{' '}));
    __m256i same = _mm256_cmpeq_epi8(x, y);
    if (!exact) same = _mm256_or_si256(same, _mm256_cmpeq_epi8(foldLetters(x), foldLetters(y)));
    __m256i offset = _mm256_sub_epi8(x, _mm256_set1_epi8('\t'));
    __m256i white = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8('\r' - '\t')), offset),
                                    _mm256_cmpeq_epi8(x, _mm256_set1_epi8(' ')));
    return _mm256_or_si256(_mm256_andnot_si256(same, _mm256_set1_epi8(-1)), white);
}

// Bit k for each of the 32 bytes that is whitespace: 9 to 13, or 32.
CHECKER_AVX2 inline std::uint32_t whitespaceBits(__m256i x) {
    __m256i offset = _mm256_sub_epi8(x, _mm256_set1_epi8('\t'));
    __m256i white = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8('\r' - '\t')), offset),
                                    _mm256_cmpeq_epi8(x, _mm256_set1_epi8(' ')));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(white));
}

CHECKER_AVX2 inline std::uint32_t lineFeedBits(__m256i x) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, _mm256_set1_epi8('\n'))));
}

// Where the stretch's counts end: one past the last LF (`lines`), or the last token's end,
// a whitespace byte after one that is none; 0 when there is none. Found from the end, 32
// bytes at a time, where it nearly always stands within the last few.
CHECKER_AVX2 std::size_t lastBound(const unsigned char* from, std::size_t count, bool lines) {
    std::size_t k = count;
    for (; k >= 33; k -= 32) {
        // The 33 bytes before k, as the 32 at k - 32 and the byte before each of them.
        const __m256i bytes = loadWide(from + k - 32);
        if (lines) {
            std::uint32_t lf = lineFeedBits(bytes);
            if (lf != 0) return k - 32 + (31u - static_cast<unsigned>(__builtin_clz(lf))) + 1;
            continue;
        }
        std::uint32_t white = whitespaceBits(bytes), before = whitespaceBits(loadWide(from + k - 33));
        std::uint32_t bounds = white & ~before;
        if (bounds != 0) return k - 32 + (31u - static_cast<unsigned>(__builtin_clz(bounds)));
    }
    // The first bytes, the byte before them taken for whitespace.
    for (; k > 0; --k) {
        std::size_t at = k - 1;
        if (lines ? from[at] == '\n' : isWhitespace(from[at]) && at > 0 && !isWhitespace(from[at - 1]))
            return lines ? k : at;
    }
    return 0;
}

}  // namespace

CHECKER_AVX2 detail::Stretch countStretchAvx2(const unsigned char* from, std::size_t count, bool lines) {
    detail::Stretch stretch{};
    stretch.last = lastBound(from, count, lines);
    std::uint32_t before = 1;  // whether the byte before the block is whitespace
    std::size_t n = 0;
    for (; n + 32 <= stretch.last; n += 32) {
        const __m256i bytes = loadWide(from + n);
        stretch.lineEnds += static_cast<unsigned>(__builtin_popcount(lineFeedBits(bytes)));
        if (lines) continue;
        std::uint32_t white = whitespaceBits(bytes);
        stretch.starts += static_cast<unsigned>(__builtin_popcount(~white & (white << 1 | before)));
        before = white >> 31;
    }
    for (; n < stretch.last; ++n) {
        bool white = isWhitespace(from[n]);
        stretch.lineEnds += from[n] == '\n';
        stretch.starts += !lines && !white && before;
        before = white;
    }
    return stretch;
}

// 32 bytes at a time; whitespace of another kind is looked for only in a block whose bytes
// are not all the same, and letter case only in one where that is not enough.
CHECKER_AVX2 std::size_t alikeLengthAvx2(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                                         detail::Spaces spaces) {
    std::size_t n = 0;
    for (; n + 32 <= count; n += 32) {
        __m256i x = loadWide(a + n), y = loadWide(b + n);
        auto alike = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, y)));
        if (alike == 0xFFFFFFFFu) continue;
        if (spaces != detail::Spaces::same) {
            std::uint32_t both = whitespaceBits(x) & whitespaceBits(y);
            if (spaces == detail::Spaces::insideLine) both &= ~(lineFeedBits(x) | lineFeedBits(y));
            alike |= both;
        }
        if (!exact && alike != 0xFFFFFFFFu)
            alike |= static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(foldLetters(x), foldLetters(y))));
        if (alike != 0xFFFFFFFFu) return n + static_cast<unsigned>(__builtin_ctz(~alike));
    }
    return n + alikeLengthSse2(a + n, b + n, count - n, exact, spaces);
}

// The common 64 bytes, equal and none of them at most a blank (which every whitespace byte
// is), are passed with two comparisons of each half; only a block that holds anything else
// is looked at closely, with letters folded and whitespace told from other low bytes.
CHECKER_AVX2 std::size_t sameTokenLengthAvx2(const unsigned char* a, const unsigned char* b, std::size_t count,
                                             bool exact) {
    const __m256i blank = _mm256_set1_epi8(' ');
    std::size_t n = 0;
    for (; n + 64 <= count; n += 64) {
        __m256i x0 = loadWide(a + n), y0 = loadWide(b + n), x1 = loadWide(a + n + 32), y1 = loadWide(b + n + 32);
        __m256i plain0 = _mm256_andnot_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(x0, blank), x0), _mm256_cmpeq_epi8(x0, y0));
        __m256i plain1 = _mm256_andnot_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(x1, blank), x1), _mm256_cmpeq_epi8(x1, y1));
        __m256i both = _mm256_and_si256(plain0, plain1);
        if (_mm256_testc_si256(both, _mm256_set1_epi8(-1))) continue;
        __m256i first = stops(x0, y0, exact), second = stops(x1, y1, exact);
        auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(first));
        auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(second));
        if ((low | high) != 0) return n + static_cast<std::size_t>(__builtin_ctzll(low | std::uint64_t{high} << 32));
    }
    return n + sameTokenLengthSse2(a + n, b + n, count - n, exact);
}

}  // namespace checker::x86

// The pairs of short tokens with 32-byte masks. The loop is compiled here for AVX2, with
// BMI1 and BMI2 for its bit counts and masks (9% fewer instructions on 10^6 reals), as a
// whole: its header is read under the target, after every header it uses, so that only
// this loop and its steps take the instructions, never an inline function that another
// file may share.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,popcnt,bmi,bmi2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,popcnt,bmi,bmi2")
#endif
#include "checker/x86/pairs.h"

namespace checker::x86 {
namespace {

struct Avx2Steps {
    static std::uint32_t spaces(const unsigned char* p) { return whitespaceBits(loadWide(p)); }
    static std::uint32_t equal(const unsigned char* a, const unsigned char* b) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(loadWide(a), loadWide(b))));
    }
    static std::uint32_t folded(const unsigned char* a, const unsigned char* b) {
        return static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(foldLetters(loadWide(a)), foldLetters(loadWide(b)))));
    }
    static std::uint32_t digits(const unsigned char* p) {
        static_assert(Digits == charRange('0', '9'));
        __m256i offsets = _mm256_sub_epi8(loadWide(p), _mm256_set1_epi8('0'));
        return static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(offsets, _mm256_set1_epi8(9)), offsets)));
    }
};

}  // namespace

[[gnu::flatten]] detail::PairsTaken takePairsAvx2(detail::View out, detail::View ans, const detail::PairRules& rules) {
    return takePairs<Avx2Steps>(out, ans, rules);
}

}  // namespace checker::x86
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
// The attribute is this file's own: a file read after it in one unit defines its own.
#undef CHECKER_AVX2
