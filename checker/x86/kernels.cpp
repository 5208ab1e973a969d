// The one place in the library that asks the processor what it runs.
#include "checker/x86/kernels.h"

namespace checker::x86 {

void addKernels(detail::Kernels& table) {
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2");
    std::size_t scanners = 0, mappers = 0, stretches = 0;
    if (avx2) {
        table.scanners[scanners++] = scanRunAvx2;
        table.mappers[mappers++] = mapBytesAvx2;
    }
    table.mappers[mappers++] = mapBytesSse2;
    table.runLengths[0] = runLengthSse2;
    table.differs[0] = firstDifferenceSse2;
    table.alikes[0] = alikeLengthSse2;
    std::size_t sameTokens = 0;
    if (avx2) table.sameTokens[sameTokens++] = sameTokenLengthAvx2;
    table.sameTokens[sameTokens++] = sameTokenLengthSse2;
    if (__builtin_cpu_supports("popcnt")) table.stretches[stretches++] = countStretchPopcnt;
    table.stretches[stretches++] = countStretchSse2;
}

}  // namespace checker::x86
