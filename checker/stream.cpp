#include "checker/stream.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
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

CheckedStream inputStream;
CheckedStream outputStream;
CheckedStream answerStream;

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

// A set's rows and the constants of its lookup, in vector registers. A byte's row byte is
// looked up by its low four bits, in the first row when its top bit is clear and in the
// second when it is set (a shuffle gives 0 for an index whose top bit is set, so each
// lookup serves one half); its bit in that row byte is picked by bits 4 to 6.
struct VectorSet {
    __m256i lowRow, highRow, bitOf, topBit, sevens, marker, flip;
};

CHECKER_AVX2 inline VectorSet vectorSet(const CharSet& set, bool member) {
    const __m128i* rows = reinterpret_cast<const __m128i*>(set.bits);
    return {
        _mm256_broadcastsi128_si256(_mm_loadu_si128(rows)),
        _mm256_broadcastsi128_si256(_mm_loadu_si128(rows + 1)),
        _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1,
                         2, 4, 8, 16, 32, 64, -128),
        _mm256_set1_epi8(-128),
        _mm256_set1_epi8(7),
        _mm256_set1_epi8(static_cast<char>(EndMarker)),
        // Membership stops the run outside the set for members, inside it for the others.
        member ? _mm256_setzero_si256() : _mm256_set1_epi8(-1),
    };
}

// All ones in each byte that stops the run: a 26, or one whose membership is not wanted.
CHECKER_AVX2 inline __m256i stops(const VectorSet& v, __m256i bytes) {
    __m256i row = _mm256_or_si256(_mm256_shuffle_epi8(v.lowRow, bytes),
                                  _mm256_shuffle_epi8(v.highRow, _mm256_xor_si256(bytes, v.topBit)));
    __m256i bit = _mm256_shuffle_epi8(v.bitOf, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), v.sevens));
    __m256i outside = _mm256_cmpeq_epi8(_mm256_and_si256(row, bit), _mm256_setzero_si256());
    return _mm256_or_si256(_mm256_xor_si256(outside, v.flip), _mm256_cmpeq_epi8(bytes, v.marker));
}

// 64 bytes at a time, the two vectors tested together; then 32; the rest, under 32
// bytes, byte by byte.
CHECKER_AVX2 std::size_t scanRunAvx2(const unsigned char* from, std::size_t count, const CharSet& set, bool member,
                                     char* to) {
    const VectorSet v = vectorSet(set, member);
    std::size_t n = 0;
    for (; n + 64 <= count; n += 64) {
        __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + n));
        __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + n + 32));
        __m256i stopFirst = stops(v, first), stopSecond = stops(v, second);
        if (to) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n), first);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n + 32), second);
        }
        __m256i either = _mm256_or_si256(stopFirst, stopSecond);
        if (!_mm256_testz_si256(either, either)) {
            auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(stopFirst));
            auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(stopSecond));
            return n + static_cast<std::size_t>(__builtin_ctzll(low | static_cast<std::uint64_t>(high) << 32));
        }
    }
    for (; n + 32 <= count; n += 32) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + n));
        if (to) _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + n), bytes);
        auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(stops(v, bytes)));
        if (mask != 0) return n + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    return n + detail::scanRunPlain(from + n, count - n, set, member, to ? to + n : nullptr);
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
void skipChars(CheckedStream& stream, const CharSet& set) {
    unsigned char c = stream.currentChar;
    while (c != EndMarker && set.contains(c)) {
        detail::takeRun(stream.file, set, true, StreamBufferSize, nullptr);
        c = detail::takeByte(stream);
    }
    stream.currentChar = c;
}

bool seekEnd(CheckedStream& stream) {
    skipChars(stream, Blanks);
    return isAtEnd(stream);
}

}  // namespace checker
