// The answer checker: the output's first line must equal the answer's, and after a first
// line "YES" the integer that follows must equal the answer's.
#pragma once

namespace checker {

// Compares the output with the answer and ends the run by calling `quit`.
[[noreturn]] void compareAnswers();

}  // namespace checker
