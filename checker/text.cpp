#include "checker/text.h"

#include <algorithm>
#include <cstring>

namespace checker {

void append(Text& text, Bytes bytes) {
    std::string_view more = bytes;
    std::size_t room = MaxTextLength - text.length;
    std::size_t taken = std::min(room, more.size());
    if (taken == 0) return;  // an empty view may have no bytes at all to copy from
    std::memcpy(text.bytes + text.length, more.data(), taken);
    text.length = static_cast<std::uint8_t>(text.length + taken);
}

void appendDecimal(Text& text, long long value) {
    // The longest value, -9223372036854775808, needs 20 of these.
    char digits[24];
    char* first = digits + sizeof digits;
    // Work on the unsigned magnitude so that the most negative value has one too.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    // Digits come lowest first, so they fill the buffer from its end; testing afterwards gives 0
    // its one digit.
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--first = '-';
    append(text, {first, static_cast<std::size_t>(digits + sizeof digits - first)});
}

Text makeText(Bytes bytes) {
    Text text{};
    append(text, bytes);
    return text;
}

}  // namespace checker
