#include "checker/compare.h"

#include <cstring>

#include "checker/real.h"

namespace checker {

static_assert([] {
    for (int b = 0; b < 256; ++b)
        if (isWhitespace(static_cast<unsigned char>(b)) != Whitespace.contains(static_cast<unsigned char>(b)))
            return false;
    return true;
}());

namespace {

// Whitespace inside a line: the six bytes but LF.
inline constexpr CharSet LineSpace{9, 11, 12, 13, 32};
constexpr bool isLineSpace(unsigned char b) { return b != '\n' && isWhitespace(b); }

// Whether `b` continues a run of whitespace (`space`) or of token bytes.
constexpr bool joins(unsigned char b, bool space) { return b != EndMarker && isWhitespace(b) == space; }

constexpr unsigned char folded(unsigned char b) {
    return static_cast<unsigned char>(static_cast<unsigned>(b | 0x20u) - 'a' < 26u ? b | 0x20u : b);
}

// One stream's side of a run being compared: the bytes of the run that are taken out of
// its buffer and not yet compared. While `count` is not 0 the stream's position is past
// them and its look-ahead is stale; the byte after them is taken once they are used, which
// may refill the buffer, so that nothing points into it across a refill.
struct Side {
    CheckedStream& stream;
    Head& head;                      // the run's first bytes, kept for a comment
    RealScan* scan;                  // the scan of the token as a number, or null
    std::uint64_t* lineEnds;         // counts the LFs of the run, or null
    const unsigned char* bytes = nullptr;
    std::size_t count = 0;
    bool ended = false;              // the look-ahead no longer continues the run
    unsigned char single = 0;        // the look-ahead, when the buffer does not hold it
};

// Takes the next piece of the run when the last one is used up: the look-ahead and the
// bytes after it in the buffer that continue the run.
void fetch(Side& side, bool space) {
    if (side.count != 0 || side.ended) return;
    CheckedStream& s = side.stream;
    unsigned char c = s.currentChar;
    if (!joins(c, space)) {
        side.ended = true;
        return;
    }
    StreamFile& f = s.file;
    // The look-ahead is the byte before `next` whenever `takeByte` took it, which is always
    // the case but after `markEnd`: then it stands alone.
    if (f.next == 0 || f.buffer[f.next - 1] != c) {
        side.single = c;
        side.bytes = &side.single;
        side.count = 1;
        return;
    }
    std::size_t more = detail::runLength(f.buffer + f.next, f.end - f.next, space);
    side.bytes = f.buffer + f.next - 1;
    side.count = 1 + more;
    f.next += static_cast<std::uint32_t>(more);
}

// Uses `n` bytes of the current piece: kept in the head while it has room, scanned as a
// number, their LFs counted; the byte after the piece becomes the look-ahead.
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
    if (side.count == 0) side.stream.currentChar = detail::takeByte(side.stream);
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

// Takes the rest of the run, scanning it.
void drain(Side& side, bool space) {
    for (;;) {
        fetch(side, space);
        if (side.ended) return;
        use(side, side.count);
    }
}

void clear(Head& head) {
    head.bytes.length = 0;
    head.cut = false;
    head.absent = false;
}

// Compares the run at each look-ahead, token bytes or whitespace, letters folded unless
// `exact`: true when they are equal. With `whole` both runs are taken to their ends (their
// scans need every byte); otherwise the comparison stops at the first difference and only
// fills the heads.
bool compareRuns(Side& out, Side& ans, bool space, bool exact, bool whole) {
    clear(out.head);
    clear(ans.head);
    bool equal = true;
    for (;;) {
        fetch(out, space);
        fetch(ans, space);
        if (out.ended || ans.ended) {
            equal = equal && out.ended && ans.ended;
            break;
        }
        std::size_t n = out.count < ans.count ? out.count : ans.count;
        if (equal && detail::firstDifference(out.bytes, ans.bytes, n, exact) != n) equal = false;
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

// Skips the whitespace at the look-ahead, counting its LFs when `lineEnds` is not null.
// The step over one byte, the common case between tokens, is taken inline; a longer run is
// taken from the buffer at once.
template <typename Member>
void skipSpace(CheckedStream& s, const CharSet& set, Member member, std::uint64_t* lineEnds) {
    unsigned char c = s.currentChar;
    while (c != EndMarker && member(c)) {
        if (lineEnds) *lineEnds += c == '\n';
        StreamFile& f = s.file;
        if (f.next < f.end && !member(f.buffer[f.next])) {
            c = f.buffer[f.next++];
            break;
        }
        std::size_t from = f.next;
        detail::takeRun(f, set, true, StreamBufferSize, nullptr);
        if (lineEnds)
            for (std::size_t k = from; k < f.next; ++k) *lineEnds += f.buffer[k] == '\n';
        c = detail::takeByte(s);
    }
    s.currentChar = c;
}

void skipWhitespace(CheckedStream& s, std::uint64_t* lineEnds) { skipSpace(s, Whitespace, isWhitespace, lineEnds); }

// Keeps the first bytes of the token at the look-ahead of a stream that has no counterpart.
void headOf(CheckedStream& s, Head& head) {
    clear(head);
    Side side{s, head, nullptr, nullptr};
    fillHead(side, false);
}

bool atLineEnd(const CheckedStream& s) { return isAtEnd(s) || s.currentChar == '\n'; }

}  // namespace

Found compareNextToken(CheckedStream& output, CheckedStream& answer, const TokenOptions& options, Place& place) {
    if (options.spaceChangeSensitive) {
        // The run's LFs count once it is found equal: a difference is placed where it starts.
        std::uint64_t lineEnds = 0;
        Side out{output, place.output, nullptr, &lineEnds};
        Side ans{answer, place.answer, nullptr, nullptr};
        if (!compareRuns(out, ans, true, true, false)) return Found::differentSpace;
        place.line += lineEnds;
    } else {
        skipWhitespace(output, &place.line);
        skipWhitespace(answer, nullptr);
    }
    bool outputAtEnd = isAtEnd(output);
    if (isAtEnd(answer)) {
        if (outputAtEnd) return Found::end;
        ++place.token;
        headOf(output, place.output);
        place.answer = Head{{}, false, true};
        return Found::outputGoesOn;
    }
    ++place.token;
    if (outputAtEnd) {
        place.output = Head{{}, false, true};
        headOf(answer, place.answer);
        return Found::outputEnded;
    }
    Side outToken{output, place.output, nullptr, nullptr};
    Side ansToken{answer, place.answer, nullptr, nullptr};
    if (!comparesNumbers(options))
        return compareRuns(outToken, ansToken, false, options.caseSensitive, false) ? Found::same
                                                                                    : Found::differentToken;
    // Both tokens are scanned as numbers while their bytes are compared, since the answer's
    // is known to be a number only at its end.
    RealScan outputScan, answerScan;
    startReal(outputScan);
    startReal(answerScan);
    outToken.scan = &outputScan;
    ansToken.scan = &answerScan;
    bool sameBytes = compareRuns(outToken, ansToken, false, options.caseSensitive, true);
    double expected, got;
    if (!finishReal(answerScan, expected)) return sameBytes ? Found::same : Found::differentToken;
    if (!finishReal(outputScan, got)) return Found::notANumber;
    return withinTolerance(expected, got, options.absoluteTolerance, options.relativeTolerance) ? Found::same
                                                                                                : Found::outOfTolerance;
}

Found compareNextLine(CheckedStream& output, CheckedStream& answer, Place& place) {
    bool outputAtEnd = isAtEnd(output), answerAtEnd = isAtEnd(answer);
    if (outputAtEnd || answerAtEnd) {
        // What is left of the other must be blank lines; the line of its first token is
        // the difference's.
        CheckedStream& rest = outputAtEnd ? answer : output;
        skipWhitespace(rest, &place.line);
        if (isAtEnd(rest)) return Found::end;
        place.token = 1;
        Head& none = outputAtEnd ? place.output : place.answer;
        none = Head{{}, false, true};
        headOf(rest, outputAtEnd ? place.answer : place.output);
        return outputAtEnd ? Found::outputEnded : Found::outputGoesOn;
    }
    place.token = 0;
    for (;;) {
        skipSpace(output, LineSpace, isLineSpace, nullptr);
        skipSpace(answer, LineSpace, isLineSpace, nullptr);
        bool outputEnds = atLineEnd(output), answerEnds = atLineEnd(answer);
        if (outputEnds && answerEnds) {
            if (!isAtEnd(output)) advance(output);
            if (!isAtEnd(answer)) advance(answer);
            ++place.line;
            return Found::same;
        }
        ++place.token;
        if (outputEnds || answerEnds) {
            Head& none = outputEnds ? place.output : place.answer;
            none = Head{{}, false, true};
            headOf(outputEnds ? answer : output, outputEnds ? place.answer : place.output);
            return Found::differentToken;
        }
        Side out{output, place.output, nullptr, nullptr};
        Side ans{answer, place.answer, nullptr, nullptr};
        if (!compareRuns(out, ans, false, true, false)) return Found::differentToken;
    }
}

std::size_t detail::runLengthPlain(const unsigned char* from, std::size_t count, bool space) {
    std::size_t n = 0;
    while (n < count && joins(from[n], space)) ++n;
    return n;
}

std::size_t detail::firstDifferencePlain(const unsigned char* a, const unsigned char* b, std::size_t count,
                                         bool exact) {
    std::size_t n = 0;
    if (exact)
        while (n < count && a[n] == b[n]) ++n;
    else
        while (n < count && folded(a[n]) == folded(b[n])) ++n;
    return n;
}

#ifdef CHECKER_VECTOR_STEPS
namespace {

// The bytes among 16 that end a run: for token bytes, whitespace and 26; for whitespace,
// every other byte. Whitespace is 9 to 13 and 32.
inline unsigned stops(__m128i bytes, bool space) {
    __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(9));
    __m128i white = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(4)), offset),
                                 _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(white));
    if (space) return ~mask & 0xFFFFu;
    return mask | static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(EndMarker))));
}

// The bytes among 16 where `a` and `b` differ, letters folded unless `exact`.
inline unsigned differences(const unsigned char* a, const unsigned char* b, bool exact) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
    if (same == 0xFFFFu || exact) return ~same & 0xFFFFu;
    // A letter's lower case is the byte with bit 5 set; only letters get it.
    auto fold = [](__m128i v) {
        __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
        __m128i offset = _mm_sub_epi8(lower, _mm_set1_epi8('a'));
        __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(25)), offset);
        return _mm_or_si128(v, _mm_and_si128(letter, _mm_set1_epi8(0x20)));
    };
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(fold(x), fold(y)))) & 0xFFFFu;
}

}  // namespace

std::size_t detail::runLength(const unsigned char* from, std::size_t count, bool space) {
    std::size_t n = 0;
    for (; n + 16 <= count; n += 16) {
        unsigned mask = stops(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n)), space);
        if (mask != 0) return n + static_cast<unsigned>(__builtin_ctz(mask));
        // A long run goes to the stream's scanner, the fastest the processor has.
        if (n == 64) return n + 16 + detail::kernels.scanners[0](from + n + 16, count - n - 16, Whitespace, space, nullptr);
    }
    return n + runLengthPlain(from + n, count - n, space);
}

std::size_t detail::firstDifference(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact) {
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
            return k + firstDifferencePlain(a + k, b + k, count - k, true);
        }
    }
    return n + firstDifferencePlain(a + n, b + n, count - n, exact);
}
#else
std::size_t detail::runLength(const unsigned char* from, std::size_t count, bool space) {
    return runLengthPlain(from, count, space);
}
std::size_t detail::firstDifference(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact) {
    return firstDifferencePlain(a, b, count, exact);
}
#endif

}  // namespace checker
