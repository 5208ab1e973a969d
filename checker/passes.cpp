/*
 * Accepts a pass and asks for another: each overload ends in the first one, which refuses a run
 * without passes, then raises the request flag and quits with `ok`.
 */
#include "checker/passes.h"

#include "checker/startup.h"
#include "checker/verdict.h"

namespace checker {
namespace {

constexpr Cp866 noPasses{"Следующий проход в протоколе без проходов"};

}  // namespace

constinit std::int32_t currentPass = 1;
constinit OutStream nextPassInput = keptStream();
constinit bool detail::nextPassRequested = false;
constinit std::string_view detail::nextPassRest{};

void acceptWithNextPass(const Text& comment) {
    // The null test comes first, so a run with no form set is refused too.
    if (detail::runForm == nullptr || !detail::runForm->passes) quit(checkerFailure, noPasses);
    detail::nextPassRequested = true;
    quit(ok, comment);
}

void acceptWithNextPass(Bytes comment) { acceptWithNextPass(makeText(comment)); }

void acceptWithNextPass(Piece nextInput, const Text& comment) {
    // Stored before the call below, which never returns.
    detail::nextPassRest = nextInput.bytes;
    acceptWithNextPass(comment);
}

void acceptWithNextPass(Piece nextInput, Bytes comment) { acceptWithNextPass(nextInput, makeText(comment)); }

}  // namespace checker
