#include "checker/compare.h"

#include <cstring>

#include "checker/readers.h"
#include "checker/real.h"
#include "checker/vector.h"

namespace checker {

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
#endif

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
    const unsigned char* at = detail::lookAheadInBuffer(s);
    if (!at) {
        side.single = c;
        side.bytes = &side.single;
        side.count = 1;
        return;
    }
    std::size_t more = detail::runLength(at + 1, f.end - f.next, space);
    side.bytes = at;
    side.count = 1 + more;
    detail::passBytes(f, more);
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
    if (side.count == 0) detail::takeNext(side.stream);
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
[[gnu::noinline]] void skipSpaceRun(CheckedStream& s, const CharSet& set, Member member, std::uint64_t* lineEnds) {
    std::uint64_t ends = 0;
    while (member(s.currentChar)) {
        ends += s.currentChar == '\n';
        StreamFile& f = s.file;
        std::size_t from = f.next;
        detail::takeRun(f, set, true, StreamBufferSize, nullptr);
        if (lineEnds)
            for (std::size_t k = from; k < f.next; ++k) ends += f.buffer[k] == '\n';
        detail::takeNext(s);
    }
    if (lineEnds) *lineEnds += ends;
}

// `member` is false for 26, which is no whitespace.
template <typename Member>
inline void skipSpace(CheckedStream& s, const CharSet& set, Member member, std::uint64_t* lineEnds) {
    unsigned char c = s.currentChar;
    if (!member(c)) return;
    StreamFile& f = s.file;
    if (f.next < f.end && !member(f.buffer[f.next])) {
        if (lineEnds) *lineEnds += c == '\n';
        detail::takeUpTo(s, f.buffer + f.next);
        return;
    }
    skipSpaceRun(s, set, member, lineEnds);
}

inline void skipWhitespace(CheckedStream& s, std::uint64_t* lineEnds) {
    skipSpace(s, Whitespace, [](unsigned char b) { return isWhitespace(b); }, lineEnds);
}

// Keeps the first bytes of the token at the look-ahead of a stream that has no counterpart.
void headOf(CheckedStream& s, Head& head) {
    clear(head);
    Side side{s, head, nullptr, nullptr};
    fillHead(side, false);
}

bool atLineEnd(const CheckedStream& s) { return isAtEnd(s) || s.currentChar == '\n'; }

// The fast paths. Each takes the common case straight from the buffers, and leaves the
// streams as the piecewise path would; anything else goes to that path.

// The token at the look-ahead when it lies whole in the buffer with the byte that ends it:
// its first byte and length; null when it does not.
inline const unsigned char* wholeToken(const CheckedStream& s, std::size_t& length) {
    const unsigned char* first = detail::lookAheadInBuffer(s);
    if (!first || !joins(*first, false)) return nullptr;
    const StreamFile& f = s.file;
    std::size_t rest = f.end - f.next;
#ifdef CHECKER_VECTOR_STEPS
    // A short token's end among the 32 bytes after its first, without a call.
    if (rest > 32) {
        std::uint32_t ends = stops(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 1)), false) |
                             stops(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 17)), false) << 16;
        if (ends != 0) {
            length = 1 + static_cast<unsigned>(__builtin_ctz(ends));
            return first;
        }
    }
#endif
    std::size_t more = detail::runLength(first + 1, rest, false);
    if (more == rest) return nullptr;
    length = 1 + more;
    return first;
}

void keepHead(Head& head, const unsigned char* bytes, std::size_t length) {
    std::size_t kept = length < HeadLength ? length : HeadLength;
    std::memcpy(head.bytes.bytes, bytes, kept);
    head.bytes.length = static_cast<std::uint8_t>(kept);
    head.cut = length > kept;
    head.absent = false;
}

constexpr double exactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t tens[] = {1u,
                                  10u,
                                  100u,
                                  1000u,
                                  10000u,
                                  100000u,
                                  1000000u,
                                  10000000u,
                                  100000000u,
                                  1000000000u,
                                  10000000000u,
                                  100000000000u,
                                  1000000000000u,
                                  10000000000000u,
                                  100000000000000u,
                                  1000000000000000u,
                                  10000000000000000u,
                                  100000000000000000u,
                                  1000000000000000000u,
                                  10000000000000000000u};

// The value of the `n` digits at `p`, 0 to 19 of them, with 8 bytes readable after each.
inline std::uint64_t digitsValue(const unsigned char* p, unsigned n) {
    std::uint64_t value = 0;
    for (; n > 8; n -= 8, p += 8) value = value * 100000000u + detail::digitValue(p, 8);
    return n == 0 ? value : value * tens[n] + detail::digitValue(p, n);
}

// The value of a whole token in its commonest shape, an optional sign, then digits with at
// most one point among them, 19 digits at most, when a double holds the digits and their
// power of ten exactly, so that one operation rounds once: 1 with the value, -1 when the
// full scan must decide. The token stands in a stream's buffer, which can be read 32 bytes
// past any of its bytes.
int quickReal(const unsigned char* p, std::size_t length, double& value) {
    bool negative = *p == '-';
    unsigned lead = unsigned{negative} | unsigned{*p == '+'};  // no branch on an unpredictable sign
    if (length > 32 || length <= lead) return -1;
    auto n = static_cast<unsigned>(length);
#ifdef CHECKER_VECTOR_STEPS
    // Bytes that are no digit, among the token's; a sign leads, a point may stand once.
    auto nonDigits = [](const unsigned char* at) {
        __m128i offset = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), _mm_set1_epi8('0'));
        return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset)));
    };
    std::uint32_t others = (nonDigits(p) & 0xFFFFu) | nonDigits(p + 16) << 16;
    if (n < 32) others &= (1u << n) - 1;
    others &= ~std::uint32_t{lead};
    unsigned point = n;
    if (others != 0) {
        point = static_cast<unsigned>(__builtin_ctz(others));
        if ((others & (others - 1)) != 0 || p[point] != '.') return -1;
    }
#else
    unsigned point = n;
    for (unsigned k = lead; k < n; ++k) {
        if (static_cast<unsigned>(p[k] - '0') < 10) continue;
        if (p[k] != '.' || point != n) return -1;
        point = k;
    }
#endif
    unsigned whole = point - lead, decimals = point == n ? 0 : n - point - 1;
    if (whole + decimals == 0 || whole + decimals > 19 || decimals > 22) return -1;
    std::uint64_t digits = digitsValue(p + lead, whole);
    if (decimals != 0) digits = digits * tens[decimals] + digitsValue(p + point + 1, decimals);
    if (digits > (std::uint64_t{1} << 53)) return -1;
    // The sign is set as a bit: the signs of a file's numbers follow no pattern that a
    // branch could predict.
    double magnitude = static_cast<double>(digits) / exactPowers[decimals];
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits |= std::uint64_t{negative} << 63;
    std::memcpy(&value, &bits, sizeof value);
    return 1;
}

#ifdef CHECKER_VECTOR_STEPS
// 16 zeros, 16 bytes 0xFF, 16 zeros: the 16 bytes from `halves + k` are a mask of the
// places at or after 16 - k, or, from `halves + 16 + k`, of those before 16 - k.
alignas(16) constexpr unsigned char halves[48] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};

inline __m128i halvesFrom(unsigned k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(halves + k)); }

// `quickReal` for a token in a buffer that holds the 15 bytes before its last one, when
// the token after its sign is at most 16 bytes, which one load ending at its last byte
// holds right-aligned. The point is taken out by moving every byte before it one place
// on, onto it; the sign, the bytes before the token and the point itself count as zeros,
// which lead the digits, so that the 16 bytes are the digits' number as they stand, and
// pairs, fours and eights of them are joined by multiply-adds. 1 with the value that
// `quickReal` gives; -1 for any other token, which the slower paths decide.
inline int quickRealEnding(const unsigned char* p, unsigned length, double& value) {
    bool negative = *p == '-';
    unsigned lead = unsigned{negative} | unsigned{*p == '+'};
    unsigned body = length - lead;  // the bytes after the sign, 16 at most
    if (body - 1 >= 16) return -1;
    const unsigned char* window = p + length - 16;
    __m128i values = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(window)), _mm_set1_epi8('0'));
    __m128i digit = _mm_and_si128(_mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values), halvesFrom(body));
    auto digits = static_cast<unsigned>(_mm_movemask_epi8(digit));
    unsigned others = (0xFFFF0000u >> body & 0xFFFFu) & ~digits;  // in the body, no digit
    int point = -1;  // the point's place in the window; none: no byte moves
    if (others != 0) {
        point = __builtin_ctz(others);
        if ((others & (others - 1)) != 0 || window[point] != '.') return -1;
    }
    if (digits == 0) return -1;
    values = _mm_and_si128(values, digit);
    __m128i before = halvesFrom(static_cast<unsigned>(31 - point));
    values = _mm_or_si128(_mm_and_si128(before, _mm_slli_si128(values, 1)), _mm_andnot_si128(before, values));
    const __m128i zero = _mm_setzero_si128();
    const __m128i tensAndOnes = _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1);
    __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(values, zero), tensAndOnes),
                                    _mm_madd_epi16(_mm_unpackhi_epi8(values, zero), tensAndOnes));
    __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_setr_epi16(10000, 1, 10000, 1, 0, 0, 0, 0));
    auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(eights));
    std::uint64_t number = (both & 0xFFFFFFFFu) * 100000000u + (both >> 32);
    if (number > (std::uint64_t{1} << 53)) return -1;
    // The power of ten by the point's place: 10^0 with none, else one for each byte after it.
    static constexpr double divisors[17] = {1e0, 1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9, 1e8,
                                            1e7, 1e6,  1e5,  1e4,  1e3,  1e2,  1e1,  1e0};
    double magnitude = static_cast<double>(static_cast<std::int64_t>(number)) / divisors[point + 1];
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits |= std::uint64_t{negative} << 63;
    std::memcpy(&value, &bits, sizeof value);
    return 1;
}
#endif

// The value of a whole token: quickly in the common shape, else by the full scan.
bool realOf(const unsigned char* p, std::size_t length, double& value) {
    int quick = quickReal(p, length, value);
    if (quick >= 0) return quick == 1;
    return parseReal({reinterpret_cast<const char*>(p), length}, value);
}

// Both tokens whole in their buffers, compared and taken at once, their heads kept only for
// a difference; false, with nothing taken, when either is not whole there.
bool compareWholeTokens(CheckedStream& output, CheckedStream& answer, const TokenOptions& options, Place& place,
                        Found& found) {
    std::size_t outLength, ansLength;
    const unsigned char* out = wholeToken(output, outLength);
    if (!out) return false;
    const unsigned char* ans = wholeToken(answer, ansLength);
    if (!ans) return false;
    bool sameBytes =
        outLength == ansLength && detail::firstDifference(out, ans, outLength, options.caseSensitive) == outLength;
    found = Found::same;
    // Equal bytes, with letters folded or not, are equal numbers too, or both no number.
    if (!sameBytes) {
        double expected, got;
        if (!comparesNumbers(options) || !realOf(ans, ansLength, expected))
            found = Found::differentToken;
        else if (!realOf(out, outLength, got))
            found = Found::notANumber;
        else if (!withinTolerance(expected, got, options.absoluteTolerance, options.relativeTolerance))
            found = Found::outOfTolerance;
    }
    if (found != Found::same) {
        keepHead(place.output, out, outLength);
        keepHead(place.answer, ans, ansLength);
    }
    detail::takeUpTo(output, out + outLength);
    detail::takeUpTo(answer, ans + ansLength);
    return true;
}

// Takes the `count` bytes at `from`, the look-ahead first, of the `rest` in the buffer.
void takeThrough(CheckedStream& s, const unsigned char* from, std::size_t count, std::size_t rest) {
    if (count < rest) {
        detail::takeUpTo(s, from + count);
        return;
    }
    detail::takeUpTo(s, from + count - 1);
    detail::takeNext(s);
}

// Pairs of short tokens taken straight from both buffers, one after another without a call,
// while they are equal (or, comparing numbers, within the tolerance in the common shape),
// each followed by one whitespace byte and the next token: the run of a file of numbers.
// Returns how many pairs it took; it stops before any pair it does not decide, and after a
// pair followed by anything else, with the streams at that pair, or at the whitespace after
// it, as the piecewise path would leave them. Both look-aheads are a token's first byte.
std::size_t compareShortTokens(CheckedStream& output, CheckedStream& answer, const TokenOptions& options,
                               Place& place) {
#ifdef CHECKER_VECTOR_STEPS
    constexpr std::size_t ShortPairs = 32;
    if (!detail::lookAheadInBuffer(output) || !detail::lookAheadInBuffer(answer)) return 0;
    StreamFile& fo = output.file;
    StreamFile& fa = answer.file;
    std::size_t o = fo.next - 1, a = fa.next - 1;  // the look-aheads
    // Numbers are read with loads that end at a token's last byte, 16 bytes back.
    const bool numbers = comparesNumbers(options) && o >= 16 && a >= 16, exact = options.caseSensitive;
    std::size_t pairs = 0;
    std::uint64_t lineEnds = 0;
    // Where a token may end among the 32 bytes from `p`: the bytes up to a blank's value,
    // which take in whitespace and 26 with a few other bytes. A pair is taken only when
    // the byte after each token is whitespace indeed.
    auto ends = [](const unsigned char* p) {
        auto upToBlank = [](const unsigned char* at) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(' ')), bytes);
            return static_cast<unsigned>(_mm_movemask_epi8(low));
        };
        return upToBlank(p) | upToBlank(p + 16) << 16;
    };
    constexpr std::uint64_t whitespace = 0x100003E00;  // bit b for each whitespace byte b
    static_assert(whitespace == wordOf(Whitespace, ' '));
    // Every load stays within the 64 bytes from the look-aheads, in the buffers. A step
    // takes at most ShortPairs pairs, so that stretches alike are looked for between steps.
    while (o + 64 <= fo.end && a + 64 <= fa.end && pairs < ShortPairs) {
        const unsigned char* po = fo.buffer + o;
        const unsigned char* pa = fa.buffer + a;
        std::uint32_t outEnds = ends(po), ansEnds = ends(pa);
        if (outEnds == 0 || ansEnds == 0) break;
        auto outLength = static_cast<unsigned>(__builtin_ctz(outEnds));
        auto ansLength = static_cast<unsigned>(__builtin_ctz(ansEnds));
        unsigned char outStop = po[outLength], ansStop = pa[ansLength];
        if ((whitespace >> outStop & whitespace >> ansStop & 1) == 0) break;  // each at most a blank
        // Tokens of other lengths are never equal: their bytes are not looked at.
        bool same = false;
        if (outLength == ansLength) {
            std::uint32_t unequal = differences(po, pa, exact) | differences(po + 16, pa + 16, exact) << 16;
            same = (unequal & ((std::uint32_t{1} << outLength) - 1)) == 0;
        }
        if (!same) {
            double expected, got;
            if (!numbers || quickRealEnding(pa, ansLength, expected) != 1 ||
                quickRealEnding(po, outLength, got) != 1 ||
                !withinTolerance(expected, got, options.absoluteTolerance, options.relativeTolerance))
                break;
        }
        ++pairs;
        o += outLength;
        a += ansLength;
        unsigned char outNext = po[outLength + 1], ansNext = pa[ansLength + 1];
        // A byte up to a blank's value is taken for no token's start: the piecewise path
        // decides on it.
        if (outNext <= ' ' || ansNext <= ' ') break;
        lineEnds += outStop == '\n';
        ++o;
        ++a;
    }
    if (pairs == 0) return 0;
    detail::takeUpTo(output, fo.buffer + o);
    detail::takeUpTo(answer, fa.buffer + a);
    place.token += pairs;
    place.line += lineEnds;
    return pairs;
#else
    (void)output, (void)answer, (void)options, (void)place;
    return 0;
#endif
}

// How many steps to take before the next look for an identical stretch, after a look that
// found none; with the pairs a step of `compareShortTokens` takes, files that differ
// everywhere pay for one look in some 32 tokens, and files alike again are found soon.
constexpr std::uint32_t IdenticalBackoff = 1;

// The stretch that both buffers hold alike from the look-aheads on, taken at once up to the
// end of its last token, or its last line: equal bytes are equal tokens, whitespace and
// lines whatever the options, and the streams stand where the piecewise path would have
// them, at a whitespace run's start or a line's. Its LFs and its tokens are counted as the
// piecewise path counts them. False, with nothing taken, when the stretch is
// short or ends no token (a 26 cuts it: nothing after one is data).
bool passIdentical(CheckedStream& output, CheckedStream& answer, Place& place, bool lines) {
    if (place.lookAgainIn != 0) {
        --place.lookAgainIn;
        return false;
    }
    const unsigned char* out = detail::lookAheadInBuffer(output);
    const unsigned char* ans = detail::lookAheadInBuffer(answer);
    constexpr std::size_t least = 64;
    std::size_t outRest = out ? static_cast<std::size_t>(output.file.buffer + output.file.end - out) : 0;
    std::size_t ansRest = ans ? static_cast<std::size_t>(answer.file.buffer + answer.file.end - ans) : 0;
    std::size_t count = outRest < ansRest ? outRest : ansRest;
    std::size_t same = count < least ? 0 : detail::firstDifference(out, ans, count, true);
    if (same < least) {
        place.lookAgainIn = IdenticalBackoff;
        return false;
    }
    std::uint64_t lineEnds = 0, starts = 0;
    std::size_t last = 0;  // where the stretch taken ends: its last token's end, or line's
    detail::countStretch(out, same, lines, lineEnds, starts, last);
    if (last == 0) return false;
    place.line += lineEnds;
    if (!lines) place.token += starts;
    takeThrough(output, out, last, outRest);
    takeThrough(answer, ans, last, ansRest);
    return true;
}

}  // namespace

Found compareNextToken(CheckedStream& output, CheckedStream& answer, const TokenOptions& options, Place& place) {
    if (options.spaceChangeSensitive) {
        if (passIdentical(output, answer, place, false)) return Found::same;
        // The run's LFs count once it is found equal: a difference is placed where it starts.
        std::uint64_t lineEnds = 0;
        Side out{output, place.output, nullptr, &lineEnds};
        Side ans{answer, place.answer, nullptr, nullptr};
        if (!compareRuns(out, ans, true, true, false)) return Found::differentSpace;
        // After the answer's end, as below: what follows is placed after its last token.
        if (!isAtEnd(answer)) place.line += lineEnds;
    } else {
        skipWhitespace(answer, nullptr);
        // After the answer's last token the output may hold whitespace alone, however much:
        // its LFs are not counted there, which would cost more than the skip itself.
        skipWhitespace(output, isAtEnd(answer) ? nullptr : &place.line);
    }
    bool outputAtEnd = isAtEnd(output);
    if (isAtEnd(answer)) {
        if (outputAtEnd) return Found::end;
        ++place.token;
        headOf(output, place.output);
        place.answer = Head{{}, false, true};
        return Found::outputGoesOn;
    }
    if (outputAtEnd) {
        ++place.token;
        place.output = Head{{}, false, true};
        headOf(answer, place.answer);
        return Found::outputEnded;
    }
    if (!options.spaceChangeSensitive) {
        if (passIdentical(output, answer, place, false)) return Found::same;
        if (compareShortTokens(output, answer, options, place) != 0) return Found::same;
    }
    ++place.token;
    Found found;
    if (compareWholeTokens(output, answer, options, place, found)) return found;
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
        // What is left of the other must be blank lines. In the answer the line of its first
        // token is the difference's; the output's LFs are not counted, as by tokens.
        CheckedStream& rest = outputAtEnd ? answer : output;
        skipWhitespace(rest, outputAtEnd ? &place.line : nullptr);
        if (isAtEnd(rest)) return Found::end;
        place.token = 1;
        Head& none = outputAtEnd ? place.output : place.answer;
        none = Head{{}, false, true};
        headOf(rest, outputAtEnd ? place.answer : place.output);
        return outputAtEnd ? Found::outputEnded : Found::outputGoesOn;
    }
    if (passIdentical(output, answer, place, true)) return Found::same;
    constexpr TokenOptions exact{true, false, -1, -1};
    place.token = 0;
    for (;;) {
        skipSpace(output, LineSpace, [](unsigned char b) { return isLineSpace(b); }, nullptr);
        skipSpace(answer, LineSpace, [](unsigned char b) { return isLineSpace(b); }, nullptr);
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
        Found found;
        if (compareWholeTokens(output, answer, exact, place, found)) {
            if (found != Found::same) return found;
            continue;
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

void detail::countStretchPlain(const unsigned char* from, std::size_t count, bool lines, std::uint64_t& lineEnds,
                               std::uint64_t& starts, std::size_t& last) {
    std::uint64_t ends = 0, begun = 0;
    lineEnds = starts = 0;
    last = 0;
    bool afterSpace = true;
    for (std::size_t k = 0; k < count && from[k] != EndMarker; ++k) {
        bool space = isWhitespace(from[k]);
        if (!lines && space && !afterSpace) {
            last = k;
            lineEnds = ends;
            starts = begun;
        }
        begun += afterSpace && !space;
        afterSpace = space;
        ends += from[k] == '\n';
        if (lines && from[k] == '\n') {
            last = k + 1;
            lineEnds = ends;
        }
    }
}

#ifdef CHECKER_VECTOR_STEPS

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

// As the plain count, 16 bytes at a time: each block's starts of tokens and LFs are added
// up, and at the last bound among them the totals before it are kept.
void detail::countStretch(const unsigned char* from, std::size_t count, bool lines, std::uint64_t& lineEnds,
                          std::uint64_t& starts, std::size_t& last) {
    std::uint64_t ends = 0, begun = 0;
    lineEnds = starts = 0;
    last = 0;
    unsigned before = 1;  // whether the byte before the block is whitespace
    std::size_t n = 0;
    // The last block with a bound, its masks and the totals before it, chosen without a
    // branch: nearly every block holds one, and only the last one's matters.
    std::size_t boundBlock = count;
    unsigned boundMask = 0, boundLf = 0, boundBegins = 0;
    std::uint64_t boundEnds = 0, boundBegun = 0;
    for (; n + 16 <= count; n += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n));
        auto marker = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(EndMarker))));
        if (marker != 0) break;  // the plain count takes the block up to the 26
        unsigned white = stops(bytes, true) ^ 0xFFFFu;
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
        last = boundBlock + at + lines;
        lineEnds = boundEnds + static_cast<unsigned>(__builtin_popcount(boundLf & upTo));
        starts = boundBegun + static_cast<unsigned>(__builtin_popcount(boundBegins & upTo));
    }
    if (n == count || from[n] == EndMarker) return;
    std::uint64_t tailEnds, tailStarts;
    std::size_t tailLast;
    countStretchPlain(from + n, count - n, lines, tailEnds, tailStarts, tailLast);
    // The plain count takes the byte before the tail for whitespace. When it was none, a
    // whitespace byte first in the tail ends a token, and a token byte there starts none.
    bool firstWhite = isWhitespace(from[n]);
    if (!lines && !before && firstWhite && tailLast == 0) {
        last = n;
        lineEnds = ends;
        starts = begun;
        return;
    }
    if (tailLast == 0) return;
    if (!before && !firstWhite) --tailStarts;
    last = n + tailLast;
    lineEnds = ends + tailEnds;
    starts = begun + tailStarts;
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
void detail::countStretch(const unsigned char* from, std::size_t count, bool lines, std::uint64_t& lineEnds,
                          std::uint64_t& starts, std::size_t& last) {
    countStretchPlain(from, count, lines, lineEnds, starts, last);
}
std::size_t detail::runLength(const unsigned char* from, std::size_t count, bool space) {
    return runLengthPlain(from, count, space);
}
std::size_t detail::firstDifference(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact) {
    return firstDifferencePlain(a, b, count, exact);
}
#endif

}  // namespace checker
