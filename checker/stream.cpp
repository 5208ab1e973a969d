#include "checker/stream.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(CHECKER_PLAIN_ONLY)
#define CHECKER_AVX2_SCAN 1
#include <immintrin.h>
#endif

namespace checker {
namespace {

constexpr Cp866 missingFile{"Отсутствует файл "};
constexpr Cp866 openFault{"Ошибка открытия файла "};
constexpr Cp866 readFault{"Ошибка чтения файла"};
constexpr Cp866 pastEnd{"Чтение после конца файла"};

}  // namespace

constinit CheckedStream inputStream{};
constinit CheckedStream outputStream{};
constinit CheckedStream answerStream{};

void open(CheckedStream& stream, const char* name, StreamRole role) {
    stream.name = makeText(platform::shownName(name));
    stream.role = role;
    if (!platform::openForReading(stream.file.file, name)) {
        stream.opened = false;
        stream.length = 0;
        if (role == output) {
            Text message = makeText(missingFile);
            append(message, view(stream.name));
            streamError(stream, presentationError, view(message));
        }
        markEnd(stream, true);
        return;
    }
    stream.opened = true;
    stream.length = fileLength(stream);
    markEnd(stream, false);
    advance(stream);
}

void close(CheckedStream& stream) {
    if (!stream.opened) return;
    platform::closeFile(stream.file.file);
    stream.opened = false;
}

std::int64_t fileLength(const CheckedStream& stream) {
    std::int64_t length = 0;
    if (!platform::fileSize(stream.file.file, length)) {
        Text message = makeText(openFault);
        append(message, view(stream.name));
        quit(checkerFailure, message);
    }
    return length;
}

void streamError(const CheckedStream& stream, ResultCode code, Bytes message) {
    Text comment = makeText(message);
    if (stream.role != output) {
        code = checkerFailure;
        append(comment, " (");
        append(comment, view(stream.name));
        append(comment, ")");
    }
    quit(code, comment);
}

void detail::refill(CheckedStream& stream) {
    StreamFile& f = stream.file;
    std::ptrdiff_t got = platform::readFile(f.file, f.buffer, sizeof f.buffer);
    if (got < 0) streamError(stream, checkerFailure, readFault);
    f.next = 0;
    f.end = static_cast<std::uint32_t>(got);
    f.quickEnd = f.end > 32 ? f.end - 32 : 0;
    f.lineQuickEnd = 0;
}

void detail::readPastEnd(const CheckedStream& stream) { streamError(stream, checkerFailure, pastEnd); }

std::size_t detail::scanRunPlain(const unsigned char* from, std::size_t count, const CharSet& set, bool member,
                                 char* to) {
    std::size_t n = 0;
    for (; n < count && from[n] != EndMarker && set.contains(from[n]) == member; ++n)
        if (to) to[n] = static_cast<char>(from[n]);
    return n;
}

namespace {

#ifdef CHECKER_AVX2_SCAN
#define CHECKER_AVX2 __attribute__((target("avx2")))

// The vector scan looks for the first byte outside one set, the run set: the bytes that
// continue the run. The end marker is folded into it, so that no byte is tested twice:
// a run of members is `set` without 26, a run of non-members is every byte outside `set`
// but 26.
CharSet runSet(const CharSet& set, bool member) {
    CharSet run = member ? set : ~set;
    CharSet marker{EndMarker};
    for (unsigned i = 0; i < sizeof run.bits; ++i) run.bits[i] = static_cast<unsigned char>(run.bits[i] & ~marker.bits[i]);
    return run;
}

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

// The bytes of `bytes` in the run set of `table`, as all ones.
CHECKER_AVX2 inline __m256i matched(__m256i table, __m256i bytes) {
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, bytes), bytes);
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

CHECKER_AVX2 inline std::size_t firstSet(__m256i first, __m256i second) {
    auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(first));
    auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(second));
    return static_cast<std::size_t>(__builtin_ctzll(low | static_cast<std::uint64_t>(high) << 32));
}

// 64 bytes at a time, the two vectors tested together; then 32; the rest, under 32
// bytes, byte by byte. A run set with a match table (the blank tail's) costs a shuffle
// and a comparison for each 32 bytes; any other, three shuffles.
CHECKER_AVX2 std::size_t scanRunAvx2(const unsigned char* from, std::size_t count, const CharSet& set, bool member,
                                     char* to) {
    if (count < 32) return detail::scanRunPlain(from, count, set, member, to);
    const CharSet run = runSet(set, member);
    std::size_t n = 0;
    unsigned char table[16];
    if (count >= 64 && matchTable(run, table)) {
        const __m256i lookup = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
        const __m256i ones = _mm256_set1_epi8(-1);
        // A long skip (the blank tail) tests 256 bytes at once in two chains, and leaves the
        // 256 that hold the stop to the loop below, which finds it. No copy is this long.
        if (!to) {
            for (; n + 256 <= count; n += 256) {
                __m256i even = ones, odd = ones;
                for (std::size_t k = 0; k < 256; k += 64) {
                    __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + n + k));
                    __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + n + k + 32));
                    even = _mm256_and_si256(even, matched(lookup, first));
                    odd = _mm256_and_si256(odd, matched(lookup, second));
                }
                if (!_mm256_testc_si256(_mm256_and_si256(even, odd), ones)) break;
            }
        }
        for (; n + 64 <= count; n += 64) {
            __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + n));
            __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + n + 32));
            if (to) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n), first);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n + 32), second);
            }
            __m256i inFirst = matched(lookup, first), inSecond = matched(lookup, second);
            if (!_mm256_testc_si256(_mm256_and_si256(inFirst, inSecond), ones))
                return n + firstSet(_mm256_xor_si256(inFirst, ones), _mm256_xor_si256(inSecond, ones));
        }
    }
    const VectorSet v = vectorSet(run);
    for (; n + 64 <= count; n += 64) {
        __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + n));
        __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + n + 32));
        __m256i stopFirst = outside(v, first), stopSecond = outside(v, second);
        if (to) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n), first);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n + 32), second);
        }
        __m256i either = _mm256_or_si256(stopFirst, stopSecond);
        if (!_mm256_testz_si256(either, either)) return n + firstSet(stopFirst, stopSecond);
    }
    for (; n + 32 <= count; n += 32) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + n));
        if (to) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n), bytes);
        auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(outside(v, bytes)));
        if (mask != 0) return n + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    return n + detail::scanRunPlain(from + n, count - n, set, member, to ? to + n : nullptr);
}

// The mask of the bytes at most `top` (broadcast in each byte) among the 32 at `from`.
CHECKER_AVX2 inline std::uint32_t atMost(__m256i top, const unsigned char* from) {
    __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(bytes, top), bytes)));
}

CHECKER_AVX2 void mapBytesAvx2(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map) {
    const __m256i bound = _mm256_set1_epi8(static_cast<char>(top));
    for (std::size_t k = 0; k < count; k += 64) {
        std::uint64_t bits = atMost(bound, from + k) | std::uint64_t{atMost(bound, from + k + 32)} << 32;
        __builtin_memcpy(map + k / 8, &bits, sizeof bits);
    }
}
#endif

#ifdef CHECKER_SSE2
void mapBytesSse2(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map) {
    const __m128i bound = _mm_set1_epi8(static_cast<char>(top));
    for (std::size_t k = 0; k < count; k += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        auto bits = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, bound), bytes)));
        __builtin_memcpy(map + k / 8, &bits, sizeof bits);
    }
}
#endif

// The first call decides, once, which scanner serves every later one.
std::size_t chooseScanner(const unsigned char* from, std::size_t count, const CharSet& set, bool member, char* to) {
    detail::RunScanner vector = detail::vectorScanner();
    detail::scanRun = vector ? vector : detail::scanRunPlain;
    return detail::scanRun(from, count, set, member, to);
}

}  // namespace

detail::RunScanner detail::scanRun = chooseScanner;

void detail::mapBytesPlain(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map) {
    for (std::size_t k = 0; k < count; k += 8) {
        unsigned bits = 0;
        for (unsigned j = 0; j < 8; ++j) bits |= unsigned{from[k + j] <= top} << j;
        map[k / 8] = static_cast<unsigned char>(bits);
    }
}

const detail::ByteMapper* detail::vectorMappers() {
    // Filled on the first call; a build without vector steps leaves it empty.
    static constinit ByteMapper available[3] = {};
    static constinit bool found = false;
    if (found) return available;
    [[maybe_unused]] ByteMapper* slot = available;
#ifdef CHECKER_AVX2_SCAN
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) *slot++ = mapBytesAvx2;
#endif
#ifdef CHECKER_SSE2
    *slot++ = mapBytesSse2;
#endif
    found = true;
    return available;
}

detail::RunScanner detail::vectorScanner() {
#ifdef CHECKER_AVX2_SCAN
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return scanRunAvx2;
#endif
    return nullptr;
}

// The same as advancing while the look-ahead is in `set`: the bytes of the set that follow
// it in the buffer are passed over at once, and `takeByte` takes the next one, refilling
// the buffer or giving the end; the look-ahead is stored once, when the run is over. A read
// fault on the way ends the run as a checker failure, which reads nothing more.
void detail::skipRun(CheckedStream& stream, const CharSet& set) {
    unsigned char c = stream.currentChar;
    while (c != EndMarker && set.contains(c)) {
        detail::takeRun(stream.file, set, true, StreamBufferSize, nullptr);
        c = detail::takeByte(stream);
    }
    stream.currentChar = c;
}

static_assert([] {
    for (int b = 0; b < 256; ++b)
        if (detail::isBlank(static_cast<unsigned char>(b)) != Blanks.contains(static_cast<unsigned char>(b))) return false;
    return true;
}());
}  // namespace checker
