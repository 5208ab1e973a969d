// The comparisons' kernels, 16 bytes at a time with SSE2, which every x86-64 processor has:
// how far a run of whitespace or of token bytes goes, where two stretches first differ,
// and the counts over a stretch alike in both files. The comparators' whitespace is the
// bytes 9 to 13 and the blank (checker/bytes.h ties the set to that shape).
#include <emmintrin.h>

#include <cstring>

#include "checker/x86/kernels.h"
#include "checker/x86/pairs.h"
#include "checker/x86/sse2.h"

namespace checker::x86 {
namespace {

// As the plain count, 16 bytes at a time: each block's starts of tokens and LFs are added
// up, and at the last bound among them the totals before it are kept. Inline into each
// kernel, so that the population counts are the instruction where the kernel may use it.
[[gnu::always_inline]] inline detail::Stretch countStretchWith(const unsigned char* from, std::size_t count,
                                                               bool lines) {
    detail::Stretch stretch{};
    std::uint64_t ends = 0, begun = 0;
    unsigned before = 1;  // whether the byte before the block is whitespace
    std::size_t n = 0;
    // The last block with a bound, its masks and the totals before it, chosen without a
    // branch: nearly every block holds one, and only the last one's matters.
    std::size_t boundBlock = count;
    unsigned boundMask = 0, boundLf = 0, boundBegins = 0;
    std::uint64_t boundEnds = 0, boundBegun = 0;
    for (; n + 16 <= count; n += 16) {
        __m128i bytes = load16(from + n);
        unsigned white = whitespaceMask(bytes);
        auto lf = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
        unsigned previous = ((white << 1) | before) & 0xFFFFu;
        unsigned begins = ~white & previous & 0xFFFFu;
        unsigned bounds = lines ? lf : white & ~previous;
        bool has = bounds != 0;
        boundBlock = has ? n : boundBlock;
        boundMask = has ? bounds : boundMask;
        boundLf = has ? lf : boundLf;
        boundBegins = has ? begins : boundBegins;
        boundEnds = has ? ends : boundEnds;
        boundBegun = has ? begun : boundBegun;
        ends += static_cast<unsigned>(__builtin_popcount(lf));
        begun += static_cast<unsigned>(__builtin_popcount(begins));
        before = white >> 15;
    }
    if (boundBlock != count) {
        unsigned at = 31u - static_cast<unsigned>(__builtin_clz(boundMask));
        // Before a token's end; up to and with an LF.
        unsigned upTo = lines ? (2u << at) - 1 : (1u << at) - 1;
        stretch.last = boundBlock + at + lines;
        stretch.lineEnds = boundEnds + static_cast<unsigned>(__builtin_popcount(boundLf & upTo));
        stretch.starts = lines ? 0 : boundBegun + static_cast<unsigned>(__builtin_popcount(boundBegins & upTo));
    }
    if (n == count) return stretch;
    detail::Stretch tail = detail::countStretchPlain(from + n, count - n, lines);
    // The plain count takes the byte before the tail for whitespace. When it was none, a
    // whitespace byte first in the tail ends a token, and a token byte there starts none.
    bool firstWhite = isWhitespace(from[n]);
    if (!lines && !before && firstWhite && tail.last == 0) return {ends, begun, n};
    if (tail.last == 0) return stretch;
    if (!before && !firstWhite) --tail.starts;
    return {ends + tail.lineEnds, lines ? 0 : begun + tail.starts, n + tail.last};
}

// The pairs' masks, 16 bytes at a time.
struct Sse2Steps {
    [[gnu::always_inline]] static std::uint32_t spaces(const unsigned char* p) {
        return whitespaceMask(load16(p)) | std::uint32_t{whitespaceMask(load16(p + 16))} << 16;
    }
    [[gnu::always_inline]] static std::uint32_t equal(const unsigned char* a, const unsigned char* b) {
        return equalMask32(a, b);
    }
    [[gnu::always_inline]] static std::uint32_t folded(const unsigned char* a, const unsigned char* b) {
        return ~(differences(a, b, false) | std::uint32_t{differences(a + 16, b + 16, false)} << 16);
    }
    [[gnu::always_inline]] static std::uint32_t digits(const unsigned char* p) {
        return digitMask(p) | std::uint32_t{digitMask(p + 16)} << 16;
    }
};

}  // namespace

detail::PairsTaken takePairsSse2(detail::View out, detail::View ans, const detail::PairRules& rules) {
    return takePairs<Sse2Steps>(out, ans, rules);
}

std::size_t runLengthSse2(const unsigned char* from, std::size_t count, bool space) {
    std::size_t n = 0;
    for (; n + 16 <= count; n += 16) {
        unsigned white = whitespaceMask(load16(from + n));
        unsigned mask = space ? ~white & 0xFFFFu : white;
        if (mask != 0) return n + static_cast<unsigned>(__builtin_ctz(mask));
        // A long run goes to the stream's scanner, the fastest the processor has.
        if (n == 64)
            return n + 16 +
                   detail::kernels.scanners[0](from + n + 16, count - n - 16, ComparatorWhitespace, space, nullptr);
    }
    return n + detail::runLengthPlain(from + n, count - n, space);
}

std::size_t firstDifferenceSse2(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact) {
    std::size_t n = 0;
    for (; n + 16 <= count; n += 16) {
        unsigned mask = differences(a + n, b + n, exact);
        if (mask != 0) return n + static_cast<unsigned>(__builtin_ctz(mask));
        // A long equal stretch is found by the C library's comparison, block by block.
        if (exact && n == 64) {
            constexpr std::size_t block = 4096;
            std::size_t k = n + 16;
            while (count - k >= block && std::memcmp(a + k, b + k, block) == 0) k += block;
            for (; k + 16 <= count; k += 16) {
                unsigned m = differences(a + k, b + k, true);
                if (m != 0) return k + static_cast<unsigned>(__builtin_ctz(m));
            }
            return k + detail::firstDifferencePlain(a + k, b + k, count - k, true);
        }
    }
    return n + detail::firstDifferencePlain(a + n, b + n, count - n, exact);
}

std::size_t alikeLengthSse2(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                            detail::Spaces spaces) {
    std::size_t n = 0;
    for (; n + 16 <= count; n += 16) {
        __m128i x = load16(a + n), y = load16(b + n);
        auto alike = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
        if (alike == 0xFFFFu) continue;
        // Whitespace of another kind first, the commoner difference in a right output.
        if (spaces != detail::Spaces::same) {
            unsigned both = whitespaceMask(x) & whitespaceMask(y);
            if (spaces == detail::Spaces::insideLine) {
                const __m128i lf = _mm_set1_epi8('\n');
                both &= ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(y, lf))));
            }
            alike |= both;
        }
        if (!exact && alike != 0xFFFFu)
            alike |= static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(foldLetters(x), foldLetters(y))));
        if (alike != 0xFFFFu) return n + static_cast<unsigned>(__builtin_ctz(~alike));
    }
    return n + detail::alikeLengthPlain(a + n, b + n, count - n, exact, spaces);
}

std::size_t sameTokenLengthSse2(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact) {
    std::size_t n = 0;
    for (; n + 16 <= count; n += 16) {
        __m128i x = load16(a + n), y = load16(b + n);
        __m128i same = _mm_cmpeq_epi8(x, y);
        if (!exact) same = _mm_or_si128(same, _mm_cmpeq_epi8(foldLetters(x), foldLetters(y)));
        unsigned stops = ~static_cast<unsigned>(_mm_movemask_epi8(same)) & 0xFFFFu;
        stops |= whitespaceMask(x);
        if (stops != 0) return n + static_cast<unsigned>(__builtin_ctz(stops));
    }
    return n + detail::sameTokenLengthPlain(a + n, b + n, count - n, exact);
}

detail::Stretch countStretchSse2(const unsigned char* from, std::size_t count, bool lines) {
    return countStretchWith(from, count, lines);
}

__attribute__((target("popcnt"))) detail::Stretch countStretchPopcnt(const unsigned char* from, std::size_t count,
                                                                      bool lines) {
    return countStretchWith(from, count, lines);
}

}  // namespace checker::x86
