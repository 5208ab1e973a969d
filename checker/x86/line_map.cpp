// The line map of a stream's buffer, which the short tier of the line reader reads
// (checker/x86/steps.h), made by the fastest byte mapper of the stream's kernel table.
#include <algorithm>

#include "checker/x86/steps.h"

namespace checker {
namespace {
// How many bytes are mapped at a time: enough that mapping them is rare beside reading
// their lines, and few enough that they are still in the first-level cache when their
// lines are read.
constexpr std::size_t LineMapBlock = 4096;
}  // namespace

// The map is made of whole 64-byte blocks; the last may take in bytes past `end`, whose
// bits are never read as a line's end, since the line reader reads bits only below `end`.
bool detail::mapLines(StreamBuffer& f) {
    if (f.next < f.lineQuickEnd) return true;
    if (f.end - f.next <= 32) return false;
    const std::size_t from = f.next & ~std::size_t{63};
    const std::size_t to = std::min(from + LineMapBlock, (std::size_t{f.end} + 63) & ~std::size_t{63});
    kernels.mappers[0](f.bytes + from, to - from, '\r', f.lineMap + from / 8);
    // The bits from next to next + 31 are read, and the byte after a CR at next + 31.
    f.lineQuickEnd = static_cast<std::uint32_t>(std::min(to, std::size_t{f.end} - 1) - 31);
    return f.next < f.lineQuickEnd;
}

}  // namespace checker
