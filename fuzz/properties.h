// What both harnesses hold of any run, whatever the fuzzer made of it. A property that
// fails stops the harness with __builtin_trap, which libFuzzer reports with the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzzing {

// True when `shown`, what a POSIX terminal receives, holds no control byte but CR and LF,
// no escape sequence but a foreground colour `ESC [ n m`, and only well-formed UTF-8 with
// no C1 control: the contestant's bytes cannot act on the jury's terminal.
bool harmlessOnTerminal(std::string_view shown);

// Splits a fuzzer's input into a few leading bytes of settings and the rest.
struct Input {
    const std::uint8_t* data;
    std::size_t size;

    std::uint8_t take() {  // the next byte, 0 once the input is used up
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    std::uint16_t take16() {  // low byte first; two statements, since the order of operands is unspecified
        std::uint8_t low = take();
        return static_cast<std::uint16_t>(low | take() << 8);
    }
    std::string_view rest(std::size_t most) {  // up to `most` of the bytes left
        std::size_t n = most < size ? most : size;
        std::string_view bytes(reinterpret_cast<const char*>(data), n);
        data += n;
        size -= n;
        return bytes;
    }
};

}  // namespace fuzzing
