// Decimals valued from one load that ends at their last byte: the quick path of the
// numbers in a stream's buffer (checker/compare/numbers.cpp) and of the pairs of short
// tokens (checker/x86/pairs.h).
#pragma once

#include <cstdint>

#include "checker/detail/digits.h"
#include "checker/x86/sse2.h"

namespace checker::detail {

// The value of a token of `length` bytes at `p`, whose 16 bytes before its last can be
// loaded, in the commonest shape (an optional sign, then at most 16 digits and points, one
// point at most, the digits' number at most 2^53): true with the value, correctly rounded
// by one division; false for any other token, which `realOf` decides. Inline, so that the
// pairs of short tokens make no call for it.
[[gnu::always_inline]] inline bool quickRealEnding(const unsigned char* p, unsigned length, double& value) {
    bool negative = *p == '-';
    unsigned lead = unsigned{negative} | unsigned{*p == '+'};
    unsigned body = length - lead;  // the bytes after the sign, 16 at most
    if (body - 1 >= 16) return false;
    std::uint64_t number;
    int point;
    if (!x86::pointedDigitsEndingAt(p + length, body, number, point) || number > (std::uint64_t{1} << 53)) return false;
    // The power of ten by the point's place: 10^0 with none, else one for each byte after it.
    static constexpr double divisors[17] = {1e0, 1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9, 1e8,
                                            1e7, 1e6,  1e5,  1e4,  1e3,  1e2,  1e1,  1e0};
    value = withSignBit(static_cast<double>(static_cast<std::int64_t>(number)) / divisors[point + 1], negative);
    return true;
}

}  // namespace checker::detail
