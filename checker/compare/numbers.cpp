// Numbers valued where they stand in a stream's buffer, by the first of three tiers that
// decides, each kept because it pays:
//   Short      a vector build's step: a short token's digits joined from one load that
//              ends at the token, which the pairs of short tokens take too;
//   Whole      a token in the commonest shape valued by one division of its digits by a
//              power of ten, which rounds once (in a plain build, 10^7 reals within 10^-6
//              took 737 ms with it and 1172 with the full scan alone);
//   Piecewise  the full scan of real.cpp.
#include <cstring>

#include "checker/detail/compare.h"
#include "checker/detail/digits.h"
#include "checker/detail/steps.h"

namespace checker::detail {
namespace {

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
    for (; n > 8; n -= 8, p += 8) value = value * 100000000u + digitValue(p, 8);
    return n == 0 ? value : value * tens[n] + digitValue(p, n);
}

// The whole tier: the value of a whole token in its commonest shape, an optional sign, then
// digits with at most one point among them, 19 digits at most, when a double holds the
// digits and their power of ten exactly, so that one operation rounds once: true with the
// value, false when the full scan must decide.
bool realWhole(const unsigned char* p, std::size_t length, double& value) {
    bool negative = *p == '-';
    unsigned lead = unsigned{negative} | unsigned{*p == '+'};  // no branch on an unpredictable sign
    if (length > 32 || length <= lead) return false;
    auto n = static_cast<unsigned>(length);
    unsigned point = n;
    for (unsigned k = lead; k < n; ++k) {
        if (isDigit(p[k])) continue;
        if (p[k] != '.' || point != n) return false;
        point = k;
    }
    unsigned whole = point - lead, decimals = point == n ? 0 : n - point - 1;
    if (whole + decimals == 0 || whole + decimals > 19 || decimals > 22) return false;
    std::uint64_t digits = digitsValue(p + lead, whole);
    if (decimals != 0) digits = digits * tens[decimals] + digitsValue(p + point + 1, decimals);
    if (digits > (std::uint64_t{1} << 53)) return false;
    value = withSignBit(static_cast<double>(digits) / exactPowers[decimals], negative);
    return true;
}

}  // namespace

namespace {
constinit NearTable near{};
}  // namespace

const NearTable& nearTable(const TokenOptions& options) {
    if (near.filled && near.absolute == options.absoluteTolerance && near.relative == options.relativeTolerance)
        return near;
    near.absolute = options.absoluteTolerance;
    near.relative = options.relativeTolerance;
    double up[33], down[33];  // 10^e and 10^-e
    up[0] = down[0] = 1;
    for (unsigned e = 1; e < 33; ++e) {
        up[e] = up[e - 1] * 10;
        down[e] = down[e - 1] / 10;
    }
    for (unsigned first = 0; first < 2; ++first)
        for (unsigned whole = 0; whole < 32; ++whole) {
            double least = first && whole > 0 ? up[whole - 1] : 0;
            double scaled = near.relative * least;
            double allowance = near.absolute > scaled ? near.absolute : scaled;
            unsigned alike = 1;  // a pair with no decimal alike is valued
            // Each side's bound widened by far more than any rounding of these sums.
            while (alike < 32 && (down[alike] + 1e-15 * up[whole]) * (1 + 1e-7) > allowance * (1 - 1e-7)) ++alike;
            near.leastAlike[first][whole] = static_cast<std::uint8_t>(alike);
        }
    near.filled = true;
    return near;
}

bool realOf(const unsigned char* p, std::size_t length, double& value) {
    if (realShort(p, length, value) || realWhole(p, length, value)) return true;
    return parseReal({reinterpret_cast<const char*>(p), length}, value);
}

}  // namespace checker::detail
