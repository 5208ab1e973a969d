#include "fuzz/properties.h"

namespace fuzzing {

bool harmlessOnTerminal(std::string_view shown) {
    for (std::size_t i = 0; i < shown.size();) {
        auto b = static_cast<unsigned char>(shown[i]);
        if (b == 0x1b) {
            // ESC [ 30-37 | 39 | 90-97 m, the sequences of the palette.
            std::string_view s = shown.substr(i);
            if (s.size() < 5 || s[1] != '[' || s[4] != 'm') return false;
            bool colour = (s[2] == '3' && ((s[3] >= '0' && s[3] <= '7') || s[3] == '9')) ||
                          (s[2] == '9' && s[3] >= '0' && s[3] <= '7');
            if (!colour) return false;
            i += 5;
            continue;
        }
        if (b == '\r' || b == '\n' || (b >= 0x20 && b < 0x7f)) {
            ++i;
            continue;
        }
        if (b < 0xc2 || b > 0xef) return false;  // a control byte, DEL, or no UTF-8 lead of 2 or 3 bytes
        std::size_t length = b < 0xe0 ? 2 : 3;
        if (i + length > shown.size()) return false;
        char32_t c = b & (length == 2 ? 0x1f : 0x0f);
        for (std::size_t k = 1; k < length; ++k) {
            auto t = static_cast<unsigned char>(shown[i + k]);
            if ((t & 0xc0) != 0x80) return false;
            c = c << 6 | (t & 0x3f);
        }
        if (c < 0xa0 || (length == 3 && c < 0x800) || (c >= 0xd800 && c <= 0xdfff)) return false;  // C1, overlong, surrogate
        if (c == 0x2028 || c == 0x2029 || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069))
            return false;  // line and paragraph separators, and the marks that reorder text
        i += length;
    }
    return true;
}

}  // namespace fuzzing
