// The loop of the pairs of short tokens (checker/compare/tokens.cpp), over the masks of
// one vector width's steps: `Steps` gives, for the 32 bytes from a token's first, the bits
// of the whitespace (`spaces`), of the digits (`digits`), and for two such 32 the bits
// where they are equal (`equal`) and equal with letters folded (`folded`). Each width
// instantiates it in a file of its own, so that the loop takes that file's instructions.
#pragma once

#include "checker/detail/compare.h"
#include "checker/x86/decimals.h"

namespace checker::x86 {

template <typename Steps>
[[gnu::always_inline]] inline detail::PairsTaken takePairs(detail::View out, detail::View ans,
                                                           const detail::PairRules& rules) {
    detail::PairsTaken taken{};
    std::size_t o = 0, a = 0;  // the look-aheads, in the views
    // Every load stays within the 64 bytes from the look-aheads, in the views. A pair is
    // taken only when the byte after each token is whitespace indeed.
    while (o + 64 <= out.count && a + 64 <= ans.count && taken.pairs < detail::ShortPairs) {
        const unsigned char* po = out.bytes + o;
        const unsigned char* pa = ans.bytes + a;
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
        if (!same && !rules.exact && outLength == ansLength) same = (~Steps::folded(po, pa) & keep) == 0;
        if (!same) {
            if (!rules.near) break;
            // Decimals that agree far past the point are within the tolerance without a
            // value; the others are valued.
            double expected, got;
            if (!detail::surelyNear(pa, ansLength, Steps::digits(pa), outLength, Steps::digits(po), unequal,
                                    *rules.near) &&
                (!detail::quickRealEnding(pa, ansLength, expected) || !detail::quickRealEnding(po, outLength, got) ||
                 !withinTolerance(expected, got, rules.absolute, rules.relative)))
                break;
        }
        ++taken.pairs;
        o += outLength;
        a += ansLength;
        // A run of more than one whitespace byte is left to the piecewise path (outLength
        // is at most 31, so the bit after it is among the 64 of the shifted word).
        if (((std::uint64_t{outSpaces} >> (outLength + 1)) | (std::uint64_t{ansSpaces} >> (ansLength + 1))) & 1) break;
        taken.lineEnds += po[outLength] == '\n';
        ++o;
        ++a;
    }
    taken.output = o;
    taken.answer = a;
    return taken;
}

}  // namespace checker::x86
