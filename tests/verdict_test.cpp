#include "checker/verdict.h"

#include <gtest/gtest.h>

#include "tests/support/in_process.h"
#include "tests/support/process.h"

namespace checker {
namespace {

using testing_support::cp866;
using testing_support::runInProcess;

TEST(Quit, Smoke) {
    fake::reset({"check"});
    auto run = runInProcess([] { quit(wrongAnswer, makeText("x")); });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.console, "{12}" + cp866("WA Неверный ответ") + "{7} x \r\n");
}

}  // namespace
}  // namespace checker
