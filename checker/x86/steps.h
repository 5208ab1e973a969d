// The named steps of the vector build, with SSE2, which every x86-64 processor has: the
// same names and contracts as checker/plain/steps.h, whose results each gives, but faster.
// checker/detail/steps.h chooses between the two files; nothing else includes this one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "checker/bytes.h"
#include "checker/detail/buffer.h"
#include "checker/detail/digits.h"
#include "checker/text.h"
#include "checker/x86/decimals.h"
#include "checker/x86/sse2.h"

namespace checker::detail {

// The common integer at once, from the 16 bytes at the look-ahead: at most one blank, a
// minus sign, 1 to 10 decimal digits within the range, and the blank that ends the token,
// all among the 16 and buffered. Its bounds come from the mask of the bytes up to 32 in
// one load, so the next token's place is known a few instructions after this one's; its
// digits are checked and added up aside, from a load that ends at the token. The bytes
// consumed, up to the blank after the token; 0 for anything else, which the next tier
// reads.
[[gnu::always_inline]] inline std::size_t integerShort(View ahead, std::int32_t& value) {
    if (ahead.count <= 16) return 0;
    const unsigned char* p = ahead.bytes;
    // Bytes up to 32: the blanks among them, and the other control bytes, which the checks
    // below send to the next tier.
    const unsigned low = x86::atMost(x86::load16(p), ' ');
    // The token starts after one low byte at most, and `stop` is the first low byte after
    // its start: 16 when none is among the 16, or 1 when two low bytes lead; either leaves
    // no room for 1 to 10 digits, and the length test below sends both away.
    unsigned first = low & 1u;
    auto stop = static_cast<unsigned>(__builtin_ctz((low & ~1u) | 0x10000u));
    // A minus sign is read here; a plus sign, rare in any output, is left to the next tier.
    bool negative = p[first] == '-';
    unsigned start = first + negative;
    unsigned n = stop - start;
    if (n - 1 >= 10) return 0;
    // Now p[stop] and, when it leads, p[0] are at most 32: each bit test is one shift of a
    // constant word. Both must be blanks; a token that starts at p[0] is tested as if a
    // blank stood before it.
    const unsigned lead = first ? p[0] : ' ';
    bool framed = (BlankWord >> p[stop]) & (BlankWord >> lead) & 1u;
    // The token is a sign and digits exactly when the n bytes before `stop` are digits.
    std::uint64_t magnitude;
    if (!framed || !x86::digitsEndingAt(p + stop, n, magnitude) || magnitude > 2147483647u + negative) return 0;
    value = withSign(static_cast<std::uint32_t>(magnitude), negative);
    return stop;
}

// The bytes of two texts of one length are the same: 32 bytes at a time, inline, since a
// call of memcmp for each of the short lines a checker mostly compares cost as much as
// reading them. A text of up to 32 bytes is one block, so no branch depends on where in
// that range its length lies. The last block is moved back to end at the 255th byte when
// it would pass it, and in it the bytes at and past `length`, which are not defined, are
// masked out. The lengths are compared on their own, before: one load over the length
// byte and the bytes, which a reader has just stored apart, would wait until both stores
// reach the cache, and cost more than the test.
[[gnu::always_inline]] inline bool sameBytes(const Text& a, const Text& b) {
    const unsigned length = a.length;
    // How many of the 32 bytes from `from` on are equal before the first that differs; 32
    // when none does.
    auto equalRun = [&](unsigned from) {
        return static_cast<unsigned>(__builtin_ctzll(~std::uint64_t{x86::equalMask32(a.bytes + from, b.bytes + from)}));
    };
    if (length <= 32) return equalRun(0) >= length;
    unsigned from = 0;
    for (; length - from > 32; from += 32)
        if (equalRun(from) != 32) return false;
    if (from > MaxTextLength - 32) from = MaxTextLength - 32;
    return equalRun(from) >= length - from;
}

// Maps the bytes from the look-ahead's 64-byte block on, a few kilobytes of them and no
// further than the buffer holds, when the map does not reach 32 bytes past the
// look-ahead yet; true when it now does and 33 bytes are buffered from the look-ahead on.
bool mapLines(StreamBuffer& f);

// The line map's bits of the 32 bytes from the look-ahead, bit k for a byte at most a CR,
// when the map covers them and 33 bytes are buffered; 0 otherwise.
inline std::uint32_t mappedLineEnds(const StreamBuffer& f) {
    if (f.next >= f.lineQuickEnd) return 0;
    std::uint64_t word;
    __builtin_memcpy(&word, f.lineMap + f.next / 8, sizeof word);
    return static_cast<std::uint32_t>(word >> (f.next % 8));
}

// A line of at most 31 bytes from the look-ahead whose end, an LF or a CR, is the first
// of `low`'s bits (the line map's), the bytes up to a CR among the 32 there, and the byte
// after it buffered too. The 32 bytes are stored into `line` whole (those past the line
// are not part of it), and the bytes consumed returned, the line end with them as
// `skipLine` would take it; 0, with `line` untouched, for anything else.
[[gnu::always_inline]] inline std::size_t lineShort(View ahead, std::uint32_t low, Text& line) {
    if (low == 0) return 0;
    const auto length = static_cast<unsigned>(__builtin_ctz(low));
    // Past an LF or a lone CR, past both bytes of a CR LF. An LF, the usual end, is taken
    // on a branch that the processor predicts, so that the next line's place waits on the
    // count alone.
    std::size_t after = length + 1;
    unsigned char lineEnd = ahead.bytes[length];
    if (__builtin_expect(lineEnd != '\n', 0)) {
        if (lineEnd != '\r') return 0;
        if (ahead.bytes[after] == '\n') ++after;
    }
    x86::copy32(line.bytes, ahead.bytes);
    line.length = static_cast<std::uint8_t>(length);
    return after;
}

// The line at the start of `ahead`, up to its line end before `limit` bytes, copied to
// `to`; the line end's index, or `limit` when none comes first. `to` has room for
// MaxTextLength bytes, and `limit` is at most one more; bytes past the line may be written.
// 32 bytes at a time, stored whole into the text (in the last block the second half is
// moved back to end at the text's last byte); a line of up to 31 bytes is found in one
// step. Up to 32 bytes past the limit are loaded, which the buffer's back holds.
inline std::size_t copyLine(View ahead, std::size_t limit, char* to) {
    for (std::size_t n = 0; n < limit; n += 32) {
        std::uint32_t ends = x86::copyLineBlock(ahead.bytes, n, to, MaxTextLength);
        if (ends) {
            std::size_t end = n + static_cast<unsigned>(__builtin_ctz(ends));
            return end < limit ? end : limit;
        }
    }
    return limit;
}

// How many decimal digits stand at `p`, up to 16; 16 bytes at `p` are readable.
inline unsigned leadingDigits(const unsigned char* p) {
    return static_cast<unsigned>(__builtin_ctz(~x86::digitMask(p)));
}

// The length of the token at the start of `ahead`, whose first byte is no whitespace, when
// it ends among the 32 bytes after its first and more than 33 are buffered; 0 otherwise.
inline std::size_t shortTokenLength(View ahead) {
    if (ahead.count <= 33) return 0;
    std::uint32_t ends = x86::whitespaceMask(x86::load16(ahead.bytes + 1)) |
                         x86::whitespaceMask(x86::load16(ahead.bytes + 17)) << 16;
    return ends != 0 ? 1 + static_cast<unsigned>(__builtin_ctz(ends)) : 0;
}

// The value of a whole token of `length` bytes at `p` in a buffer in the commonest shape,
// of at most 17 bytes: true with the value; false for any other, which the next tier
// decides.
[[gnu::always_inline]] inline bool realShort(const unsigned char* p, std::size_t length, double& value) {
    return length <= 17 && quickRealEnding(p, static_cast<unsigned>(length), value);
}

}  // namespace checker::detail
