// The steps that a vector build takes faster: the one switch between checker/x86/steps.h
// and checker/plain/steps.h, which give the same names, contracts and results. The build
// defines CHECKER_VECTOR_STEPS for x86-64 under GCC or Clang, unless it is configured
// with -DCHECKER_VECTOR=OFF, and hands the definition on to every program built on the
// library; it compiles the vector kernels of checker/x86/ in the same case, and the
// plain file of checker/plain/ otherwise. The stream's record is the same either way, so
// that a checker compiled with or without the definition reads the library's streams
// alike. The generic code names the steps and never asks which build it is in.
#pragma once

#ifdef CHECKER_VECTOR_STEPS
#include "checker/x86/steps.h"
#else
#include "checker/plain/steps.h"
#endif
