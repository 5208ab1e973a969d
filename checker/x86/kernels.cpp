// The one place in the library that asks the processor what it runs.
#include "checker/x86/kernels.h"

namespace checker::x86 {

void addKernels(detail::RunScanner*& scanner, detail::ByteMapper*& mapper) {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        *scanner++ = scanRunAvx2;
        *mapper++ = mapBytesAvx2;
    }
    *mapper++ = mapBytesSse2;
}

}  // namespace checker::x86
