// A checker program for tests of the library alone: its input file holds a verdict code
// on its first line and the comment in the rest of the file, and it calls `quit` with
// them, so that a test can reach every verdict through a real run.
#include "checker/readers.h"
#include "checker/startup.h"
#include "checker/verdict.h"

namespace {

void quitAsTold() {
    using namespace checker;
    static constexpr CharSet nothing{};
    auto code = parseLongInt(readLine(inputStream));
    Text comment = readToken(inputStream, nothing, nothing);
    quit(static_cast<ResultCode>(code.value_or(checkerFailure)), comment);
}

}  // namespace

int main(int argc, char** argv) { checker::runChecker(argc, argv, quitAsTold); }
