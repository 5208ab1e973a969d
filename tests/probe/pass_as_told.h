// The pass probe's routine, for tests of the protocols' passes: an interactor or a
// multi-pass checker that says which pass the library found and does with the next pass
// what its input file tells it.
#pragma once

namespace probe {

// The input file holds a verdict code on its first line and, on its second, what to do
// about a next pass: `none`; `next`, which asks the library for another pass with the
// input "next\n" (and so accepts); or `write PATH`, which writes PATH by hand, as a
// checker that makes nextpass.in itself would, before quitting with the code. The
// comment is "pass N", N the pass the library says this is. A first line that is no
// integer gives a checker failure.
[[noreturn]] void passAsTold();

}  // namespace probe
