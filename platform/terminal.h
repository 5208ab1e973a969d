// What a terminal shows for the DOS screen: the palette as ANSI colours, and each code
// page 866 byte as a Unicode character. Shared by every system's console.
#pragma once

#include <cstddef>

namespace platform {

// The n of `ESC [ n m` for a palette number, 0 to 15. Light grey (7), the DOS default,
// is the terminal's own default foreground (39).
int ansiForeground(int palette);

// The character a DOS screen shows for a byte: code page 866 above 127, the IBM PC
// glyphs below 32 and at 127 (0 shows as a blank), ASCII otherwise. CR and LF get
// glyphs too; a console that lets them act must test for them first.
char32_t glyph(unsigned char byte);

// Writes `byte` as the UTF-8 of its glyph into `out` (room for 3 bytes); returns the count.
std::size_t encodeGlyph(unsigned char byte, char* out);

}  // namespace platform
