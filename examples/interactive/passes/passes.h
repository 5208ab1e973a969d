// A small multi-pass problem: "count on". Each pass's input is a line `k n x`: this is
// pass k of n, and the solution must write x + 1. The checker accepts pass k < n with
// `k+1 n x+1` as the next pass's input, and accepts the last pass for good.
#pragma once

namespace passes {

[[noreturn]] void check();

}  // namespace passes
