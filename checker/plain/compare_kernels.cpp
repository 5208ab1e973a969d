// The comparisons' kernel table of a build without vector kernels: the plain ones alone,
// from the start.
#include "checker/detail/compare_kernels.h"

namespace checker {

constinit detail::CompareKernels detail::compareKernels{{detail::runLengthPlain},
                                                        {detail::firstDifferencePlain},
                                                        {detail::countStretchPlain},
                                                        {detail::alikeLengthPlain},
                                                        {detail::sameTokenLengthPlain},
                                                        {detail::takePairsPlain}};

const detail::CompareKernels& detail::filledCompareKernels() { return compareKernels; }

}  // namespace checker
