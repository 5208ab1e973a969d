#include <gtest/gtest.h>

#include "tests/support/process.h"

namespace {

using namespace testing_support;

TEST(Run, Smoke) {
    TempDir dir;
    dir.write("in", "0\n");
    dir.write("out", "");
    auto run = runProgram(PROBE_PROGRAM, {dir.path("in"), dir.path("out"), dir.path("ans")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "ok  \r\n");
    EXPECT_EQ(run.standardOutput, "");
    auto tty = runProgram(PROBE_PROGRAM, {dir.path("in"), dir.path("out"), dir.path("ans")}, {.onTerminal = true});
    EXPECT_EQ(tty.standardError, "\x1b[92mok\x1b[39m  \r\n");
}

}  // namespace
