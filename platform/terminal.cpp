/*
 * Turns code page 866 bytes into Unicode characters, by table or by offset, and those into UTF-8,
 * and maps palette numbers to ANSI codes. encodeGlyph draws every byte, while renderUtf8 lets CR
 * and LF through, and both end in encodeUtf8. Nothing here changes between calls, as the tables
 * are constant.
 */
#include "platform/terminal.h"

namespace platform {
namespace {

// The DOS palette has blue in bit 0 and red in bit 2, ANSI the reverse, so 1 gives 34 and 4 gives
// 31.
constexpr int foregrounds[16] = {30, 34, 32, 36, 31, 35, 33, 39, 90, 94, 92, 96, 91, 95, 93, 97};

// Bytes 0 to 31: the IBM PC character set's pictures for the control codes.
constexpr char32_t controlGlyphs[32] = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};

// Bytes 176 to 223 and 240 to 255 of code page 866; the Cyrillic letters around them
// follow Unicode's order and are computed.
constexpr char32_t boxGlyphs[48] = {
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
};
constexpr char32_t lastGlyphs[16] = {
    U'Ё', U'ё', U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў', U'°', U'∙', U'·', U'√', U'№', U'¤', U'■', U'\u00A0',
};

}  // namespace

int ansiForeground(int palette) { return foregrounds[palette & 15]; }

char32_t glyph(unsigned char byte) {
    if (byte < 32) return controlGlyphs[byte];
    if (byte < 127) return byte;
    if (byte == 127) return U'⌂';
    if (byte < 176) return U'А' + (byte - 128u);  // А to Я, then а to п
    if (byte < 224) return boxGlyphs[byte - 176];
    if (byte < 240) return U'р' + (byte - 224u);  // р to я
    return lastGlyphs[byte - 240];
}

namespace {

// No four-byte form is needed, since every glyph lies below 0x10000. U+0410 becomes D0 90.
std::size_t encodeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
}

}  // namespace

std::size_t encodeGlyph(unsigned char byte, char* out) { return encodeUtf8(glyph(byte), out); }

std::size_t renderUtf8(std::string_view& bytes, char* out, std::size_t capacity) {
    std::size_t used = 0, taken = 0;
    // Room for the longest form is kept before each byte, so no character is split; a capacity
    // under 3 takes nothing, and a caller's loop would not end.
    for (; taken < bytes.size() && used + 3 <= capacity; ++taken)
        used += encodeUtf8(shownCharacter(static_cast<unsigned char>(bytes[taken])), out + used);
    bytes.remove_prefix(taken);
    return used;
}

}  // namespace platform
