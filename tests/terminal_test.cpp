/*
 * Checks how console bytes become colours and visible UTF-8. Single glyphs are tested first,
 * against code page 866 and a table of pictures; `shown` then supplies the expected text for the
 * test of whole-buffer rendering.
 */
#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/process.h"

namespace platform {
namespace {

TEST(Terminal, PaletteMapsToAnsiForegrounds) {
    // The palette has blue in its lowest bit and ANSI has red there, so 1 maps to 34 and 4 to 31.
    // Entries from 8 up use the bright range from 90, and 7 is 39, the terminal's default
    // foreground.
    const int expected[16] = {30, 34, 32, 36, 31, 35, 33, 39, 90, 94, 92, 96, 91, 95, 93, 97};
    for (int palette = 0; palette < 16; ++palette) EXPECT_EQ(ansiForeground(palette), expected[palette]) << palette;
}

std::string shown(unsigned char byte) {
    char utf8[3];
    return {utf8, encodeGlyph(byte, utf8)};
}

// Above 127 the glyphs are code page 866 itself: compare with the system's converter.
TEST(Terminal, HighBytesShowCodePage866) {
    // A round trip: the glyph's UTF-8, converted back to code page 866, must give the byte it came
    // from.
    for (int byte = 128; byte < 256; ++byte) {
        std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(testing_support::cp866(shown(static_cast<unsigned char>(byte))), one) << byte;
    }
}

TEST(Terminal, ControlBytesShowPictures) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    } cases[] = {{0, " "},  {1, "☺"},  {2, "☻"},  {7, "•"},  {8, "◘"},  {9, "○"},  {10, "◙"},  {12, "♀"},
                 {13, "♪"}, {26, "→"}, {27, "←"}, {31, "▼"}, {127, "⌂"}, {' ', " "}, {'A', "A"}, {'~', "~"}};
    for (const Case& c : cases) EXPECT_EQ(shown(c.byte), c.utf8) << int(c.byte);
}

TEST(Terminal, NoByteShowsAsAControlCharacter) {
    for (int byte = 0; byte < 256; ++byte) {
        char32_t c = glyph(static_cast<unsigned char>(byte));
        EXPECT_TRUE(c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) << byte;
    }
}

// The one rendering every console uses: CR and LF act, every other byte is its glyph,
// whatever room each call is given.
TEST(Terminal, RenderingShowsEveryByteAndLetsOnlyLineEndsAct) {
    std::string every, expected;
    for (int byte = 0; byte < 256; ++byte) {
        every += static_cast<char>(byte);
        expected += byte == '\r' || byte == '\n' ? std::string(1, static_cast<char>(byte))
                                                 : shown(static_cast<unsigned char>(byte));
    }
    // Three bytes is the size of `shown`'s buffer for one glyph; the small capacities make calls
    // end at different points in the text.
    for (std::size_t capacity : {3u, 4u, 5u, 1024u}) {
        SCOPED_TRACE(capacity);
        std::string_view rest = every;
        std::string rendered;
        char out[1024];
        while (!rest.empty()) {
            std::size_t before = rest.size();
            std::size_t written = renderUtf8(rest, out, capacity);
            ASSERT_LE(written, capacity);
            // Each call must consume input, or the loop would never end.
            ASSERT_LT(rest.size(), before);
            rendered.append(out, written);
        }
        EXPECT_EQ(rendered, expected);
    }
}

}  // namespace
}  // namespace platform
