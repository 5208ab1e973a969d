// The comparisons' plain kernels, byte by byte, which every vector kernel of checker/x86/
// follows. The table stands beside the build's kernels: checker/x86/compare_table.cpp or
// checker/plain/compare_kernels.cpp.
#include "checker/detail/compare_kernels.h"

namespace checker {

std::size_t detail::runLengthPlain(const unsigned char* from, std::size_t count, bool space) {
    std::size_t n = 0;
    while (n < count && isWhitespace(from[n]) == space) ++n;
    return n;
}

std::size_t detail::firstDifferencePlain(const unsigned char* a, const unsigned char* b, std::size_t count,
                                         bool exact) {
    std::size_t n = 0;
    if (exact)
        while (n < count && a[n] == b[n]) ++n;
    else
        while (n < count && foldCase(a[n]) == foldCase(b[n])) ++n;
    return n;
}

detail::Stretch detail::countStretchPlain(const unsigned char* from, std::size_t count, bool lines) {
    Stretch stretch{};
    std::uint64_t ends = 0, begun = 0;
    bool afterSpace = true;
    for (std::size_t k = 0; k < count; ++k) {
        bool space = isWhitespace(from[k]);
        if (!lines && space && !afterSpace) stretch = {ends, begun, k};
        begun += afterSpace && !space;
        afterSpace = space;
        ends += from[k] == '\n';
        if (lines && from[k] == '\n') stretch = {ends, 0, k + 1};
    }
    return stretch;
}

std::size_t detail::alikeLengthPlain(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                                     Spaces spaces) {
    std::size_t n = 0;
    for (; n < count; ++n) {
        unsigned char x = a[n], y = b[n];
        if (x == y || (!exact && foldCase(x) == foldCase(y))) continue;
        if (spaces == Spaces::same || !isWhitespace(x) || !isWhitespace(y)) break;
        if (spaces == Spaces::insideLine && (x == '\n' || y == '\n')) break;
    }
    return n;
}

std::size_t detail::sameTokenLengthPlain(const unsigned char* a, const unsigned char* b, std::size_t count,
                                         bool exact) {
    std::size_t n = 0;
    while (n < count && !isWhitespace(a[n]) && (a[n] == b[n] || (!exact && foldCase(a[n]) == foldCase(b[n])))) ++n;
    return n;
}

detail::PairsTaken detail::takePairsPlain(View, View, const PairRules&) { return {}; }

}  // namespace checker
