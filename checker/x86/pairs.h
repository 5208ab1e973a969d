// The loop of the pairs of short tokens (checker/compare/tokens.cpp), over the masks of
// one vector width's steps: `Steps` gives, for the 32 bytes from a token's first, the bits
// of the whitespace (`spaces`), of the digits (`digits`), and for two such 32 the bits
// where they are equal (`equal`) and equal with letters folded (`folded`). Each width
// instantiates it in a file of its own, so that the loop takes that file's instructions.
#pragma once

#include "checker/detail/compare.h"
#include "checker/x86/decimals.h"

namespace checker::x86 {

// True when both tokens are decimals of the quick shape within the tolerance. Out of the
// loop, so that the loop's common steps keep their values in registers.
[[gnu::noinline]] static bool valuedNear(const unsigned char* pa, unsigned ansLength, const unsigned char* po,
                                         unsigned outLength, const detail::PairRules& rules) {
    double expected, got;
    return detail::quickRealEnding(pa, ansLength, expected) && detail::quickRealEnding(po, outLength, got) &&
           withinTolerance(expected, got, rules.absolute, rules.relative);
}

template <typename Steps>
[[gnu::always_inline]] inline detail::PairsTaken takePairs(detail::View out, detail::View ans,
                                                           const detail::PairRules& rules) {
    detail::PairsTaken taken{};
    const detail::NearTable* const near = rules.near;
    const bool exact = rules.exact;
    const unsigned char *const outBytes = out.bytes, *const ansBytes = ans.bytes;
    // Every load stays within the 64 bytes from the look-aheads, in the views, and a pair
    // takes at most 32 bytes of each: so many pairs fit before the last 64 bytes of the
    // shorter view, and the loop tests only their count. A pair is taken only when the
    // byte after each token is whitespace indeed.
    const std::size_t shorter = out.count < ans.count ? out.count : ans.count;
    const std::size_t fit = shorter < 64 ? 0 : (shorter - 64) / 32 + 1;
    const std::size_t most = fit < detail::ShortPairs ? fit : detail::ShortPairs;
    std::size_t o = 0, a = 0;  // the look-aheads, in the views
    for (; taken.pairs < most; ++taken.pairs) {
        const unsigned char* po = outBytes + o;
        const unsigned char* pa = ansBytes + a;
        // Each token ends at the first whitespace among its 32 bytes, which must be one
        // byte, with a token after it.
        const std::uint32_t outSpaces = Steps::spaces(po), ansSpaces = Steps::spaces(pa);
        if (outSpaces == 0 || ansSpaces == 0) break;
        auto outLength = static_cast<unsigned>(__builtin_ctz(outSpaces));
        auto ansLength = static_cast<unsigned>(__builtin_ctz(ansSpaces));
        // The bytes that differ, and of tokens of one length, the letters that differ in
        // more than case where case does not count; tokens of other lengths are never
        // equal, and digits and points have no case.
        std::uint32_t unequal = ~Steps::equal(po, pa);
        const std::uint32_t keep = (std::uint32_t{1} << outLength) - 1;
        bool same = outLength == ansLength && (unequal & keep) == 0;
        if (!same && !exact && outLength == ansLength) same = (~Steps::folded(po, pa) & keep) == 0;
        if (!same) {
            if (!near) break;
            // Decimals that agree far past the point are within the tolerance without a
            // value; the others are valued.
            if (!detail::surelyNear(pa, ansLength, Steps::digits(pa), outLength, Steps::digits(po), unequal,
                                    *near) &&
                !valuedNear(pa, ansLength, po, outLength, rules))
                break;
        }
        o += outLength;
        a += ansLength;
        // A run of more than one whitespace byte is left to the piecewise path. After a
        // token of 31 bytes the byte after its whitespace is not among the 32 the mask
        // covers, so such a token may be followed by a run: it too is left there.
        const bool outRun = outLength == 31 || ((outSpaces >> (outLength + 1)) & 1);
        const bool ansRun = ansLength == 31 || ((ansSpaces >> (ansLength + 1)) & 1);
        if (outRun || ansRun) {
            ++taken.pairs;
            break;
        }
        taken.lineEnds += po[outLength] == '\n';
        ++o;
        ++a;
    }
    taken.output = o;
    taken.answer = a;
    return taken;
}

}  // namespace checker::x86
