// Multi-pass problems, where the checker or interactor makes the next run's input from
// this one. The protocol that keeps passes (Kattis and DOMjudge) finds the pass from what
// the earlier passes kept, and its report writes the next pass's input only for an
// accepted pass; every other protocol refuses a next pass as a checker failure.
#pragma once

#include <cstdint>
#include <string_view>

#include "checker/interact.h"
#include "checker/text.h"

namespace checker {

// The pass this run judges, 1 for the first. Always 1 in a protocol without passes.
extern std::int32_t currentPass;

// The next pass's input, written as the stream to the solution is (`write`, `writeLine`,
// `writeInteger`, ...) and kept until the report: up to SendBufferSize bytes, more being
// a checker failure. A pass that is not accepted leaves it unwritten.
extern OutStream nextPassInput;

// Ends the pass as accepted (after the end-of-output test of `ok`), the next pass's input
// being what `nextPassInput` holds. In a protocol without passes, a checker failure.
[[noreturn]] void acceptWithNextPass(const Text& comment);
[[noreturn]] void acceptWithNextPass(Bytes comment);

// The same with `nextInput` after what `nextPassInput` holds, of any length: its bytes
// are not copied, since the call never returns and so they stay alive until the report.
[[noreturn]] void acceptWithNextPass(Piece nextInput, const Text& comment);
[[noreturn]] void acceptWithNextPass(Piece nextInput, Bytes comment);

namespace detail {
// True once `acceptWithNextPass` was called: the report writes the next pass's input.
extern bool nextPassRequested;

// The next pass's input in two pieces: what `nextPassInput` holds, then the bytes handed
// to `acceptWithNextPass` (empty when none were).
inline std::string_view nextPassBytes() {
    return {reinterpret_cast<const char*>(nextPassInput.bytes), nextPassInput.held};
}
extern std::string_view nextPassRest;
}  // namespace detail

}  // namespace checker
