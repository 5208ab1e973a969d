// The output's integers must equal the answer's, one by one. An output that stops early
// earns a point for each integer it got right.
#pragma once

namespace equal {

// Compares the integers and ends the run by calling `quit`.
[[noreturn]] void compareIntegers();

}  // namespace equal
