// The one place in the library that asks the processor what it runs.
#include "checker/x86/kernels.h"

namespace checker::x86 {

void addKernels(detail::Kernels& table) {
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2"), popcnt = __builtin_cpu_supports("popcnt");
    // Appends `kernel` to its list, fastest first, when the processor runs it.
    auto add = [](auto& list, auto kernel, bool runs) {
        if (!runs) return;
        std::size_t k = 0;
        while (list[k]) ++k;
        list[k] = kernel;
    };
    add(table.scanners, scanRunAvx2, avx2);
    add(table.mappers, mapBytesAvx2, avx2);
    add(table.mappers, mapBytesSse2, true);
    add(table.runLengths, runLengthSse2, true);
    add(table.differs, firstDifferenceSse2, true);
    add(table.alikes, alikeLengthAvx2, avx2);
    add(table.alikes, alikeLengthSse2, true);
    add(table.sameTokens, sameTokenLengthAvx2, avx2);
    add(table.sameTokens, sameTokenLengthSse2, true);
    add(table.stretches, countStretchAvx2, avx2 && popcnt);
    add(table.stretches, countStretchPopcnt, popcnt);
    add(table.stretches, countStretchSse2, true);
}

}  // namespace checker::x86
