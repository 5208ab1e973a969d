/*
 * Reads a code and an action from the input file, carries out the action, then quits with a
 * comment naming the current pass.
 */
#include "tests/probe/pass_as_told.h"

#include <cstdio>
#include <cstring>

#include "checker/checker.h"

namespace probe {

void passAsTold() {
    using namespace checker;
    auto code = parseLongInt(readLine(inputStream));
    Text action = readLine(inputStream);
    static Text comment = makeText("pass ");
    appendDecimal(comment, currentPass);
    std::string_view what = view(action);
    if (what == "next") acceptWithNextPass("next\n", view(comment));
    if (what.substr(0, 6) == "write ") {
        // Static storage starts zeroed, so the path copied without a terminator still ends in a
        // null.
        static char path[checker::MaxTextLength + 1];
        std::memcpy(path, what.data() + 6, what.size() - 6);
        std::FILE* file = std::fopen(path, "wb");
        if (file == nullptr || std::fputs("by hand\n", file) < 0 || std::fclose(file) != 0)
            quit(checkerFailure, "the probe could not write its file");
    }
    // A first line that did not parse takes effect only here, after any write.
    quit(static_cast<ResultCode>(code.value_or(checkerFailure)), view(comment));
}

}  // namespace probe
