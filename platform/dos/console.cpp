#include "platform/dos/calls.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace platform {
namespace {

using dos::Registers;

std::uint8_t page;            // the active display page
std::uint8_t columns = 80;    // the screen's size in character cells
std::uint8_t rows = 25;
std::uint8_t row, column;     // the cursor
std::uint8_t startAttribute;  // the attribute at the cursor at start-up: a row scrolled in gets it
std::uint8_t attribute;       // what each byte is written with: the start-up background, the chosen foreground

void moveCursor() {
    Registers r{};
    r.ax = 0x0200;
    r.bx = static_cast<std::uint16_t>(page << 8);
    r.dx = static_cast<std::uint16_t>(row << 8 | column);
    dos::videoCall(&r);
}

// The cursor down a row; at the last row, the screen scrolls up by one instead.
void lineFeed() {
    if (row + 1 < rows) {
        ++row;
        return;
    }
    Registers r{};
    r.ax = 0x0601;
    r.bx = static_cast<std::uint16_t>(startAttribute << 8);
    r.cx = 0;
    r.dx = static_cast<std::uint16_t>((rows - 1) << 8 | (columns - 1));
    dos::videoCall(&r);
}

}  // namespace

void dos::startConsole() {
    Registers r{};
    r.ax = 0x0F00;  // the video mode: AH the columns, BH the active page
    videoCall(&r);
    page = static_cast<std::uint8_t>(r.bx >> 8);
    if ((r.ax >> 8) != 0) columns = static_cast<std::uint8_t>(r.ax >> 8);
    // The BIOS data area holds the last row's number on an EGA or later; 0 before it.
    std::uint8_t lastRow = farByte(0x40, 0x84);
    if (lastRow != 0) rows = static_cast<std::uint8_t>(lastRow + 1);
    r = {};
    r.ax = 0x0300;
    r.bx = static_cast<std::uint16_t>(page << 8);
    videoCall(&r);
    row = static_cast<std::uint8_t>(r.dx >> 8);
    column = static_cast<std::uint8_t>(r.dx);
    if (row >= rows) row = static_cast<std::uint8_t>(rows - 1);
    if (column >= columns) column = static_cast<std::uint8_t>(columns - 1);
    r = {};
    r.ax = 0x0800;  // the character and attribute at the cursor
    r.bx = static_cast<std::uint16_t>(page << 8);
    videoCall(&r);
    startAttribute = static_cast<std::uint8_t>(r.ax >> 8);
    attribute = startAttribute;
}

void setConsoleColour(int palette) {
    attribute = static_cast<std::uint8_t>((startAttribute & 0xF0) | (palette & 0x0F));
}

// Each byte at the cursor with the attribute (AH=09h, which draws every byte as the
// screen font's glyph), and the cursor moved on as DOS's own output moves it: to the next
// row after the last column, the screen scrolled at the last row. Only CR and LF act.
void writeConsole(std::string_view bytes) {
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (actsOnScreen(byte)) {
            if (byte == '\r')
                column = 0;
            else
                lineFeed();
            continue;
        }
        moveCursor();
        dos::Registers r{};
        r.ax = static_cast<std::uint16_t>(0x0900 | byte);
        r.bx = static_cast<std::uint16_t>(page << 8 | attribute);
        r.cx = 1;
        dos::videoCall(&r);
        if (++column == columns) {
            column = 0;
            lineFeed();
        }
    }
    moveCursor();
}

bool writeStandard(StandardStream stream, std::string_view bytes) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        Registers r{};
        r.ax = 0x4000;
        r.bx = stream == StandardStream::output ? 1 : 2;
        r.cx = static_cast<std::uint16_t>(left > 0xFFFF ? 0xFFFF : left);
        r.dx = dos::offsetOf(at);
        dos::dosCall(&r);
        if (r.failed() || r.ax == 0) return false;
        at += r.ax;
        left -= r.ax;
    }
    return true;
}

namespace {

// Channel 2's count, latched: in its square wave it counts down by two from the divisor
// to zero for each half period, and starts again from the divisor.
std::uint16_t timerCount() {
    dos::outByte(0x43, 0x80);  // latch channel 2
    std::uint8_t low = dos::inByte(0x42);
    return static_cast<std::uint16_t>(low | dos::inByte(0x42) << 8);
}

}  // namespace

// PIT channel 2 drives the speaker with a square wave while port 61h lets it through.
// The wait counts the wave's own half periods, each a return of the channel's count to
// the divisor, so the timer alone times it, whatever the processor's speed. (The wave's
// level, bit 5 of port 61h, would do as well on a real machine, but DOSBox flips that
// bit at every read.) Should the count never return, the BIOS's clock ends the wait
// after two to three of its ticks.
void soundTone(int hertz, int milliseconds) {
    constexpr std::uint32_t timerHertz = 1193182;
    if (hertz < 19) hertz = 19;  // the divisor must fit 16 bits
    if (hertz > 20000) hertz = 20000;
    auto frequency = static_cast<std::uint32_t>(hertz);
    auto divisor = static_cast<std::uint16_t>((timerHertz + frequency / 2) / frequency);
    dos::outByte(0x43, 0xB6);  // channel 2, low byte then high byte, square wave
    dos::outByte(0x42, static_cast<std::uint8_t>(divisor));
    dos::outByte(0x42, static_cast<std::uint8_t>(divisor >> 8));
    std::uint8_t speaker = dos::inByte(0x61);
    dos::outByte(0x61, static_cast<std::uint8_t>(speaker | 3));  // the channel's gate and the speaker on
    std::uint32_t halves = (frequency * 2 * static_cast<std::uint32_t>(milliseconds) + 500) / 1000;
    std::uint16_t before = timerCount();
    std::uint8_t started = dos::farByte(0x40, 0x6C);  // the clock's count, 18.2 a second
    while (halves > 0 && static_cast<std::uint8_t>(dos::farByte(0x40, 0x6C) - started) < 3) {
        std::uint16_t now = timerCount();
        if (now > before) --halves;
        before = now;
    }
    dos::outByte(0x61, static_cast<std::uint8_t>(dos::inByte(0x61) & ~3));
}

}  // namespace platform
