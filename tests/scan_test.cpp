// The run scanners and byte mappers, vector and plain, against models of their contracts,
// and the blank tail through the stream at the buffer's edges.
#include "checker/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/in_process.h"

namespace checker {
namespace {

using testing_support::InProcessRun;
using testing_support::runInProcess;

// The bytes that continue a run of `member`s of `set`, 26 left out: what the run is made
// of before the byte under test.
std::vector<unsigned char> runBytes(const CharSet& set, bool member) {
    std::vector<unsigned char> bytes;
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<unsigned char>(b);
        if (byte != EndMarker && set.contains(byte) == member) bytes.push_back(byte);
    }
    return bytes;
}

// A scanner's contract, byte by byte: the bytes at the start whose membership, as the
// set's table of 256 says, is `member`.
std::size_t scanModel(const unsigned char* from, std::size_t count, const bool (&in)[256], bool member) {
    std::size_t k = 0;
    while (k < count && in[from[k]] == member) ++k;
    return k;
}

// Every byte value at every position of interest (the vectors' 32 and 64 bytes, the
// 256 of the long skip, the text's 255), in runs cut at that position, one byte past it,
// and well after it: each scanner, the vector ones and the plain one, must count as the
// model does, copy the bytes counted, and write nothing past the count. The run before
// the byte cycles through every byte that continues it, so each lane meets each of them.
TEST(RunScan, EachScannerCountsAndCopiesAsItsContractSays) {
    const detail::RunScanner* scanners = detail::filledKernels().scanners;

    CharSet oneEachLowNibbleWithAHighByte{0x20, 0x91, 0x0A};
    const struct {
        const char* name;
        CharSet set;
    } sets[] = {
        {"Blanks", Blanks},
        {"LineEnds", LineEnds},
        {"the empty set", EmptySet},
        {"every byte", ~EmptySet},
        {"26 alone", CharSet{EndMarker}},
        {"Blanks and 26", Blanks | CharSet{EndMarker}},
        {"everything but Blanks", ~Blanks},
        {"the digits", charRange('0', '9')},
        {"bytes 128 to 255", charRange(128, 255)},
        {"0, 26, blank, a, b, 255", CharSet{0, 26, 32, 'a', 'b', 255}},
        {"one byte for each low half, one above 127", oneEachLowNibbleWithAHighByte},
    };
    std::vector<std::size_t> positions;
    for (std::size_t p = 0; p <= 70; ++p) positions.push_back(p);
    for (std::size_t p : std::initializer_list<std::size_t>{95, 96, 97, 127, 128, 129, 191, 192, 193, 254, 255, 256, 257, 319, 320, 511, 512, 513})
        positions.push_back(p);
    constexpr std::size_t longest = 700;

    std::vector<unsigned char> from(longest + 64);
    std::vector<char> vectorCopy(longest + 64);
    for (const detail::RunScanner* scanner = scanners; scanner != scanners + 3 && *scanner; ++scanner) {
    detail::RunScanner vector = *scanner;
    for (const auto& s : sets) {
        bool in[256];
        for (int b = 0; b < 256; ++b) in[b] = s.set.contains(static_cast<unsigned char>(b));
        for (bool member : {true, false}) {
            std::vector<unsigned char> run = runBytes(s.set, member);
            if (run.empty()) run.push_back(EndMarker);  // every run is empty: 26 stops it too
            for (std::size_t k = 0; k < from.size(); ++k) from[k] = run[k % run.size()];
            for (std::size_t p : positions) {
                for (int value = 0; value < 256; ++value) {
                    unsigned char kept = from[p];
                    from[p] = static_cast<unsigned char>(value);
                    for (std::size_t count : {p, p + 1, longest}) {
                        std::size_t plainCount = scanModel(from.data(), count, in, member);
                        std::size_t vectorCount = vector(from.data(), count, s.set, member, nullptr);
                        std::memset(vectorCopy.data(), '?', vectorCopy.size());
                        std::size_t copied = vector(from.data(), count, s.set, member, vectorCopy.data());
                        bool sameCopy = std::memcmp(from.data(), vectorCopy.data(), plainCount) == 0;
                        bool nothingPast = vectorCopy[count] == '?' && vectorCopy[count + 31] == '?';
                        if (plainCount != vectorCount || copied != plainCount || !sameCopy || !nothingPast) {
                            ADD_FAILURE() << "scanner " << scanner - scanners << ", " << s.name
                                          << (member ? ", members" : ", non-members") << ": byte " << value << " at "
                                          << p << " of " << count << ": the model " << plainCount << ", the scanner "
                                          << vectorCount << ", copying " << copied
                                          << (sameCopy ? "" : ", copies differ")
                                          << (nothingPast ? "" : ", written past the count");
                            return;
                        }
                    }
                    from[p] = kept;
                }
            }
        }
    }
    }
}

// Each mapper, the vector ones and the plain one, sets bit k exactly when byte k is at most
// the bound, for every byte value in every lane of a 64-byte block and every bound the
// readers might use, over blocks that start anywhere; bits outside the blocks mapped stay
// as they were.
TEST(ByteMap, EachMapperSetsTheBitsOfTheBytesUpToTheBound) {
    const detail::ByteMapper* mappers = detail::filledKernels().mappers;
    constexpr std::size_t count = 3 * 64;
    std::vector<unsigned char> from(count + 63);
    for (const detail::ByteMapper* mapper = mappers; mapper != mappers + 4 && *mapper; ++mapper) {
        for (int top : {0, 9, 25, 26, 27, 32, 127, 128, 254, 255}) {
            for (std::size_t offset : {0u, 1u, 31u, 63u}) {
                for (int value = 0; value < 256; ++value) {
                    // The value in every lane in turn, the other lanes cycling through all bytes.
                    for (std::size_t k = 0; k < from.size(); ++k) from[k] = static_cast<unsigned char>(k * 37 + static_cast<std::size_t>(value));
                    for (std::size_t lane = 0; lane < 64; lane += 7) from[offset + 64 + lane] = static_cast<unsigned char>(value);
                    unsigned char plain[count / 8 + 1], vector[count / 8 + 1];
                    std::memset(plain, 0, sizeof plain);
                    for (std::size_t k = 0; k < count; ++k)
                        if (from[offset + k] <= top) plain[k / 8] = static_cast<unsigned char>(plain[k / 8] | 1u << (k % 8));
                    plain[count / 8] = 0xA5;
                    std::memset(vector, 0xA5, sizeof vector);
                    (*mapper)(from.data() + offset, count, static_cast<unsigned char>(top), vector);
                    if (std::memcmp(plain, vector, sizeof plain) != 0) {
                        ADD_FAILURE() << "mapper " << mapper - mappers << ", bound " << top << ", offset " << offset
                                      << ", value " << value;
                        return;
                    }
                }
            }
        }
    }
}

// skipChars over a blank tail read in whole blocks: a stop byte at the edges of a vector,
// of the long skip and of the buffer stays current, and a tail that fills whole buffers
// ends the stream. Each stop is a byte outside the blanks, 26 among them, which ends it.
TEST(RunScan, ABlankTailStopsAtTheFirstOtherByteWhereverItFalls) {
    const std::string pattern = " \t\r\n\n  \r\t\t\n \r";
    // Whole buffers, at least three and past every fixed position below, whatever the block.
    const std::size_t blocks = std::max<std::size_t>(3, 1024 / StreamBufferSize + 1);
    std::string tail;
    while (tail.size() < blocks * StreamBufferSize) tail += pattern;
    tail.resize(blocks * StreamBufferSize);
    const std::size_t positions[] = {0, 31, 32, 63, 64, 255, 256, 1000, StreamBufferSize - 1, StreamBufferSize,
                                     StreamBufferSize + 1, 2 * StreamBufferSize - 64, tail.size() - 1};
    const unsigned char stops[] = {0, 11, 12, EndMarker, 'x', 0xFF, 0x89, 0xA0};
    for (std::size_t p : positions) {
        if (p >= tail.size()) continue;  // 2 * StreamBufferSize - 64 with a block of less than 32 bytes
        for (unsigned char stop : stops) {
            SCOPED_TRACE(testing::Message() << "byte " << int(stop) << " at " << p);
            std::string file = tail;
            file[p] = static_cast<char>(stop);
            fake::reset({"check"});
            fake::addFile("team.out", {file});
            bool atEnd = false;
            unsigned char current = 0;
            std::size_t taken = 0;
            InProcessRun run = runInProcess([&] {
                open(outputStream, "team.out", output);
                skipChars(outputStream, Blanks);
                atEnd = isAtEnd(outputStream);
                current = atEnd ? 0 : checker::current(outputStream);
                taken = detail::consumed(outputStream);
            });
            ASSERT_EQ(run.exitCode, -1) << run.console;
            EXPECT_EQ(atEnd, stop == EndMarker);
            if (stop != EndMarker) {
                EXPECT_EQ(current, stop);
                EXPECT_EQ(taken, p);  // the stop is the look-ahead: buffered, not consumed
            }
        }
    }
    fake::reset({"check"});
    fake::addFile("team.out", {tail});
    bool atEnd = false;
    runInProcess([&] { open(outputStream, "team.out", output); atEnd = seekEnd(outputStream); });
    EXPECT_TRUE(atEnd);
}

}  // namespace
}  // namespace checker
