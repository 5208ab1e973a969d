// The one switch of the vector steps: the kernels of checker/x86/ and the inline SSE2
// paths of the readers and the texts. The build defines CHECKER_VECTOR_STEPS for x86-64
// under GCC or Clang, unless it is configured with -DCHECKER_VECTOR=OFF, and hands the
// definition on to every program built on the library, whose inline readers and whose
// view of a stream's record must be the library's. Every step it turns on gives the same
// results as the plain path beside it. Outside checker/x86/, nothing in the library asks
// which processor it runs on.
#pragma once

#ifdef CHECKER_VECTOR_STEPS
#include <emmintrin.h>
#endif
