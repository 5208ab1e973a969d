// The inline parts of the readers (checker/readers.h), for the compiler alone: a checker
// needs only the contract there.
#pragma once

#include <cstdint>
#include <cstring>

#include "checker/stream.h"
#include "checker/text.h"
#include "checker/vector.h"

#ifdef CHECKER_VECTOR_STEPS
#include "checker/x86/steps.h"
#endif

namespace checker {

namespace detail {
// Each reader has two tiers: a view path, a pure function of the bytes buffered from the
// look-ahead on that decides the common case when the token or line lies whole in them,
// followed by the byte that ends it, and says how many bytes it consumed; and the
// byte-by-byte path, which reads further blocks, meets the end of the stream and reports
// every fault. A view path that does not decide consumes nothing. The common cases of
// `readLongInt` and `readLine` stand here, inline, so that a caller's loop makes no call
// for them; the rest is out of line.

// The value of the `n` decimal digits at `p`, 1 to 8 of them, added up eight bytes at once
// on a little-endian processor: the digits are moved to the top of the word, below them
// stand zeros, and pairs, fours and eights are joined by multiplications. Eight bytes at
// `p` are readable; bytes after the digits may borrow, but only from bytes that the shift
// drops.
inline std::uint64_t digitValue(const unsigned char* p, unsigned n) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    word = (word - 0x3030303030303030u) << (8 * (8 - n));
    word = word * 10 + (word >> 8);
    return ((word & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
            ((word >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >> 32;
}

// `bits` negated modulo 2^32 when `negative`, as two's complement. Without a branch: the
// signs of a file's integers follow no pattern a processor could predict.
[[gnu::always_inline]] inline std::int32_t withSign(std::uint32_t bits, bool negative) {
    std::uint32_t mask = 0u - static_cast<std::uint32_t>(negative);
    return static_cast<std::int32_t>((bits ^ mask) - mask);
}

#ifdef CHECKER_VECTOR_STEPS
// The common integer at once, from the 16 bytes at the look-ahead: at most one blank, a
// minus sign, 1 to 10 decimal digits within the range, and the blank that ends the token,
// all among the 16 and buffered. Its bounds come from the mask of the bytes up to 32 in
// one load, so the next token's place is known a few instructions after this one's; its
// digits are checked and added up aside, from a load that ends at the token. The bytes
// consumed, up to the blank after the token; 0 for anything else, which the next tier
// reads.
[[gnu::always_inline]] inline std::size_t shortInteger(View ahead, std::int32_t& value) {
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

// The common line at once: a line of at most 31 bytes from the look-ahead whose end, an
// LF or a CR, is the first of `low`'s bits, the bytes up to a CR among the 32 there, and
// the byte after it buffered too. The 32 bytes are stored into `line` whole (those past
// the line are not part of it), and the bytes consumed returned, the line end with them as
// `skipLine` would take it; 0, with `line` untouched, for anything else.
[[gnu::always_inline]] inline std::size_t shortLine(View ahead, std::uint32_t low, Text& line) {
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
#endif

// Everything but the common case of `shortInteger`, out of line so that the common case
// saves no registers.
[[gnu::noinline]] std::int32_t readLongIntInFull(CheckedStream& stream);

// Everything but the common case of `shortLine`: the line read from the view when it lies
// whole there, else byte by byte; out of line so that the common case saves no registers.
[[gnu::noinline]] void readLineInFull(CheckedStream& stream, Text& line);
}  // namespace detail

inline std::int32_t readLongInt(CheckedStream& stream) {
#ifdef CHECKER_VECTOR_STEPS
    std::int32_t value;
    if (std::size_t n = detail::shortInteger(detail::buffered(stream), value)) {
        detail::consume(stream, n);
        return value;
    }
#endif
    return detail::readLongIntInFull(stream);
}

inline Text readLine(CheckedStream& stream) {
    Text line;
#ifdef CHECKER_VECTOR_STEPS
    if (std::size_t n = detail::shortLine(detail::buffered(stream), detail::mappedLineEnds(stream), line)) {
        detail::consume(stream, n);
        return line;
    }
#endif
    detail::readLineInFull(stream, line);
    return line;
}

}  // namespace checker
