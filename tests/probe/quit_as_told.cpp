/*
 * Reads the code's line first, so that readToken, given no characters to stop at, takes the rest.
 */
#include "tests/probe/quit_as_told.h"

#include "checker/checker.h"

namespace probe {

void quitAsTold() {
    using namespace checker;
    auto code = parseLongInt(readLine(inputStream));
    Text comment = readToken(inputStream, EmptySet, EmptySet);
    quit(static_cast<ResultCode>(code.value_or(checkerFailure)), comment);
}

}  // namespace probe
