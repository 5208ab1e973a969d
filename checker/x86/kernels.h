// The vector kernels for x86-64: the run scanner and the byte mappers of the stream, in
// this folder because they alone, in the library, ask which instructions the processor
// has. The build compiles them where the vector steps are on (checker/vector.h). Each
// follows the plain definition in checker/stream.h, with the same results.
#pragma once

#include "checker/stream.h"

namespace checker::x86 {

// Writes the kernels that the processor runs into the kernel table's lists from `scanner`
// and `mapper` on, fastest first, and moves both past what it wrote.
void addKernels(detail::RunScanner*& scanner, detail::ByteMapper*& mapper);

// 32 and 64 bytes at a time, for processors with AVX2.
std::size_t scanRunAvx2(const unsigned char* from, std::size_t count, const CharSet& set, bool member, char* to);
void mapBytesAvx2(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map);
// 16 bytes at a time, for every x86-64 processor.
void mapBytesSse2(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map);

}  // namespace checker::x86
