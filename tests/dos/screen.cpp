// SCREEN FILL <attribute in hex> <row> <column>: fills the 80x25 text screen, each row
// with its own letter (A for the first) in the attribute, and puts the cursor there.
// SCREEN SAVE <file>: writes the screen's 2000 cells (character, then attribute, row by
// row) and the cursor's row and column, 4002 bytes, to the file.
#include "tests/dos/dos_test.h"

namespace {

char saved[2 * dos_test::screenCells + 2];

}  // namespace

int main(int argc, char** argv) {
    using namespace dos_test;
    if (argc == 5 && std::string_view(argv[1]) == "FILL") {
        auto attribute = static_cast<std::uint8_t>(number(argv[2], 16));
        for (unsigned cell = 0; cell < screenCells; ++cell) {
            auto offset = static_cast<std::uint16_t>(2 * cell);
            farStore(screenSegment, offset, static_cast<std::uint8_t>('A' + cell / 80));
            farStore(screenSegment, static_cast<std::uint16_t>(offset + 1), attribute);
        }
        Registers r{};
        r.ax = 0x0200;
        r.dx = static_cast<std::uint16_t>(number(argv[3], 10) << 8 | number(argv[4], 10));
        platform::dos::videoCall(&r);
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "SAVE") {
        for (unsigned k = 0; k < 2 * screenCells; ++k)
            saved[k] = static_cast<char>(platform::dos::farByte(screenSegment, static_cast<std::uint16_t>(k)));
        std::uint16_t at = cursor();
        saved[2 * screenCells] = static_cast<char>(at >> 8);
        saved[2 * screenCells + 1] = static_cast<char>(at);
        return platform::writeNewFile(argv[2], {saved, sizeof saved}) ? 0 : 1;
    }
    return 2;
}
