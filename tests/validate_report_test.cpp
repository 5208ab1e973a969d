// The validators as real programs: the roads example's report through --constraints_file,
// and validate-report's merge of a test set's reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

using testing_support::ProcessOptions;
using testing_support::runProgram;
using testing_support::TempDir;

// Each report line reads: key, name, a flag for the lower bound reached, one for the upper, least
// seen, greatest seen, lower bound, upper bound. The merge joins lines by key, ORs the flags and
// keeps the extremes: n has least values 5, 1 and 3 and greatest values 7, 9 and 4, which gives "1
// 0 1 9".
TEST(ValidateReport, TheMergeTakesTheLeastOfTheLeastAndTheGreatestOfTheGreatest) {
    TempDir dir;
    // Two groups. The greatest value comes in the second report of a group, and the least in
    // the first, so that a merge that keeps either report's value is caught.
    dir.write("a.txt", "f.cpp:3:5 n 0 0 5 7 1 10\nf.cpp:4:5 p 0 0 0.25 0.50 0 1\nf.cpp:5:5 s 1 1 0 9 0 9\n");
    std::filesystem::create_directories(dir.path("group"));
    dir.write("group/b.txt", "f.cpp:3:5 n 1 0 1 9 1 10\nf.cpp:4:5 p 0 0 0.125 0.75 0 1\n");
    dir.write("group/c.txt", "f.cpp:3:5 n 0 0 3 4 1 10\nf.cpp:4:5 p 0 1 0.3 1.0 0 1\n");
    // A file argument makes one group and a folder argument another, holding the reports inside
    // it.
    auto run = runProgram(VALIDATE_REPORT, {dir.path("a.txt"), dir.path("group")});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput,
              "f.cpp:3:5 n 1 0 1 9 1 10\nf.cpp:4:5 p 0 1 0.125 1.0 0 1\nf.cpp:5:5 s 1 1 0 9 0 9\n");
    const std::string& e = run.standardError;
    // Bounds are judged for each group as well as overall: n reaches 1 only in the second group,
    // so the first is still told of its own least, 5. The group of a.txt goes by the folder that
    // holds the file.
    EXPECT_NE(e.find(dir.path() + ": n (f.cpp:3:5) never reaches its lower bound 1; least seen 5\n"),
              std::string::npos) << e;
    EXPECT_NE(e.find(dir.path("group") + ": n (f.cpp:3:5) never reaches its upper bound 10; greatest seen 9\n"),
              std::string::npos) << e;
    // For p the reports give 0.25, 0.125 and 0.3 as the least, so the overall complaint names
    // 0.125. Its upper bound was reached in c.txt alone, which is enough to silence that complaint
    // for all tests.
    EXPECT_NE(e.find("all tests: p (f.cpp:4:5) never reaches its lower bound 0; least seen 0.125\n"),
              std::string::npos) << e;
    EXPECT_EQ(e.find("all tests: p (f.cpp:4:5) never reaches its upper"), std::string::npos) << e;
    EXPECT_EQ(e.find("(f.cpp:5:5)"), std::string::npos) << e;

    // This line stops after the least value, so it has too few fields; the message names the file
    // and the line within it.
    dir.write("bad.txt", "f.cpp:3:5 n 0 0 5\n");
    auto bad = runProgram(VALIDATE_REPORT, {dir.path("bad.txt")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.standardError.find("bad.txt:1: not KEY NAME"), std::string::npos) << bad.standardError;
    EXPECT_EQ(runProgram(VALIDATE_REPORT, {dir.path("missing.txt")}).exitCode, 1);
}

// The two inputs differ only in the last line, 0.50 against 0.5, so the rejection comes after the
// earlier checks have passed, and even then no report may be left behind.
TEST(ValidateReport, TheRoadsValidatorWritesItOnAcceptanceAlone) {
    TempDir dir;
    std::string valid = dir.write("valid.in", "3 2\n1 2 5\n2 3 1000000000\nabc\n0.50\n");
    std::string invalid = dir.write("invalid.in", "3 2\n1 2 5\n2 3 1000000000\nabc\n0.5\n");
    ProcessOptions options;
    options.standardInput = valid.c_str();
    auto run = runProgram(ROADS, {"--constraints_file", dir.path("report.txt")}, options);
    EXPECT_EQ(run.exitCode, 42) << run.standardError;
    std::string report = dir.read("report.txt");
    // Each search starts at the blank after the key, so the source position of the check in the
    // roads validator is not pinned here.
    EXPECT_NE(report.find(" w 0 1 5 1000000000 1 1000000000\n"), std::string::npos) << report;
    EXPECT_NE(report.find(" p 0 0 0.50 0.50 0 1\n"), std::string::npos) << report;
    EXPECT_NE(report.find(" name.length 0 0 3 3 1 20\n"), std::string::npos) << report;

    options.standardInput = invalid.c_str();
    auto rejected = runProgram(ROADS, {"--constraints_file", dir.path("none.txt")}, options);
    EXPECT_EQ(rejected.exitCode, 43);
    EXPECT_EQ(rejected.standardError, "5:1: p = 0.5 has 1 decimal, 2 expected\n0.5\\n\n^\n");
    bool exists = true;
    dir.read("none.txt", &exists);
    EXPECT_FALSE(exists);

    // The group's flags: a bound from them, and every wrong one a fault, never 43.
    options.standardInput = valid.c_str();
    // The file has n = 3: a limit of 3 admits it, while 2 is a proper flag value that makes the
    // file invalid, hence 43 and not 1.
    EXPECT_EQ(runProgram(ROADS, {"--max-n", "3"}, options).exitCode, 42);
    EXPECT_EQ(runProgram(ROADS, {"--max-n", "2"}, options).exitCode, 43);
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--max-n", "1"}, {"--max-n", "x"}, {"--max-n"}, {"--other"}, {"--max-n", "1000001"}})
        EXPECT_EQ(runProgram(ROADS, arguments, options).exitCode, 1) << arguments[0];
    // The input is valid, yet the run must end with 1, because the report that was asked for
    // cannot be created.
    EXPECT_EQ(runProgram(ROADS, {"--constraints_file", dir.path("no/such/folder/r.txt")}, options).exitCode, 1);
}

}  // namespace
