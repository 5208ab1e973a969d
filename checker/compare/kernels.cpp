// The comparisons' kernel table and their plain kernels, byte by byte, which every vector
// kernel of checker/x86/ follows.
#include "checker/detail/compare_kernels.h"

#ifdef CHECKER_VECTOR_STEPS
#include "checker/x86/kernels.h"
#endif

namespace checker {
namespace {

// Setting bit 0x20 turns A-Z into a-z, and the unsigned subtraction wraps for bytes below 'a', so
// one comparison checks both ends of the range. 'Q' (0x51) becomes 0x71, 16 past 'a', and is
// folded; '[' (0x5B) becomes 0x7B, 26 past 'a', and stays itself, so it never equals '{'.
constexpr unsigned char folded(unsigned char b) {
    return static_cast<unsigned char>(static_cast<unsigned>(b | 0x20u) - 'a' < 26u ? b | 0x20u : b);
}

}  // namespace

std::size_t detail::runLengthPlain(const unsigned char* from, std::size_t count, bool space) {
    std::size_t n = 0;
    while (n < count && isWhitespace(from[n]) == space) ++n;
    return n;
}

// Returns `count` when no byte differs; compareRuns relies on this, testing the result against the
// length it passed.
std::size_t detail::firstDifferencePlain(const unsigned char* a, const unsigned char* b, std::size_t count,
                                         bool exact) {
    std::size_t n = 0;
    if (exact)
        while (n < count && a[n] == b[n]) ++n;
    else
        while (n < count && folded(a[n]) == folded(b[n])) ++n;
    return n;
}

// By tokens, the stretch ends right after the last token that whitespace follows within `count`; a
// token touching the end is left out, as it may go on. By lines, it ends after the last LF. For
// "ab c\nd" that gives {0, 2, 4} by tokens and {1, 0, 5} by lines; with nothing complete it is all
// zeros.
detail::Stretch detail::countStretchPlain(const unsigned char* from, std::size_t count, bool lines) {
    Stretch stretch{};
    std::uint64_t ends = 0, begun = 0;
    // A token is counted at its first byte, so `from` must not point inside a token, or the
    // token's rest would count as a new one.
    bool afterSpace = true;
    for (std::size_t k = 0; k < count; ++k) {
        bool space = isWhitespace(from[k]);
        // Taken before `ends` grows, so an LF that closes the token at `k` lies outside the
        // stretch and is not counted; by lines the LF belongs to the stretch, hence the later
        // step.
        if (!lines && space && !afterSpace) stretch = {ends, begun, k};
        begun += afterSpace && !space;
        afterSpace = space;
        ends += from[k] == '\n';
        if (lines && from[k] == '\n') stretch = {ends, 0, k + 1};
    }
    return stretch;
}

// Bytes are paired by position, so whitespace runs of unequal length stop it: "a  b" against "a b"
// gives 2.
std::size_t detail::alikeLengthPlain(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                                     Spaces spaces) {
    std::size_t n = 0;
    for (; n < count; ++n) {
        unsigned char x = a[n], y = b[n];
        if (x == y || (!exact && folded(x) == folded(y))) continue;
        if (spaces == Spaces::same || !isWhitespace(x) || !isWhitespace(y)) break;
        // An LF pairs only with an LF here: "a\nb" against "a b" gives 1, though both bytes are
        // whitespace.
        if (spaces == Spaces::insideLine && (x == '\n' || y == '\n')) break;
    }
    return n;
}

// Only `a` is tested for whitespace, since a byte of `b` that matches a non-whitespace byte is
// none either. A result below `count` does not tell a token's end from a difference; the caller
// must look.
std::size_t detail::sameTokenLengthPlain(const unsigned char* a, const unsigned char* b, std::size_t count,
                                         bool exact) {
    std::size_t n = 0;
    while (n < count && !isWhitespace(a[n]) && (a[n] == b[n] || (!exact && folded(a[n]) == folded(b[n])))) ++n;
    return n;
}

detail::PairsTaken detail::takePairsPlain(View, View, const PairRules&) { return {}; }

#ifdef CHECKER_VECTOR_STEPS
namespace {

// Declared ahead because the table's initializer names these functions, while their bodies read
// the table.
std::size_t runOnFirstCall(const unsigned char* from, std::size_t count, bool space);
std::size_t differOnFirstCall(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);
detail::Stretch stretchOnFirstCall(const unsigned char* from, std::size_t count, bool lines);
std::size_t alikeOnFirstCall(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                             detail::Spaces spaces);
std::size_t sameTokenOnFirstCall(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);
detail::PairsTaken pairsOnFirstCall(detail::View out, detail::View ans, const detail::PairRules& rules);

}  // namespace

// Constant initialization makes the table callable even from other static initializers. The first
// call through any list fills all of them.
constinit detail::CompareKernels detail::compareKernels{{runOnFirstCall},      {differOnFirstCall},
                                                        {stretchOnFirstCall},  {alikeOnFirstCall},
                                                        {sameTokenOnFirstCall}, {pairsOnFirstCall}};

namespace {

// The vector kernels that the processor runs, fastest first, then the plain ones.
void fillCompareKernels() {
    // Built apart and assigned at the end, so the first-call entries stay in place until every
    // list is complete.
    detail::CompareKernels table{};
    x86::addCompareKernels(table);
    // The plain kernels go in last, so entry 0 is valid even when the processor gets no vector
    // kernel for a list.
    x86::append(table.runLengths, detail::runLengthPlain);
    x86::append(table.differs, detail::firstDifferencePlain);
    x86::append(table.stretches, detail::countStretchPlain);
    x86::append(table.alikes, detail::alikeLengthPlain);
    x86::append(table.sameTokens, detail::sameTokenLengthPlain);
    x86::append(table.pairs, detail::takePairsPlain);
    detail::compareKernels = table;
}

std::size_t runOnFirstCall(const unsigned char* from, std::size_t count, bool space) {
    fillCompareKernels();
    // Entry 0 is no longer this function after the fill, so the call goes on to a real kernel and
    // does not recurse.
    return detail::compareKernels.runLengths[0](from, count, space);
}

std::size_t differOnFirstCall(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact) {
    fillCompareKernels();
    return detail::compareKernels.differs[0](a, b, count, exact);
}

detail::Stretch stretchOnFirstCall(const unsigned char* from, std::size_t count, bool lines) {
    fillCompareKernels();
    return detail::compareKernels.stretches[0](from, count, lines);
}

std::size_t alikeOnFirstCall(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                             detail::Spaces spaces) {
    fillCompareKernels();
    return detail::compareKernels.alikes[0](a, b, count, exact, spaces);
}

std::size_t sameTokenOnFirstCall(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact) {
    fillCompareKernels();
    return detail::compareKernels.sameTokens[0](a, b, count, exact);
}

detail::PairsTaken pairsOnFirstCall(detail::View out, detail::View ans, const detail::PairRules& rules) {
    fillCompareKernels();
    return detail::compareKernels.pairs[0](out, ans, rules);
}

}  // namespace

// For callers that need the real kernels without having called one first. Testing one list is
// enough, as the fill replaces the whole table.
const detail::CompareKernels& detail::filledCompareKernels() {
    if (compareKernels.runLengths[0] == runOnFirstCall) fillCompareKernels();
    return compareKernels;
}
#else
// Without the vector steps the table holds the plain kernels alone from the start.
constinit detail::CompareKernels detail::compareKernels{{detail::runLengthPlain},
                                                        {detail::firstDifferencePlain},
                                                        {detail::countStretchPlain},
                                                        {detail::alikeLengthPlain},
                                                        {detail::sameTokenLengthPlain},
                                                        {detail::takePairsPlain}};

const detail::CompareKernels& detail::filledCompareKernels() { return compareKernels; }
#endif

}  // namespace checker
