// The POSIX platform layer over the real system: what its calls give, and what only a real process shows.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform.h"
#include "tests/support/process.h"

namespace {

using testing_support::TempDir;

// Runs the checker with standard error on a pipe whose reader is already gone.
int exitCodeWithStandardErrorClosedByReader(const std::vector<std::string>& arguments) {
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    ::close(pipeFds[0]);
    testing_support::ArgumentVector argv(CHECK_PROGRAM, arguments);
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], 2);
        ::execv(CHECK_PROGRAM, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PosixPlatform, VerdictSurvivesAStandardErrorNobodyReads) {
    TempDir dir;
    dir.write("out", "NO\n");
    dir.write("ans", "YES\n1\n");
    EXPECT_EQ(exitCodeWithStandardErrorClosedByReader({dir.path("in"), dir.path("out"), dir.path("ans")}), 1);
    EXPECT_EQ(exitCodeWithStandardErrorClosedByReader({}), 5);
}

// A 32-bit length would wrap past 2 GiB; a sparse file makes a large one cheaply, and a
// read-only open must be enough to measure it.
TEST(PosixPlatform, LengthsPast4GiBAreWhole) {
    TempDir dir;
    const std::int64_t size = (std::int64_t{5} << 30) + 7;
    std::string path = dir.write("large", "");
    if (::truncate(path.c_str(), size) != 0) GTEST_SKIP() << "no sparse file of 5 GiB here";
    ::chmod(path.c_str(), 0444);
    platform::File file{};
    ASSERT_TRUE(platform::openForReading(file, path.c_str()));
    std::int64_t length = 0;
    EXPECT_TRUE(platform::fileSize(file, length));
    EXPECT_EQ(length, size);
    platform::closeFile(file);
}

}  // namespace
