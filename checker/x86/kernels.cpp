// The one place in the library that asks the processor what it runs.
#include "checker/x86/kernels.h"

namespace checker::x86 {
namespace {

// Appends `kernel` to its list when the processor runs it.
template <typename List, typename Kernel>
void addIf(bool runs, List& list, Kernel kernel) {
    if (runs) detail::append(list, kernel);
}

}  // namespace

}  // namespace checker::x86

namespace checker {

using namespace x86;

void detail::addVectorKernels(Kernels& table) {
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2");
    addIf(avx2, table.scanners, scanRunAvx2);
    addIf(avx2, table.mappers, mapBytesAvx2);
    detail::append(table.mappers, mapBytesSse2);
}

void detail::addVectorCompareKernels(CompareKernels& table) {
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2"), popcnt = __builtin_cpu_supports("popcnt");
    // The pairs' AVX2 loop also counts and masks bits with BMI1 and BMI2, which every
    // processor with AVX2 has but for a few; those take the SSE2 loop.
    const bool bmi = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    detail::append(table.runLengths, runLengthSse2);
    detail::append(table.differs, firstDifferenceSse2);
    addIf(avx2, table.alikes, alikeLengthAvx2);
    detail::append(table.alikes, alikeLengthSse2);
    addIf(avx2, table.sameTokens, sameTokenLengthAvx2);
    detail::append(table.sameTokens, sameTokenLengthSse2);
    addIf(avx2 && popcnt, table.stretches, countStretchAvx2);
    addIf(popcnt, table.stretches, countStretchPopcnt);
    detail::append(table.stretches, countStretchSse2);
    addIf(avx2 && popcnt && bmi, table.pairs, takePairsAvx2);
    detail::append(table.pairs, takePairsSse2);
}

}  // namespace checker
