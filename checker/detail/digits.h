// Arithmetic on digits and signs that every build's readers and number paths share, with
// no branch where a file's data would make one unpredictable.
#pragma once

#include <cstdint>
#include <cstring>

namespace checker::detail {

// Powers of ten that a double holds exactly.
inline constexpr double exactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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

// `magnitude` with the sign set as a bit, for the same reason.
inline double withSignBit(double magnitude, bool negative) {
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    bits |= std::uint64_t{negative} << 63;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace checker::detail
