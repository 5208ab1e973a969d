// The stream's kernel table of the vector build, filled by the first call through it with
// the kernels that the processor runs: with checker/x86/compare_table.cpp, the one place
// in the library that asks the processor what it runs.
#include "checker/x86/kernels.h"

namespace checker {
namespace {

// The vector kernels that the processor runs, fastest first, then the plain ones.
void fillKernels() {
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2");
    detail::Kernels table{};
    x86::appendIf(avx2, table.scanners, x86::scanRunAvx2);
    x86::appendIf(avx2, table.mappers, x86::mapBytesAvx2);
    detail::append(table.mappers, x86::mapBytesSse2);
    detail::append(table.scanners, detail::scanRunPlain);
    detail::append(table.mappers, detail::mapBytesPlain);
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

}  // namespace

constinit detail::Kernels detail::kernels{{scanOnFirstCall}, {mapOnFirstCall}};

const detail::Kernels& detail::filledKernels() {
    if (kernels.scanners[0] == scanOnFirstCall) fillKernels();
    return kernels;
}

}  // namespace checker
