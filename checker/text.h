// Texts: byte strings of at most 255 bytes, held in place, never allocated.
// Joining keeps the first 255 bytes; `append` is the one place where a text is cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace checker {

inline constexpr std::size_t MaxTextLength = 255;

// Trivially copyable, and empty when zeroed.
struct Text {
    std::uint8_t length;        // bytes in use, 0 to MaxTextLength
    char bytes[MaxTextLength];  // the first `length` bytes are the text
};

// Appends `more`, keeping the first MaxTextLength bytes of the whole.
void append(Text& text, std::string_view more);

// Appends the decimal form of `value`: a minus sign when negative, no leading zeros.
void appendDecimal(Text& text, long long value);

// A text holding the first MaxTextLength bytes of `bytes`.
Text makeText(std::string_view bytes);

inline std::string_view view(const Text& text) { return {text.bytes, text.length}; }

// Exact comparison: the same length and the same bytes.
inline bool operator==(const Text& a, const Text& b) { return view(a) == view(b); }

// A text written in UTF-8 in the source and held as its code page 866 bytes, converted
// while compiling, so that the program's messages read as Russian here and reach the
// console and the result file as the bytes the judging system expects. Only ASCII and
// the Cyrillic letters of the code page may stand in it; anything else does not compile.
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
