// Texts: byte strings of at most 255 bytes, held in place, never allocated.
// Joining keeps the first 255 bytes; `append` is the one place where a text is cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>


namespace checker {

inline constexpr std::size_t MaxTextLength = 255;

// Trivially copyable, and empty when zeroed and when declared (`Text t;`). Only the
// length starts zeroed: the bytes past it are never looked at, and leaving them alone is
// what lets a reader fill a token without clearing all 255 of them first. The bytes come
// first, on a 16-byte boundary, so that a reader's 16-byte stores into a text and the
// comparison's 16-byte loads from it fall on the same boundaries: the loads then take
// their bytes straight from the stores, where misaligned ones, one byte on, measured a
// fifth slower on the comparison of short lines.
struct alignas(16) Text {
    char bytes[MaxTextLength];  // the first `length` bytes are the text
    std::uint8_t length = 0;    // bytes in use, 0 to MaxTextLength
};
static_assert(sizeof(Text) == MaxTextLength + 1);

// Bytes to put into a text as they stand: a text's view, a code page 866 text, a string
// from a file or the command line. A string literal must be ASCII: UTF-8 letters in the
// source would reach the result file as UTF-8 bytes, so such a literal does not compile
// here, and a Russian text is written as Cp866{"..."}, which converts it while compiling.
// Runtime bytes above 127 pass whole (std::string_view of them, a Text's view).
struct Bytes {
    std::string_view bytes;  // not owned; lives as long as the argument it came from

    template <std::size_t N>
    consteval Bytes(const char (&literal)[N]) : bytes(literal, N - 1) {
        for (char c : bytes)
            if (static_cast<unsigned char>(c) > 127)
                throw "a string literal here must be ASCII: write a Russian text as Cp866{\"...\"}";
    }

    template <class S>
        requires(!std::is_array_v<S> && std::is_convertible_v<const S&, std::string_view>)
    constexpr Bytes(const S& runtime) : bytes(runtime) {}

    constexpr Bytes(const char* data, std::size_t size) : bytes(data, size) {}

    constexpr operator std::string_view() const { return bytes; }
};

// Appends `more`, keeping the first MaxTextLength bytes of the whole.
void append(Text& text, Bytes more);

// Appends the decimal form of `value`: a minus sign when negative, no leading zeros.
void appendDecimal(Text& text, long long value);

// Appends `value` with `decimals` digits after the point (none and no point for 0), from
// its exact binary value rounded to nearest, half to even as printf rounds; infinities
// and NaN as inf, -inf and nan. Decimals outside 0 to MaxDecimals end the run as a
// checker failure.
inline constexpr int MaxDecimals = 30;
void appendReal(Text& text, double value, int decimals);

namespace detail {
// Room for any double in `formatReal`'s form: a sign, 309 digits, a point and the decimals.
inline constexpr std::size_t RealRoom = 309 + 1 + 1 + MaxDecimals + 8;
// `appendReal`'s bytes, written at `to`, which has RealRoom bytes; their count.
std::size_t formatReal(double value, int decimals, char* to);
}  // namespace detail

// A text holding the first MaxTextLength bytes of `bytes`.
Text makeText(Bytes bytes);

inline std::string_view view(const Text& text) { return {text.bytes, text.length}; }

// A text written in UTF-8 in the source and held as its code page 866 bytes, converted
// while compiling, so that the program's messages read as Russian here and reach the
// console and the result file as the bytes the judging system expects. Only ASCII and
// the Cyrillic letters of the code page may stand in it; anything else does not compile.
// Clang 14 crashes on a function that makes such a text as a temporary beside another
// compile-time conversion (a second text, or an ASCII literal taken as bytes); for that
// compiler, name each text once as a `static constexpr Cp866` and pass the name.
template <std::size_t N>
struct Cp866 {
    char bytes[N];       // the code page 866 bytes; never more than the UTF-8 ones
    std::size_t length;  // bytes in use

    consteval Cp866(const char (&utf8)[N]) : bytes{}, length{0} {
        for (std::size_t i = 0; i + 1 < N;) {
            auto lead = static_cast<unsigned char>(utf8[i]);
            if (lead < 0x80) {
                bytes[length++] = utf8[i++];
                continue;
            }
            if ((lead & 0xE0) != 0xC0 || i + 2 >= N)
                throw "only ASCII and two-byte Cyrillic letters convert";
            auto trail = static_cast<unsigned char>(utf8[i + 1]);
            bytes[length++] = static_cast<char>(fromCodePoint(((lead & 0x1Fu) << 6) | (trail & 0x3Fu)));
            i += 2;
        }
    }

    constexpr operator std::string_view() const { return {bytes, length}; }

private:
    static consteval unsigned fromCodePoint(unsigned c) {
        if (c >= 0x410 && c <= 0x43F) return c - 0x410 + 0x80;  // А to п
        if (c >= 0x440 && c <= 0x44F) return c - 0x440 + 0xE0;  // р to я
        if (c == 0x401) return 0xF0;                             // Ё
        if (c == 0x451) return 0xF1;                             // ё
        throw "not a Cyrillic letter of code page 866";
    }
};

}  // namespace checker
