// The deepest stack of a checker run: before main, everything between the zeroed data's
// end and the start-up's own frame is filled with a pattern; at the exit, the lowest byte
// that no longer holds it tells how deep the stack went, and the depth in bytes below the
// stack's top is appended to STACK.LOG as a decimal line.
#include "tests/dos/dos_test.h"

extern "C" unsigned char dosZeroedEnd[];
extern "C" int __real_main(int argc, char** argv);
extern "C" [[noreturn]] void __real__ZN8platform11exitProcessEi(int code);

namespace {

constexpr unsigned char pattern = 0xA5;
constexpr std::uint32_t stackTop = 0xFFFC;  // where the start-up puts the stack

std::uint32_t here() {
    std::uint32_t sp;
    asm volatile("movl %%esp, %0" : "=r"(sp));
    return sp;
}

void append(std::string_view text) {
    using dos_test::Registers;
    Registers r{};
    r.ax = 0x3D01;  // open for writing
    r.dx = platform::dos::offsetOf("STACK.LOG");
    platform::dos::dosCall(&r);
    if (r.failed()) {
        r = {};
        r.ax = 0x3C00;
        r.dx = platform::dos::offsetOf("STACK.LOG");
        platform::dos::dosCall(&r);
        if (r.failed()) return;
    }
    std::uint16_t handle = r.ax;
    r = {};
    r.ax = 0x4202;
    r.bx = handle;
    platform::dos::dosCall(&r);
    r = {};
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = static_cast<std::uint16_t>(text.size());
    r.dx = platform::dos::offsetOf(text.data());
    platform::dos::dosCall(&r);
    r = {};
    r.ax = 0x3E00;
    r.bx = handle;
    platform::dos::dosCall(&r);
}

}  // namespace

extern "C" int __wrap_main(int argc, char** argv) {
    volatile unsigned char* at = dosZeroedEnd;
    auto end = reinterpret_cast<volatile unsigned char*>(here() - 64);
    while (at < end) *at++ = pattern;
    return __real_main(argc, argv);
}

extern "C" [[noreturn]] void __wrap__ZN8platform11exitProcessEi(int code) {
    const unsigned char* at = dosZeroedEnd;
    while (at < reinterpret_cast<const unsigned char*>(stackTop) && *at == pattern) ++at;
    dos_test::Line line{};
    line.addDecimal(stackTop - static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(at)));
    line.add("\r\n");
    append(line.view());
    __real__ZN8platform11exitProcessEi(code);
}
