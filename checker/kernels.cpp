// The kernel table and the plain kernels, byte by byte, which every vector kernel of
// checker/x86/ follows.
#include "checker/detail/buffer.h"

#ifdef CHECKER_VECTOR_STEPS
#include "checker/x86/kernels.h"
#endif

namespace checker {
namespace {

constexpr unsigned char folded(unsigned char b) {
    return static_cast<unsigned char>(static_cast<unsigned>(b | 0x20u) - 'a' < 26u ? b | 0x20u : b);
}

}  // namespace

std::size_t detail::scanRunPlain(const unsigned char* from, std::size_t count, const CharSet& set, bool member,
                                 char* to) {
    std::size_t n = 0;
    for (; n < count && set.contains(from[n]) == member; ++n)
        if (to) to[n] = static_cast<char>(from[n]);
    return n;
}

void detail::mapBytesPlain(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map) {
    for (std::size_t k = 0; k < count; k += 8) {
        unsigned bits = 0;
        for (unsigned j = 0; j < 8; ++j) bits |= unsigned{from[k + j] <= top} << j;
        map[k / 8] = static_cast<unsigned char>(bits);
    }
}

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
        while (n < count && folded(a[n]) == folded(b[n])) ++n;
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
        if (x == y || (!exact && folded(x) == folded(y))) continue;
        if (spaces == Spaces::same || !isWhitespace(x) || !isWhitespace(y)) break;
        if (spaces == Spaces::insideLine && (x == '\n' || y == '\n')) break;
    }
    return n;
}

std::size_t detail::sameTokenLengthPlain(const unsigned char* a, const unsigned char* b, std::size_t count,
                                         bool exact) {
    std::size_t n = 0;
    while (n < count && !isWhitespace(a[n]) && (a[n] == b[n] || (!exact && folded(a[n]) == folded(b[n])))) ++n;
    return n;
}

#ifdef CHECKER_VECTOR_STEPS
namespace {

std::size_t scanOnFirstCall(const unsigned char* from, std::size_t count, const CharSet& set, bool member, char* to);
void mapOnFirstCall(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map);
std::size_t runOnFirstCall(const unsigned char* from, std::size_t count, bool space);
std::size_t differOnFirstCall(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);
detail::Stretch stretchOnFirstCall(const unsigned char* from, std::size_t count, bool lines);
std::size_t alikeOnFirstCall(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                             detail::Spaces spaces);
std::size_t sameTokenOnFirstCall(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);

}  // namespace

constinit detail::Kernels detail::kernels{{scanOnFirstCall},    {mapOnFirstCall},     {runOnFirstCall},
                                          {differOnFirstCall},  {stretchOnFirstCall}, {alikeOnFirstCall},
                                          {sameTokenOnFirstCall}};

namespace {

// The vector kernels that the processor runs, fastest first, then the plain ones.
void fillKernels() {
    detail::Kernels table{};
    x86::addKernels(table);
    auto append = [](auto& list, auto plain) {
        std::size_t k = 0;
        while (list[k]) ++k;
        list[k] = plain;
    };
    append(table.scanners, detail::scanRunPlain);
    append(table.mappers, detail::mapBytesPlain);
    append(table.runLengths, detail::runLengthPlain);
    append(table.differs, detail::firstDifferencePlain);
    append(table.stretches, detail::countStretchPlain);
    append(table.alikes, detail::alikeLengthPlain);
    append(table.sameTokens, detail::sameTokenLengthPlain);
    detail::kernels = table;
}

std::size_t scanOnFirstCall(const unsigned char* from, std::size_t count, const CharSet& set, bool member, char* to) {
    fillKernels();
    return detail::kernels.scanners[0](from, count, set, member, to);
}

void mapOnFirstCall(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map) {
    fillKernels();
    detail::kernels.mappers[0](from, count, top, map);
}

std::size_t runOnFirstCall(const unsigned char* from, std::size_t count, bool space) {
    fillKernels();
    return detail::kernels.runLengths[0](from, count, space);
}

std::size_t differOnFirstCall(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact) {
    fillKernels();
    return detail::kernels.differs[0](a, b, count, exact);
}

detail::Stretch stretchOnFirstCall(const unsigned char* from, std::size_t count, bool lines) {
    fillKernels();
    return detail::kernels.stretches[0](from, count, lines);
}

std::size_t alikeOnFirstCall(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                             detail::Spaces spaces) {
    fillKernels();
    return detail::kernels.alikes[0](a, b, count, exact, spaces);
}

std::size_t sameTokenOnFirstCall(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact) {
    fillKernels();
    return detail::kernels.sameTokens[0](a, b, count, exact);
}

}  // namespace

const detail::Kernels& detail::filledKernels() {
    if (kernels.scanners[0] == scanOnFirstCall) fillKernels();
    return kernels;
}
#else
// Without the vector steps the table holds the plain kernels alone from the start.
constinit detail::Kernels detail::kernels{{detail::scanRunPlain},
                                          {detail::mapBytesPlain},
                                          {detail::runLengthPlain},
                                          {detail::firstDifferencePlain},
                                          {detail::countStretchPlain},
                                          {detail::alikeLengthPlain},
                                          {detail::sameTokenLengthPlain}};

const detail::Kernels& detail::filledKernels() { return kernels; }
#endif

}  // namespace checker
