// The runs of two streams compared piece by piece, and the heads of tokens kept for a
// comment: the path that takes tokens and whitespace of any length with flat memory.
#include <cstring>

#include "checker/detail/compare.h"

namespace checker::detail {
namespace {

// Takes the next piece of the run when the last one is used up: the look-ahead and the
// bytes buffered after it that continue the run.
void fetch(Side& side, bool space) {
    if (side.count != 0 || side.ended) return;
    View ahead = look(side.stream);
    if (ahead.count == 0 || isWhitespace(ahead.bytes[0]) != space) {
        side.ended = true;
        return;
    }
    side.bytes = ahead.bytes;
    side.count = 1 + kernels.runLengths[0](ahead.bytes + 1, ahead.count - 1, space);
}

// Uses and consumes `n` bytes of the current piece: kept in the head while it has room,
// scanned as a number, their LFs counted.
void use(Side& side, std::size_t n) {
    Head& head = side.head;
    std::size_t room = HeadLength - head.bytes.length;
    if (room != 0) {
        std::size_t kept = n < room ? n : room;
        std::memcpy(head.bytes.bytes + head.bytes.length, side.bytes, kept);
        head.bytes.length = static_cast<std::uint8_t>(head.bytes.length + kept);
    }
    if (n > room) head.cut = true;
    if (side.scan) scanReal(*side.scan, side.bytes, n);
    if (side.lineEnds)
        for (std::size_t k = 0; k < n; ++k) *side.lineEnds += side.bytes[k] == '\n';
    side.bytes += n;
    side.count -= n;
    consume(side.stream, n);
}

// Keeps bytes of the rest of the run in the head until it is full, so that a comment shows
// the token a difference stands in; `cut` tells whether more followed.
void fillHead(Side& side, bool space) {
    while (!side.head.cut) {
        fetch(side, space);
        if (side.ended) return;
        std::size_t room = HeadLength - side.head.bytes.length;
        use(side, side.count < room + 1 ? side.count : room + 1);
    }
}

// Consumes the rest of the run, scanning it.
void drain(Side& side, bool space) {
    for (;;) {
        fetch(side, space);
        if (side.ended) return;
        use(side, side.count);
    }
}

}  // namespace

void clear(Head& head) {
    head.bytes.length = 0;
    head.cut = false;
    head.absent = false;
}

void keepHead(Head& head, const unsigned char* bytes, std::size_t length) {
    std::size_t kept = length < HeadLength ? length : HeadLength;
    std::memcpy(head.bytes.bytes, bytes, kept);
    head.bytes.length = static_cast<std::uint8_t>(kept);
    head.cut = length > kept;
    head.absent = false;
}

bool compareRuns(Side& out, Side& ans, bool space, bool exact, bool whole) {
    clear(out.head);
    clear(ans.head);
    bool equal = true;
    for (;;) {
        // A token alike in both so far goes on through both views in one pass, which finds
        // its end and its first difference at once; what stops it is left to the steps
        // below. Not for numbers, whose scans take each piece as it is used.
        if (!space && equal && !out.scan && out.count == 0 && ans.count == 0 && !out.ended && !ans.ended) {
            View o = look(out.stream), a = look(ans.stream);
            std::size_t n = o.count < a.count ? o.count : a.count;
            std::size_t k = n == 0 ? 0 : kernels.sameTokens[0](o.bytes, a.bytes, n, exact);
            if (k != 0) {
                out.bytes = o.bytes;
                ans.bytes = a.bytes;
                out.count = ans.count = k;
                use(out, k);
                use(ans, k);
                continue;
            }
        }
        fetch(out, space);
        fetch(ans, space);
        if (out.ended || ans.ended) {
            equal = equal && out.ended && ans.ended;
            break;
        }
        std::size_t n = out.count < ans.count ? out.count : ans.count;
        if (equal && kernels.differs[0](out.bytes, ans.bytes, n, exact) != n) equal = false;
        use(out, n);
        use(ans, n);
        if (!equal && !whole) break;
    }
    if (whole) {
        drain(out, space);
        drain(ans, space);
    } else if (!equal) {
        fillHead(out, space);
        fillHead(ans, space);
    }
    return equal;
}

void headOf(CheckedStream& s, Head& head) {
    clear(head);
    Side side{s, head, nullptr, nullptr};
    fillHead(side, false);
}

void skipSpaceRun(CheckedStream& s, bool lines, std::uint64_t* lineEnds) {
    const CharSet& set = lines ? ComparatorLineSpace : ComparatorWhitespace;
    std::uint64_t ends = 0;
    for (;;) {
        View ahead = look(s);
        if (ahead.count == 0) break;
        std::size_t n = kernels.scanners[0](ahead.bytes, ahead.count, set, true, nullptr);
        if (lineEnds)
            for (std::size_t k = 0; k < n; ++k) ends += ahead.bytes[k] == '\n';
        consume(s, n);
        if (n < ahead.count) break;
    }
    if (lineEnds) *lineEnds += ends;
}

}  // namespace checker::detail
