// A build without vector kernels adds none: its tables hold the plain kernels alone.
#include "checker/detail/buffer.h"
#include "checker/detail/compare_kernels.h"

namespace checker {

void detail::addVectorKernels(Kernels&) {}
void detail::addVectorCompareKernels(CompareKernels&) {}

}  // namespace checker
