// What the compiler calls for the C++ it compiles, built here for 16-bit code: the
// memory and string helpers and the 64-bit division. libgcc's are 32-bit code and never
// linked. This file is compiled with -fno-builtin -fno-tree-loop-distribute-patterns, so
// that no loop here becomes a call of the function it is in.
#include <cstddef>
#include <cstdint>

extern "C" {

void* memcpy(void* to, const void* from, std::size_t count) {
    auto* t = static_cast<unsigned char*>(to);
    const auto* f = static_cast<const unsigned char*>(from);
    while (count-- > 0) *t++ = *f++;
    return to;
}

void* memmove(void* to, const void* from, std::size_t count) {
    auto* t = static_cast<unsigned char*>(to);
    const auto* f = static_cast<const unsigned char*>(from);
    if (t < f) {
        while (count-- > 0) *t++ = *f++;
    } else {
        while (count-- > 0) t[count] = f[count];
    }
    return to;
}

void* memset(void* to, int value, std::size_t count) {
    auto* t = static_cast<unsigned char*>(to);
    while (count-- > 0) *t++ = static_cast<unsigned char>(value);
    return to;
}

int memcmp(const void* a, const void* b, std::size_t count) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (; count > 0; --count, ++x, ++y)
        if (*x != *y) return *x < *y ? -1 : 1;
    return 0;
}

void* memchr(const void* from, int value, std::size_t count) {
    const auto* f = static_cast<const unsigned char*>(from);
    for (; count > 0; --count, ++f)
        if (*f == static_cast<unsigned char>(value)) return const_cast<unsigned char*>(f);
    return nullptr;
}

std::size_t strlen(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// Unsigned 64-bit division by shifting and subtracting, one quotient bit a step; the
// remainder into `*remainder` unless it is null. Division by zero gives all ones.
std::uint64_t __udivmoddi4(std::uint64_t n, std::uint64_t d, std::uint64_t* remainder) {
    std::uint64_t quotient = 0, rest = 0;
    if (d == 0) {
        quotient = ~std::uint64_t{0};
    } else {
        for (int bit = 63; bit >= 0; --bit) {
            rest = rest << 1 | ((n >> bit) & 1);
            if (rest >= d) {
                rest -= d;
                quotient |= std::uint64_t{1} << bit;
            }
        }
    }
    if (remainder) *remainder = rest;
    return quotient;
}

std::uint64_t __udivdi3(std::uint64_t n, std::uint64_t d) { return __udivmoddi4(n, d, nullptr); }

std::uint64_t __umoddi3(std::uint64_t n, std::uint64_t d) {
    std::uint64_t rest;
    __udivmoddi4(n, d, &rest);
    return rest;
}

// Signed: the quotient rounds toward zero, the remainder takes the dividend's sign.
std::int64_t __divmoddi4(std::int64_t n, std::int64_t d, std::int64_t* remainder) {
    std::uint64_t un = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::uint64_t ud = d < 0 ? 0 - static_cast<std::uint64_t>(d) : static_cast<std::uint64_t>(d);
    std::uint64_t rest;
    std::uint64_t q = __udivmoddi4(un, ud, &rest);
    if ((n < 0) != (d < 0)) q = 0 - q;
    if (n < 0) rest = 0 - rest;
    if (remainder) *remainder = static_cast<std::int64_t>(rest);
    return static_cast<std::int64_t>(q);
}

std::int64_t __divdi3(std::int64_t n, std::int64_t d) { return __divmoddi4(n, d, nullptr); }

std::int64_t __moddi3(std::int64_t n, std::int64_t d) {
    std::int64_t rest;
    __divmoddi4(n, d, &rest);
    return rest;
}

}  // extern "C"
