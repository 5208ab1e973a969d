// Calls that must not compile, one per REFUSAL number; REFUSAL 0 is the same file with
// every call written the right way, through the one header, and must compile.
#include "checker/checker.h"

namespace {

[[maybe_unused]] void routine() {
    using namespace checker;
#if REFUSAL == 0
    Text comment = makeText("ASCII");
    append(comment, Cp866{"Слишком мало!"});
    constexpr ResultCode code = partialCreditFor(MaxPoints);
    constexpr CharSet digits = charRange('0', '9') | ~EmptySet;
    skipChars(outputStream, digits);
    quit(code, comment);
#elif REFUSAL == 1
    makeText("Слишком мало!");  // UTF-8 bytes into a code page 866 text
#elif REFUSAL == 2
    Text comment{};
    append(comment, "ё");
#elif REFUSAL == 3
    quit(wrongAnswer, "Слишком мало!");
#elif REFUSAL == 4
    streamError(outputStream, wrongAnswer, "\xE0");  // a byte above 127 in a literal
#elif REFUSAL == 5
    constexpr ResultCode code = partialCreditFor(MaxPoints + 1);
    quit(code, "");
#endif
}

}  // namespace
