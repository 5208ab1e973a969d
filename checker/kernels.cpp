// The stream's kernel table and its plain kernels, byte by byte, which every vector kernel
// of checker/x86/ follows.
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

namespace {

std::size_t scanOnFirstCall(const unsigned char* from, std::size_t count, const CharSet& set, bool member, char* to);
void mapOnFirstCall(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map);

}  // namespace

constinit detail::Kernels detail::kernels{{scanOnFirstCall}, {mapOnFirstCall}};

namespace {

// The vector kernels that the processor runs, fastest first, then the plain ones.
void fillKernels() {
    detail::Kernels table{};
    detail::addVectorKernels(table);
    detail::append(table.scanners, detail::scanRunPlain);
    detail::append(table.mappers, detail::mapBytesPlain);
    detail::kernels = table;
}

std::size_t scanOnFirstCall(const unsigned char* from, std::size_t count, const CharSet& set, bool member, char* to) {
    fillKernels();
    return detail::kernels.scanners[0](from, count, set, member, to);
}

void mapOnFirstCall(const unsigned char* from, std::size_t count, unsigned char top, unsigned char* map) {
    fillKernels();
    detail::kernels.mappers[0](from, count, top, map);
}

}  // namespace

const detail::Kernels& detail::filledKernels() {
    if (kernels.scanners[0] == scanOnFirstCall) fillKernels();
    return kernels;
}

}  // namespace checker
