// The exchange benchmark's interactor, as a jury writes one on the library: no flush.
#include "exchange.h"

#include <checker/checker.h>

void exchange::answer() {
    using namespace checker;
    std::int32_t count = readLongInt(inputStream);
    for (std::int32_t i = 0; i < count; ++i) {
        writeInteger(toSolution, static_cast<long long>(readLongInt(outputStream)) + 1);
        endLine(toSolution);
    }
    quit(ok, "");
}
