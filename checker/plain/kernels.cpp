// The stream's kernel table of a build without vector kernels: the plain ones alone, from
// the start.
#include "checker/detail/buffer.h"

namespace checker {

constinit detail::Kernels detail::kernels{{detail::scanRunPlain}, {detail::mapBytesPlain}};

const detail::Kernels& detail::filledKernels() { return kernels; }

}  // namespace checker
