// What the DOS test helpers share: the platform's gateways, decimal and hexadecimal
// arguments, writes to the text screen's memory, and a record file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dos/calls.h"
#include "platform/platform.h"

namespace dos_test {

using platform::dos::Registers;

// The number an argument spells in `base`, digits only; 0 for none.
inline unsigned number(const char* text, unsigned base) {
    unsigned value = 0;
    for (; *text != '\0'; ++text) {
        char c = *text;
        unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                         : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                         : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                                                : base;
        if (digit >= base) break;
        value = value * base + digit;
    }
    return value;
}

// A line of text being built, for a record file.
struct Line {
    char bytes[128];
    std::size_t length;

    void add(std::string_view text) {
        for (char c : text)
            if (length < sizeof bytes) bytes[length++] = c;
    }
    void addDecimal(unsigned value) {
        char digits[10];
        std::size_t n = 0;
        do digits[n++] = static_cast<char>('0' + value % 10);
        while ((value /= 10) != 0);
        while (n > 0) add({&digits[--n], 1});
    }
    std::string_view view() const { return {bytes, length}; }
};

inline void farStore(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    std::uint32_t at = offset;
    asm volatile("movw %w0, %%fs\n\tmovb %b2, %%fs:(%1)" : : "r"(segment), "r"(at), "q"(value) : "memory");
}

// The colour text screen's memory: 80 by 25 cells of a character and its attribute.
inline constexpr std::uint16_t screenSegment = 0xB800;
inline constexpr unsigned screenCells = 80 * 25;

// The cursor of page 0: row in the high byte, column in the low one.
inline std::uint16_t cursor() {
    Registers r{};
    r.ax = 0x0300;
    platform::dos::videoCall(&r);
    return r.dx;
}

}  // namespace dos_test
