// The run scanner for processors with AVX2, in two shapes by the set it serves: a set
// with a match table, such as the blanks of a blank tail, and any other set.
#include <immintrin.h>

#include "checker/x86/kernels.h"

#define CHECKER_AVX2 __attribute__((target("avx2")))

namespace checker::x86 {
namespace {

// The vector scan looks for the first byte outside one set, the run set: the bytes that
// continue the run, `set` itself for a run of members, its complement for a run of
// non-members.
CharSet runSet(const CharSet& set, bool member) { return member ? set : ~set; }

// The lookup table of a run set that holds no byte above 127 and at most one byte for each
// value of the low four bits: entry k is that byte, or a byte whose low four bits are not k
// when there is none. A byte is then in the set exactly when the shuffle by its low four
// bits gives the byte itself (a shuffle gives 0 for a byte whose top bit is set, and 0 is
// no such byte). Blanks and the line ends are such sets. False for any other set.
bool matchTable(const CharSet& run, unsigned char (&table)[16]) {
    for (unsigned k = 0; k < 16; ++k) {
        unsigned rowByte = run.bits[k];
        if (run.bits[16 + k] != 0 || (rowByte & (rowByte - 1)) != 0) return false;
        table[k] = static_cast<unsigned char>(rowByte ? (static_cast<unsigned>(__builtin_ctz(rowByte)) << 4) | k
                                                      : (k + 1) & 15);
    }
    return true;
}

CHECKER_AVX2 inline __m256i load(const unsigned char* from) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

CHECKER_AVX2 inline void store(char* to, __m256i bytes) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), bytes); }

// The place of the first set byte of the 64 in two masks of bytes, one of which is not zero.
CHECKER_AVX2 inline std::size_t firstSet(__m256i first, __m256i second) {
    auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(first));
    auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(second));
    return static_cast<std::size_t>(__builtin_ctzll(low | static_cast<std::uint64_t>(high) << 32));
}

// The bytes of `bytes` in the run set of `table`, as all ones.
CHECKER_AVX2 inline __m256i matched(__m256i table, __m256i bytes) {
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, bytes), bytes);
}

// A run set with a match table: a shuffle and a comparison for each 32 bytes. A long skip
// (the blank tail) tests 256 bytes at once in two chains, and leaves the 256 that hold the
// stop to the loop after it, which finds it; no copy is this long.
CHECKER_AVX2 std::size_t scanMatching(const unsigned char* from, std::size_t count, const unsigned char (&table)[16],
                                      const CharSet& set, bool member, char* to) {
    const __m256i lookup = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
    const __m256i ones = _mm256_set1_epi8(-1);
    std::size_t n = 0;
    if (!to) {
        for (; n + 256 <= count; n += 256) {
            __m256i even = ones, odd = ones;
            for (std::size_t k = 0; k < 256; k += 64) {
                even = _mm256_and_si256(even, matched(lookup, load(from + n + k)));
                odd = _mm256_and_si256(odd, matched(lookup, load(from + n + k + 32)));
            }
            if (!_mm256_testc_si256(_mm256_and_si256(even, odd), ones)) break;
        }
    }
    for (; n + 64 <= count; n += 64) {
        __m256i first = load(from + n), second = load(from + n + 32);
        if (to) {
            store(to + n, first);
            store(to + n + 32, second);
        }
        __m256i inFirst = matched(lookup, first), inSecond = matched(lookup, second);
        if (!_mm256_testc_si256(_mm256_and_si256(inFirst, inSecond), ones))
            return n + firstSet(_mm256_xor_si256(inFirst, ones), _mm256_xor_si256(inSecond, ones));
    }
    if (n + 32 <= count) {
        __m256i bytes = load(from + n);
        if (to) store(to + n, bytes);
        auto mask = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(matched(lookup, bytes)));
        if (mask != 0) return n + static_cast<std::size_t>(__builtin_ctz(mask));
        n += 32;
    }
    return n + detail::scanRunPlain(from + n, count - n, set, member, to ? to + n : nullptr);
}

// A run set's rows and the constants of its general lookup, in vector registers. A byte's
// row byte is looked up by its low four bits, in the first row when its top bit is clear
// and in the second when it is set (a shuffle gives 0 for an index whose top bit is set,
// so each lookup serves one half); its bit in that row byte is picked by bits 4 to 6.
struct VectorSet {
    __m256i lowRow, highRow, bitOf, topBit, sevens;
};

CHECKER_AVX2 inline VectorSet vectorSet(const CharSet& run) {
    const __m128i* rows = reinterpret_cast<const __m128i*>(run.bits);
    return {
        _mm256_broadcastsi128_si256(_mm_loadu_si128(rows)),
        _mm256_broadcastsi128_si256(_mm_loadu_si128(rows + 1)),
        _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1,
                         2, 4, 8, 16, 32, 64, -128),
        _mm256_set1_epi8(-128),
        _mm256_set1_epi8(7),
    };
}

// All ones in each byte of `bytes` that is outside the run set.
CHECKER_AVX2 inline __m256i outside(const VectorSet& v, __m256i bytes) {
    __m256i row = _mm256_or_si256(_mm256_shuffle_epi8(v.lowRow, bytes),
                                  _mm256_shuffle_epi8(v.highRow, _mm256_xor_si256(bytes, v.topBit)));
    __m256i bit = _mm256_shuffle_epi8(v.bitOf, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), v.sevens));
    return _mm256_cmpeq_epi8(_mm256_and_si256(row, bit), _mm256_setzero_si256());
}

// Any run set: three shuffles for each 32 bytes.
CHECKER_AVX2 std::size_t scanGeneral(const unsigned char* from, std::size_t count, const CharSet& run,
                                     const CharSet& set, bool member, char* to) {
    const VectorSet v = vectorSet(run);
    std::size_t n = 0;
    for (; n + 64 <= count; n += 64) {
        __m256i first = load(from + n), second = load(from + n + 32);
        __m256i stopFirst = outside(v, first), stopSecond = outside(v, second);
        if (to) {
            store(to + n, first);
            store(to + n + 32, second);
        }
        __m256i either = _mm256_or_si256(stopFirst, stopSecond);
        if (!_mm256_testz_si256(either, either)) return n + firstSet(stopFirst, stopSecond);
    }
    if (n + 32 <= count) {
        __m256i bytes = load(from + n);
        if (to) store(to + n, bytes);
        auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(outside(v, bytes)));
        if (mask != 0) return n + static_cast<std::size_t>(__builtin_ctz(mask));
        n += 32;
    }
    return n + detail::scanRunPlain(from + n, count - n, set, member, to ? to + n : nullptr);
}

}  // namespace

// 64 bytes at a time, the two vectors tested together; then 32; the rest, under 32
// bytes, byte by byte.
CHECKER_AVX2 std::size_t scanRunAvx2(const unsigned char* from, std::size_t count, const CharSet& set, bool member,
                                     char* to) {
    if (count < 32) return detail::scanRunPlain(from, count, set, member, to);
    const CharSet run = runSet(set, member);
    unsigned char table[16];
    if (count >= 64 && matchTable(run, table)) return scanMatching(from, count, table, set, member, to);
    return scanGeneral(from, count, run, set, member, to);
}

}  // namespace checker::x86
// The attribute is this file's own: a file read after it in one unit defines its own.
#undef CHECKER_AVX2
