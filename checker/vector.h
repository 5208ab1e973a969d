// The one switch of the vector steps: the kernels of checker/x86/ and the inline SSE2
// paths of the readers, the comparisons and the texts, which stand in checker/x86/steps.h.
// The build defines CHECKER_VECTOR_STEPS for x86-64 under GCC or Clang, unless it is
// configured with -DCHECKER_VECTOR=OFF, and hands the definition on to every program built
// on the library. Every step it turns on gives the same results as the plain path beside
// it, and the stream's record is the same either way, so that a checker compiled with or
// without it reads the library's streams alike. Outside checker/x86/, nothing in the
// library asks which processor it runs on, and no vector instruction is written.
#pragma once
