// The byte mappers: the bits of the bytes at most a bound, 64 bytes to each word of the
// map, from one comparison of each byte with the bound (min(byte, top) == byte).
#include <immintrin.h>

#include "checker/x86/kernels.h"

namespace checker::x86 {
namespace {

// The mask of the bytes at most `top` (broadcast in each byte) among the 32 at `from`.
__attribute__((target("avx2"))) inline std::uint32_t atMost(__m256i top, const unsigned char* from) {
    __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(bytes, top), bytes)));
}

}  // namespace

__attribute__((target("avx2"))) void mapBytesAvx2(const unsigned char* from, std::size_t count, unsigned char top,
                                                   unsigned char* map) {
    const __m256i bound = _mm256_set1_epi8(static_cast<char>(top));
    for (std::size_t k = 0; k < count; k += 64) {
        std::uint64_t bits = atMost(bound, from + k) | std::uint64_t{atMost(bound, from + k + 32)} << 32;
        __builtin_memcpy(map + k / 8, &bits, sizeof bits);
    }
}

void mapBytesSse2(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map) {
    const __m128i bound = _mm_set1_epi8(static_cast<char>(top));
    for (std::size_t k = 0; k < count; k += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        auto bits = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, bound), bytes)));
        __builtin_memcpy(map + k / 8, &bits, sizeof bits);
    }
}

}  // namespace checker::x86
