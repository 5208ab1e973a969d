// The DOS and BIOS calls that the DOS platform makes: each interrupt through a gateway
// that keeps every 32-bit register, and the ports and the memory outside the program's
// own segment. The program is a .COM file: code, data and stack share one 64 KiB
// segment, so a pointer's low 16 bits are the offset that DOS takes.
#pragma once

#include <cstdint>

namespace platform::dos {

// The 16-bit registers that an interrupt takes and gives back, and the flags it returns.
struct Registers {
    std::uint16_t ax, bx, cx, dx, si, di;
    std::uint16_t flags;  // as the interrupt returned them

    // DOS reports a failed call by the carry flag, with the error code in AX.
    bool failed() const { return (flags & 1) != 0; }
};

// The gateways, in start.cpp: int 21h (DOS) and int 10h (the video BIOS) with the
// registers of `r`, which they then hold as the interrupt left them. Every other register
// is kept, the upper halves too, which a BIOS or a resident program need not keep.
extern "C" void dosCall(Registers* r);
extern "C" void videoCall(Registers* r);

// The offset of a pointer into the program's segment, as DOS takes it (DS:DX).
inline std::uint16_t offsetOf(const void* p) {
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p));
}

inline void outByte(std::uint16_t port, std::uint8_t value) {
    asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

inline std::uint8_t inByte(std::uint16_t port) {
    std::uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

// A byte of memory outside the program's segment: the BIOS data, the environment.
inline std::uint8_t farByte(std::uint16_t segment, std::uint16_t offset) {
    std::uint8_t value;
    std::uint32_t at = offset;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(value) : "r"(segment), "r"(at) : "memory");
    return value;
}

// The console's set-up, from `initialise`: the screen's page, size, cursor and colours.
void startConsole();

}  // namespace platform::dos
