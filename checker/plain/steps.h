// The named steps of a build without vector instructions: the same names and contracts as
// checker/x86/steps.h, byte by byte, or, where a step is a tier of its own that only a
// vector build has, one that decides nothing, which the compiler removes with its caller's
// branch. checker/detail/steps.h chooses between the two files; nothing else includes
// this one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "checker/bytes.h"
#include "checker/detail/buffer.h"
#include "checker/text.h"

namespace checker::detail {

// The inline tiers of `readLongInt` and `readLine` and the line map they read: none here.
inline std::size_t integerShort(View, std::int32_t&) { return 0; }
inline bool mapLines(StreamBuffer&) { return false; }
inline std::uint32_t mappedLineEnds(const StreamBuffer&) { return 0; }
inline std::size_t lineShort(View, std::uint32_t, Text&) { return 0; }

// The line at the start of `ahead`, up to its line end before `limit` bytes, copied to
// `to`; the line end's index, or `limit` when none comes first. `to` has room for
// MaxTextLength bytes, and `limit` is at most one more. A 256th byte has no room in `to`:
// it is looked at, never stored.
inline std::size_t copyLine(View ahead, std::size_t limit, char* to) {
    const unsigned char* first = ahead.bytes;
    const std::size_t room = limit < MaxTextLength ? limit : MaxTextLength;
    std::size_t n = 0;
    for (; n < room && !isLineEnd(first[n]); ++n) to[n] = static_cast<char>(first[n]);
    if (n == room && n < limit && !isLineEnd(first[n])) ++n;
    return n;
}

// How many decimal digits stand at `p`, up to 16; 16 bytes at `p` are readable.
inline unsigned leadingDigits(const unsigned char* p) {
    unsigned n = 0;
    while (n < 16 && isDigit(p[n])) ++n;
    return n;
}

// The bytes of two texts of one length are the same.
inline bool sameBytes(const Text& a, const Text& b) { return view(a) == view(b); }

// The short token's end and the short real: none found here, the next tier decides.
inline std::size_t shortTokenLength(View) { return 0; }
inline bool realShort(const unsigned char*, std::size_t, double&) { return false; }

}  // namespace checker::detail
