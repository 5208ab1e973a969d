#include "checker/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "checker/readers.h"
#include "tests/support/in_process.h"
#include "tests/support/process.h"

namespace checker {
namespace {

static_assert(std::is_trivially_copyable_v<Text>);

TEST(Text, ZeroedIsEmpty) {
    Text text{};
    EXPECT_EQ(view(text), "");
}

// A `Text t;` on a stack that held other bytes: only its length is set, and that to 0.
TEST(Text, DeclaredOverGarbageIsEmpty) {
    alignas(Text) unsigned char memory[sizeof(Text)];
    std::memset(memory, 0xAB, sizeof memory);
    Text* text = new (memory) Text;
    EXPECT_EQ(view(*text), "");
    append(*text, "ab");
    EXPECT_EQ(view(*text), "ab");
}

// Literals are ASCII (others do not compile); runtime bytes and code page 866 texts pass whole.
TEST(Text, BytesFromEverySource) {
    const std::string runtime("\x80\xff\0z", 4);
    Text text = makeText("ascii ");
    append(text, runtime);
    // Named, not a temporary, for Clang 14 (see Cp866).
    static constexpr Cp866 yo{" ё"};
    append(text, yo);
    append(text, view(makeText("!")));
    EXPECT_EQ(view(text), "ascii " + runtime + testing_support::cp866(" ё") + "!");
}

TEST(Text, AppendKeepsTheFirst255Bytes) {
    struct Case {
        std::size_t before, added, expected;
    } cases[] = {{0, 0, 0}, {0, 255, 255}, {0, 256, 255}, {200, 55, 255}, {200, 56, 255}, {254, 1, 255}, {255, 9, 255}, {10, 20, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.added);
        Text text = makeText(std::string(c.before, 'a'));
        append(text, std::string(c.added, 'b'));
        std::string expected = std::string(c.before, 'a') + std::string(c.added, 'b');
        EXPECT_EQ(view(text), expected.substr(0, c.expected));
    }
}

// Nothing to append, from an empty view with no address as from a full text.
TEST(Text, AppendingNothingLeavesTheText) {
    Text text = makeText("ab");
    append(text, std::string_view{});
    EXPECT_EQ(view(text), "ab");
    Text full = makeText(std::string(MaxTextLength, 'x'));
    append(full, "more");
    EXPECT_EQ(view(full), std::string(MaxTextLength, 'x'));
}

TEST(Text, ComparisonIsExact) {
    EXPECT_TRUE(makeText("YES") == makeText("YES"));
    EXPECT_FALSE(makeText("YES") == makeText("YES "));
    EXPECT_FALSE(makeText("YES") == makeText("yes"));
    EXPECT_FALSE(makeText(std::string("a\0b", 3)) == makeText(std::string("a\0c", 3)));
}

// The integer syntax over a text and over any bytes alike, so that a checker's own bytes
// need no text first.
TEST(Text, IntegerSyntaxOverAnyBytes) {
    const std::string owned = "-2147483648";
    EXPECT_EQ(parseLongInt(std::string_view("$FFFFFFFF")), -1);
    EXPECT_EQ(parseLongInt(owned), INT32_MIN);
    EXPECT_EQ(parseLongInt("12 "), std::nullopt);
    EXPECT_EQ(parseLongInt(std::string_view("7\0", 2)), std::nullopt);
    EXPECT_EQ(parseLongInt(makeText("+42")), 42);
}

// Texts are compared in blocks, the last one moved back to end at the 255th byte: at every
// length next to a block's edge, a difference at the first, a middle or the last byte
// counts, and the bytes past the length, left as they were, never do.
TEST(Text, ComparisonAtEveryBlockEdge) {
    const std::size_t lengths[] = {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 223, 224, 225, 239, 240, 241, 254, 255};
    for (std::size_t length : lengths) {
        SCOPED_TRACE(testing::Message() << "length " << length);
        Text a, b;
        std::memset(a.bytes, 'x', sizeof a.bytes);
        std::memset(b.bytes, 'y', sizeof b.bytes);
        for (std::size_t k = 0; k < length; ++k) a.bytes[k] = b.bytes[k] = static_cast<char>('a' + k % 26);
        a.length = b.length = static_cast<std::uint8_t>(length);
        EXPECT_TRUE(a == b);
        if (length == 0) continue;
        for (std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
            SCOPED_TRACE(testing::Message() << "differing at " << at);
            Text c = b;
            c.bytes[at] = '\xff';
            EXPECT_FALSE(a == c);
            EXPECT_FALSE(c == a);
        }
        Text shorter = b;
        shorter.length = static_cast<std::uint8_t>(length - 1);
        EXPECT_FALSE(a == shorter);
    }
}

TEST(Text, AppendDecimal) {
    struct Case {
        long long value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {-7, "-7"}, {121, "121"}, {-134, "-134"}, {LLONG_MIN, "-9223372036854775808"}};
    for (const Case& c : cases) {
        Text text = makeText("PC");
        appendDecimal(text, c.value);
        EXPECT_EQ(view(text), std::string("PC") + c.text);
    }
}

// A real appended to a comment reads as printf's %.*f prints it, cut as any text is cut.
TEST(Text, AppendRealIsExactAndCutAtTheEnd) {
    struct Case {
        double value;
        int decimals;
    } cases[] = {{0.1, 20}, {-0.0, 2}, {2.5, 0}, {0.125, 2}, {5e-324, 30}, {1e300, 30}, {-1e22, 3},
                 {static_cast<double>(INFINITY), 2}, {-static_cast<double>(INFINITY), 0}, {std::nan(""), 3}};
    for (const Case& c : cases) {
        char expected[512];
        int length = std::snprintf(expected, sizeof expected, "x = %.*f", c.decimals, c.value);
        Text text = makeText("x = ");
        appendReal(text, c.value, c.decimals);
        std::string whole(expected, static_cast<std::size_t>(length));
        if (std::isnan(c.value)) whole = "x = nan";  // printf may sign a NaN
        EXPECT_EQ(view(text), whole.substr(0, MaxTextLength)) << c.value << ", " << c.decimals;
    }
}

// A number of decimals no real is written with is the checker's fault.
TEST(Text, AppendRealOutOfRangeIsACheckerFailure) {
    for (int decimals : {-1, MaxDecimals + 1}) {
        fake::reset({"check", "in", "out", "ans"});
        auto run = testing_support::runInProcess([&] {
            Text text{};
            appendReal(text, 1.0, decimals);
        });
        EXPECT_EQ(run.exitCode, 5);
    }
}

TEST(Text, Cp866LiteralsMatchTheCodePage) {
    constexpr Cp866 sample{"ok Ё АЯ ап ря ё !"};
    EXPECT_EQ(std::string(std::string_view(sample)), testing_support::cp866("ok Ё АЯ ап ря ё !"));
    constexpr Cp866 alphabet{"абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"};
    EXPECT_EQ(std::string(std::string_view(alphabet)),
              testing_support::cp866("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"));
}

}  // namespace
}  // namespace checker
