#include "platform/platform.h"
#include "platform/terminal.h"
#include "platform/windows/calls.h"

namespace platform {
namespace {

HANDLE standardError;
bool console;         // standard error is a console: colours, glyphs and the tone
WORD background;      // the console's background bits at start-up, kept by every colour
WORD foreground = 7;  // its foreground at start-up, which light grey, the DOS default, stands for

void writeGlyphs(std::string_view bytes) {
    wchar_t shown[512];
    DWORD used = 0;
    // Empties the buffer whatever happens: what a failing console refuses is dropped.
    auto flush = [&] {
        const wchar_t* at = shown;
        for (DWORD left = used; left > 0;) {
            DWORD put = 0;
            if (!::WriteConsoleW(standardError, at, left, &put, nullptr) || put == 0) break;
            at += put;
            left -= put;
        }
        used = 0;
    };
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (used == sizeof shown / sizeof shown[0]) flush();
        // Every glyph lies in the Basic Multilingual Plane: one UTF-16 unit each.
        shown[used++] = static_cast<wchar_t>(shownCharacter(byte));
    }
    flush();
}

}  // namespace

void windows::chooseConsoleMode() {
    standardError = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    console = standardError != nullptr && standardError != INVALID_HANDLE_VALUE &&
              ::GetConsoleMode(standardError, &mode) != 0;
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (console && ::GetConsoleScreenBufferInfo(standardError, &screen)) {
        background = screen.wAttributes & 0xF0;
        foreground = screen.wAttributes & 0x0F;
    }
}

void setConsoleColour(int palette) {
    if (!console) return;
    WORD bits = palette == 7 ? foreground : static_cast<WORD>(palette & 15);
    ::SetConsoleTextAttribute(standardError, static_cast<WORD>(background | bits));
}

void writeConsole(std::string_view bytes) {
    if (console)
        writeGlyphs(bytes);
    else
        windows::writeAll(standardError, bytes.data(), bytes.size());
}

// Beep plays the tone and returns when it is over.
void soundTone(int hertz, int milliseconds) {
    if (console) ::Beep(static_cast<DWORD>(hertz), static_cast<DWORD>(milliseconds));
}

}  // namespace platform
