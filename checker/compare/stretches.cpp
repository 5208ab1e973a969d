// Stretches alike in both files: a judged output that is right is mostly a copy of the
// answer, or the answer with other whitespace, which is compared at the speed of a byte
// comparison, without looking at its tokens one by one.
#include "checker/detail/compare.h"

namespace checker::detail {
namespace {

// Shorter stretches are left to the token paths, which take them as fast.
constexpr std::size_t LeastStretch = 64;

}  // namespace

// Alike bytes are equal tokens and lines by the options, and the streams are left where
// the piecewise path would leave them, at a whitespace run's start or a line's: where the
// whitespace of the two is the same length, one kind may stand for another, as the
// comparison would find, so that an output that puts each number on a line of its own,
// where the answer puts ten to a line, is passed as fast as a copy.
bool passAlike(CheckedStream& output, CheckedStream& answer, const TokenOptions& options, Place& place, bool lines) {
    View out = buffered(output), ans = buffered(answer);
    std::size_t count = out.count < ans.count ? out.count : ans.count;
    const bool exact = lines || options.caseSensitive;
    const Spaces spaces = lines ? Spaces::insideLine : options.spaceChangeSensitive ? Spaces::same : Spaces::any;
    // The same bytes first, which a copy of the answer holds to its end and which the C
    // library compares fastest; then the stretch alike after them.
    std::size_t same = 0;
    if (count >= LeastStretch) {
        same = compareKernels.differs[0](out.bytes, ans.bytes, count, true);
        if (spaces != Spaces::same || !exact)
            same += compareKernels.alikes[0](out.bytes + same, ans.bytes + same, count - same, exact, spaces);
    }
    if (same < LeastStretch) return false;
    // The output's own bytes give the counts: its LFs, and token starts in both.
    Stretch stretch = compareKernels.stretches[0](out.bytes, same, lines);
    if (stretch.last == 0) return false;
    place.line += stretch.lineEnds;
    if (!lines) place.token += stretch.starts;
    consume(output, stretch.last);
    consume(answer, stretch.last);
    return true;
}

}  // namespace checker::detail
