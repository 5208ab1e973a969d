// The comparisons' kernel table of the vector build, filled by the first call through it
// with the kernels that the processor runs.
#include "checker/x86/kernels.h"

namespace checker {
namespace {

using namespace x86;

// The vector kernels that the processor runs, fastest first.
void addVectorKernels(detail::CompareKernels& table) {
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2"), popcnt = __builtin_cpu_supports("popcnt");
    // The pairs' AVX2 loop also counts and masks bits with BMI1 and BMI2, which every
    // processor with AVX2 has but for a few; those take the SSE2 loop.
    const bool bmi = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    detail::append(table.runLengths, runLengthSse2);
    detail::append(table.differs, firstDifferenceSse2);
    appendIf(avx2, table.alikes, alikeLengthAvx2);
    detail::append(table.alikes, alikeLengthSse2);
    appendIf(avx2, table.sameTokens, sameTokenLengthAvx2);
    detail::append(table.sameTokens, sameTokenLengthSse2);
    appendIf(avx2 && popcnt, table.stretches, countStretchAvx2);
    appendIf(popcnt, table.stretches, countStretchPopcnt);
    detail::append(table.stretches, countStretchSse2);
    appendIf(avx2 && popcnt && bmi, table.pairs, takePairsAvx2);
    detail::append(table.pairs, takePairsSse2);
}

// The vector kernels that the processor runs, fastest first, then the plain ones.
void fillCompareKernels() {
    detail::CompareKernels table{};
    addVectorKernels(table);
    detail::append(table.runLengths, detail::runLengthPlain);
    detail::append(table.differs, detail::firstDifferencePlain);
    detail::append(table.stretches, detail::countStretchPlain);
    detail::append(table.alikes, detail::alikeLengthPlain);
    detail::append(table.sameTokens, detail::sameTokenLengthPlain);
    detail::append(table.pairs, detail::takePairsPlain);
    detail::compareKernels = table;
}

std::size_t runOnFirstCall(const unsigned char* from, std::size_t count, bool space) {
    fillCompareKernels();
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

constinit detail::CompareKernels detail::compareKernels{{runOnFirstCall},      {differOnFirstCall},
                                                        {stretchOnFirstCall},  {alikeOnFirstCall},
                                                        {sameTokenOnFirstCall}, {pairsOnFirstCall}};

const detail::CompareKernels& detail::filledCompareKernels() {
    if (compareKernels.runLengths[0] == runOnFirstCall) fillCompareKernels();
    return compareKernels;
}

}  // namespace checker
