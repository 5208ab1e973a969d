// The vector kernels for x86-64: the stream's run scanner and byte mappers, and the
// comparisons' run lengths, first differences and stretch counts, in this folder because
// they alone, in the library, ask which instructions the processor has. The build compiles
// them where the vector steps are on (checker/detail/steps.h). Each follows the plain definition
// in checker/detail/buffer.h, with the same results.
#pragma once

#include "checker/detail/buffer.h"
#include "checker/detail/compare_kernels.h"

namespace checker::x86 {

// Appends `kernel` to its list when the processor runs it.
template <typename List, typename Kernel>
void appendIf(bool runs, List& list, Kernel kernel) {
    if (runs) detail::append(list, kernel);
}

// 32 and 64 bytes at a time, for processors with AVX2.
std::size_t scanRunAvx2(const unsigned char* from, std::size_t count, const CharSet& set, bool member, char* to);
void mapBytesAvx2(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map);
// 16 bytes at a time, for every x86-64 processor.
void mapBytesSse2(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map);
std::size_t runLengthSse2(const unsigned char* from, std::size_t count, bool space);
std::size_t firstDifferenceSse2(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);
detail::Stretch countStretchSse2(const unsigned char* from, std::size_t count, bool lines);
std::size_t alikeLengthSse2(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                            detail::Spaces spaces);
std::size_t sameTokenLengthSse2(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);
detail::PairsTaken takePairsSse2(detail::View out, detail::View ans, const detail::PairRules& rules);
// 32 bytes at a time, for processors with AVX2.
std::size_t sameTokenLengthAvx2(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact);
detail::Stretch countStretchAvx2(const unsigned char* from, std::size_t count, bool lines);
std::size_t alikeLengthAvx2(const unsigned char* a, const unsigned char* b, std::size_t count, bool exact,
                            detail::Spaces spaces);
// With POPCNT, BMI1 and BMI2 besides.
detail::PairsTaken takePairsAvx2(detail::View out, detail::View ans, const detail::PairRules& rules);
// The same, for processors with the population count instruction.
detail::Stretch countStretchPopcnt(const unsigned char* from, std::size_t count, bool lines);

}  // namespace checker::x86
