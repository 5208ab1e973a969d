// The interactor of "guess the number".
#pragma once

namespace guess {

// The input holds the secret, one integer from 1 to 1000. The solution writes one guess
// per line and is told `lower`, `higher` or `correct`; after `correct` it must end with
// nothing more. More than 10 guesses, a line that is no integer, or an integer out of
// range is a wrong answer.
[[noreturn]] void judge();

}  // namespace guess
