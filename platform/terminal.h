// What a screen shows for code page 866 bytes, and what a terminal shows for the DOS
// screen: CR and LF act, every other byte is drawn as its glyph, and the palette becomes
// ANSI colours. The one rendering that every system's console, the adapters' messages and
// the tests' fake console use.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The bytes that act on a screen: CR and LF. Every other byte is drawn, never obeyed.
constexpr bool actsOnScreen(unsigned char byte) { return byte == '\r' || byte == '\n'; }

// The n of `ESC [ n m` for a palette number, 0 to 15. Light grey (7), the DOS default,
// is the terminal's own default foreground (39).
int ansiForeground(int palette);

// The character a DOS screen draws for a byte: code page 866 above 127, the IBM PC
// glyphs below 32 and at 127 (0 shows as a blank), ASCII otherwise. CR and LF get
// glyphs too, for a text shown where they may not act.
char32_t glyph(unsigned char byte);

// What a screen shows for a byte: CR and LF themselves, every other byte its glyph. No
// character it gives is a control character but CR and LF.
inline char32_t shownCharacter(unsigned char byte) { return actsOnScreen(byte) ? byte : glyph(byte); }

// Writes `byte` as the UTF-8 of its glyph into `out` (room for 3 bytes); returns the count.
std::size_t encodeGlyph(unsigned char byte, char* out);

// Renders the front of `bytes` as UTF-8 into `out`: each byte as `shownCharacter` gives
// it, as many bytes as `capacity` holds (3 each at most, so at least a third of it), and
// removes them from `bytes`; returns the UTF-8 bytes written. A caller loops until
// `bytes` is empty.
std::size_t renderUtf8(std::string_view& bytes, char* out, std::size_t capacity);

}  // namespace platform
