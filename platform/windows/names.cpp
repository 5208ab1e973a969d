#include "platform/platform.h"
#include "platform/terminal.h"
#include "platform/windows/calls.h"

namespace platform {
namespace {

// Characters that no code page 866 byte stands for; also what a malformed byte becomes.
constexpr char32_t none = 0xFFFD;

bool continues(const unsigned char* at, const unsigned char* end) { return at < end && (*at & 0xC0) == 0x80; }

// The next character of UTF-8 (lone surrogates accepted, as `libraryName` writes them);
// a malformed byte is taken alone as `none`.
char32_t decodeNext(const unsigned char*& at, const unsigned char* end) {
    unsigned lead = *at++;
    if (lead < 0x80) return lead;
    int more = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 0;
    constexpr char32_t least[4] = {0, 0x80, 0x800, 0x10000};
    char32_t c = lead & (0x3Fu >> more);
    const unsigned char* next = at;
    for (int i = 0; i < more; ++i) {
        if (!continues(next, end)) return none;
        c = (c << 6) | (*next++ & 0x3Fu);
    }
    if (more == 0 || c < least[more] || c > 0x10FFFF) return none;
    at = next;
    return c;
}

// The code page 866 byte of a character, `?` when the code page has none.
char cp866Byte(char32_t c) {
    if (c < 0x80) return static_cast<char>(c);
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
        if (glyph(static_cast<unsigned char>(byte)) == c) return static_cast<char>(byte);
    return '?';
}

char shown[windows::longestName];              // the last name shownName converted
wchar_t given[windows::longestName];           // the last name systemName converted
wchar_t fullPath[windows::longestName + 8];    // its full path, after room for the long-path prefix

bool startsWith(const wchar_t* name, const wchar_t* prefix) {
    while (*prefix != L'\0')
        if (*name++ != *prefix++) return false;
    return true;
}

}  // namespace

std::string_view shownName(std::string_view name) {
    auto at = reinterpret_cast<const unsigned char*>(name.data());
    const unsigned char* end = at + name.size();
    std::size_t used = 0;
    while (at < end && used < sizeof shown) shown[used++] = cp866Byte(decodeNext(at, end));
    return {shown, used};
}

std::ptrdiff_t windows::libraryName(const wchar_t* name, char* out, std::size_t capacity) {
    std::size_t used = 0;
    for (const wchar_t* at = name; *at != L'\0'; ++at) {
        char32_t c = static_cast<char16_t>(*at);
        if (c >= 0xD800 && c < 0xDC00 && at[1] >= 0xDC00 && at[1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(*++at) - 0xDC00u);
        int more = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
        if (used + static_cast<std::size_t>(more) + 2 > capacity) return -1;
        constexpr unsigned char leads[4] = {0x00, 0xC0, 0xE0, 0xF0};
        out[used++] = static_cast<char>(leads[more] | (c >> (6 * more)));
        for (int shift = 6 * (more - 1); shift >= 0; shift -= 6)
            out[used++] = static_cast<char>(0x80 | ((c >> shift) & 0x3F));
    }
    out[used] = '\0';
    return static_cast<std::ptrdiff_t>(used);
}

const wchar_t* windows::systemName(const char* name) {
    auto at = reinterpret_cast<const unsigned char*>(name);
    const unsigned char* end = at;
    while (*end != 0) ++end;
    std::size_t used = 0;
    while (at < end) {
        char32_t c = decodeNext(at, end);
        if (used + 3 > longestName) return nullptr;
        if (c >= 0x10000) {
            given[used++] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            given[used++] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            given[used++] = static_cast<wchar_t>(c);
        }
    }
    given[used] = L'\0';
    // Short names, and names already in a form that skips the legacy rules, go as given,
    // so that devices (NUL, CON) and relative names mean what they always meant.
    if (startsWith(given, L"\\\\?\\") || startsWith(given, L"\\\\.\\")) return given;
    wchar_t* path = fullPath + 6;  // room for \\?\UNC\ in place of the leading \\ .
    DWORD length = ::GetFullPathNameW(given, longestName, path, nullptr);
    if (length == 0 || length >= longestName || length < MAX_PATH) return given;
    if (startsWith(path, L"\\\\.\\") || startsWith(path, L"\\\\?\\")) return path;
    if (startsWith(path, L"\\\\")) {
        const wchar_t unc[] = L"\\\\?\\UNC\\";  // the server's name follows
        for (int i = 0; i < 8; ++i) fullPath[i] = unc[i];
        return fullPath;
    }
    const wchar_t local[] = L"\\\\?\\";
    for (int i = 0; i < 4; ++i) path[i - 4] = local[i];
    return path - 4;
}

}  // namespace platform
