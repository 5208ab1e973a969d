// Stretches alike in both files: a judged output that is right is mostly a copy of the
// answer, which is compared at the speed of a byte comparison, without looking at its
// tokens one by one.
#include "checker/detail/compare.h"

namespace checker::detail {
namespace {

// How many steps to take before the next look for an identical stretch, after a look that
// found none; with the pairs a step of the short tokens' path takes, files that differ
// everywhere pay for one look in some 32 tokens, and files alike again are found soon.
constexpr std::uint32_t IdenticalBackoff = 1;

// Shorter stretches are left to the token paths, which take them as fast.
constexpr std::size_t LeastStretch = 64;

}  // namespace

// Equal bytes are equal tokens, whitespace and lines whatever the options, and the streams
// are left where the piecewise path would leave them, at a whitespace run's start or a
// line's.
bool passIdentical(CheckedStream& output, CheckedStream& answer, Place& place, bool lines) {
    if (place.lookAgainIn != 0) {
        --place.lookAgainIn;
        return false;
    }
    View out = buffered(output), ans = buffered(answer);
    std::size_t count = out.count < ans.count ? out.count : ans.count;
    std::size_t same = count < LeastStretch ? 0 : kernels.differs[0](out.bytes, ans.bytes, count, true);
    if (same < LeastStretch) {
        place.lookAgainIn = IdenticalBackoff;
        return false;
    }
    Stretch stretch = kernels.stretches[0](out.bytes, same, lines);
    if (stretch.last == 0) return false;
    place.line += stretch.lineEnds;
    if (!lines) place.token += stretch.starts;
    consume(output, stretch.last);
    consume(answer, stretch.last);
    return true;
}

}  // namespace checker::detail
