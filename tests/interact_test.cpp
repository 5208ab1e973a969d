// The stream to the solution in process, over the fake platform: what is sent and when,
// one write a send, and the writers' texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "checker/interact.h"
#include "checker/passes.h"
#include "checker/readers.h"
#include "tests/support/in_process.h"

using testing_support::runInProcess;

namespace {

std::string held() { return {reinterpret_cast<const char*>(checker::toSolution.bytes), checker::toSolution.held}; }

// The solution's output over a fake file, read as it arrives, and the stream to it, as
// the interactor's form connects them.
void openInteraction(const std::string& solutionOutput) {
    checker::detail::runForm = &checker::ownInteractor;
    fake::addFile("from", {solutionOutput});
    platform::File from{};
    ASSERT_TRUE(platform::openForReading(from, "from"));
    checker::openPipe(checker::outputStream, from, "stdin", checker::output, &checker::solutionPeer);
    checker::pipeOpenings.sending(checker::solutionPeer, nullptr);
}

// Nothing goes out before a read of the solution's output may wait, all of it then in
// one write; quit sends the rest before it settles an accepted verdict.
TEST(ToSolution, SendsBeforeEachReadAndAtTheEndInOneWriteEach) {
    fake::reset({"interactor"});
    int writesBeforeRead = -1, writesAfterRead = -1;
    std::string sentAfterRead;
    auto run = runInProcess([&] {
        openInteraction("5\n7\n");
        checker::writeLine(checker::toSolution, "first");
        checker::writeInteger(checker::toSolution, -42);
        checker::endLine(checker::toSolution);
        writesBeforeRead = fake::record().writes;
        checker::readLongInt(checker::outputStream);
        writesAfterRead = fake::record().writes;
        sentAfterRead = fake::record().sent;
        // The token's end is the LF the solution sent with it: no read past it.
        checker::writeLine(checker::toSolution, "second");
        checker::quit(checker::wrongAnswer, "");
    });
    EXPECT_EQ(writesBeforeRead, 0);
    EXPECT_EQ(writesAfterRead, 1);
    EXPECT_EQ(sentAfterRead, "first\n-42\n");
    EXPECT_EQ(fake::record().sent, "first\n-42\nsecond\n");
    EXPECT_EQ(fake::record().writes, 2);
    EXPECT_EQ(run.exitCode, 1);
}

// More than the buffer holds goes out a full buffer at a time.
TEST(ToSolution, AFullBufferIsSentWhole) {
    fake::reset({"interactor"});
    std::string big(checker::SendBufferSize + 10, 'x');
    runInProcess([&] {
        openInteraction("");
        checker::write(checker::toSolution, big);
        EXPECT_EQ(fake::record().writes, 1);
        EXPECT_EQ(checker::toSolution.held, 10u);
        checker::flush(checker::toSolution);
        checker::flush(checker::toSolution);  // nothing held: no write
        EXPECT_EQ(fake::record().writes, 2);
        checker::quit(checker::ok, "");
    });
    EXPECT_EQ(fake::record().sent, big);
}

// Every kind of text a writer takes, chosen by a condition too, goes out as it stands.
TEST(ToSolution, WritersTakeEveryKindOfText) {
    checker::toSolution = {};
    checker::toSolution.opened = true;
    static constexpr checker::Cp866 yes{"да"};
    checker::Text text = checker::makeText("text");
    std::string runtime = "run";
    for (bool c : {true, false}) {
        checker::writeLine(checker::toSolution, c ? "<" : ">");            // two literals of one length
        checker::writeLine(checker::toSolution, c ? "short" : "longer");   // and of two
        checker::write(checker::toSolution, text);
        checker::write(checker::toSolution, yes);
        checker::writeLine(checker::toSolution, std::string_view{runtime});
    }
    EXPECT_EQ(held(), "<\nshort\ntext\xA4\xA0run\n>\nlonger\ntext\xA4\xA0run\n");
}

// The next pass's input is kept whole, and taken only where the run keeps passes: what
// the writers put into nextPassInput up to the buffer's size, more being the checker's
// fault, and after it the bytes handed to acceptWithNextPass, of any length.
TEST(NextPass, IsKeptWholeAndOnlyWherePassesAre) {
    static constexpr checker::Form withPasses{.passes = true};
    struct Case {
        const checker::Form* form;
        std::size_t written;  // through the writers
        std::size_t handed;   // to acceptWithNextPass
        int exitCode;
    };
    constexpr std::size_t full = checker::SendBufferSize;
    for (Case c : {Case{&withPasses, full, 0, 0}, Case{&withPasses, full + 1, 0, 5}, Case{&withPasses, 0, 3 * full, 0},
                   Case{&withPasses, full, full + 7, 0}, Case{&checker::ownChecker, 0, 1, 5}}) {
        fake::reset({"checker"});
        std::string written(c.written, 'w'), handed(c.handed, 'h');
        auto run = runInProcess([&] {
            checker::detail::runForm = c.form;
            checker::outputStream.opened = false;
            checker::write(checker::nextPassInput, written);
            if (handed.empty()) checker::acceptWithNextPass("pass");
            checker::acceptWithNextPass(handed, "pass");
        });
        EXPECT_EQ(run.exitCode, c.exitCode) << c.written << " + " << c.handed;
        if (c.exitCode == 0) {
            EXPECT_EQ(std::string(checker::detail::nextPassBytes()) + std::string(checker::detail::nextPassRest),
                      written + handed);
        }
    }
}

// Reals with a given number of decimals, exactly as printf's %.*f writes them, which
// rounds the binary value half to even.
TEST(ToSolution, RealsAsPrintfWritesThem) {
    checker::toSolution = {};
    checker::toSolution.opened = true;
    std::vector<std::pair<double, int>> cases = {
        {0.0, 0}, {-0.0, 2}, {0.5, 0}, {1.5, 0}, {2.5, 0}, {0.125, 2}, {0.375, 2}, {1e-7, 3}, {-1.25, 1},
        {1e308, 30}, {5e-324, 30}, {1.7976931348623157e308, 0}, {123456789.987654321, 6}, {0.1, 30},
        {static_cast<double>(INFINITY), 2}, {-static_cast<double>(INFINITY), 0}, {std::nan(""), 3}};
    std::mt19937_64 random(7);
    for (int i = 0; i < 3000; ++i) {
        std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (i % 2) value = static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) / 1024.0;
        if (!std::isnan(value)) cases.push_back({value, static_cast<int>(random() % (checker::MaxDecimals + 1))});
    }
    for (auto [value, decimals] : cases) {
        char expected[2048];
        int length = std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
        checker::toSolution.held = 0;
        checker::writeReal(checker::toSolution, value, decimals);
        ASSERT_EQ(held(), std::string(expected, static_cast<std::size_t>(length))) << value << ", " << decimals;
    }
}

// A number of decimals no real is written with is the checker's fault.
TEST(ToSolution, DecimalsOutOfRangeAreACheckerFailure) {
    for (int decimals : {-1, checker::MaxDecimals + 1}) {
        fake::reset({"interactor"});
        auto run = runInProcess([&] {
            openInteraction("");
            checker::writeReal(checker::toSolution, 1.0, decimals);
        });
        EXPECT_EQ(run.exitCode, 5);
    }
}

// An interactor's routine that comes back without a verdict is the checker's fault, and
// what it wrote still goes out.
TEST(ToSolution, ARoutineThatReturnsIsACheckerFailure) {
    fake::reset({"interactor", "in", "ans"});
    fake::addFile("in", {""});
    fake::addFile("ans", {""});
    auto run = runInProcess([] {
        checker::run(checker::ownInteractor, 0, nullptr, [] { checker::writeLine(checker::toSolution, "bye"); });
    });
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_EQ(fake::record().sent, "bye\n");
}

}  // namespace
