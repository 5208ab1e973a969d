// The input and answer validators of the roads problem.
#pragma once

#include "checker/validate.h"

namespace roads {

// `n m`, then m roads `u v w`, a name of 1 to 20 lowercase letters, and a real p from 0 to
// 1 with exactly 2 decimals. `--max-n N` lowers n's upper bound to N.
void validateInput(const checker::validate::Arguments& arguments);

// One line with one integer from 0 to m * 10^9, m read from the test's input.
void validateAnswer(const checker::validate::Arguments& arguments);

}  // namespace roads
