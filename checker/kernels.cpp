// The stream's plain kernels, byte by byte, which every vector kernel of checker/x86/
// follows. The table stands beside the build's kernels: checker/x86/kernels.cpp or
// checker/plain/kernels.cpp.
#include "checker/detail/buffer.h"

namespace checker {

std::size_t detail::scanRunPlain(const unsigned char* from, std::size_t count, const CharSet& set, bool member,
                                 char* to) {
    std::size_t n = 0;
    for (; n < count && set.contains(from[n]) == member; ++n)
        if (to) to[n] = static_cast<char>(from[n]);
    return n;
}

void detail::mapBytesPlain(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map) {
    for (std::size_t k = 0; k < count; k += 8) {
        unsigned bits = 0;
        for (unsigned j = 0; j < 8; ++j) bits |= unsigned{from[k + j] <= top} << j;
        map[k / 8] = static_cast<unsigned char>(bits);
    }
}

}  // namespace checker
