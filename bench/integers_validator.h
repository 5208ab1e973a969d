// The benchmark's n-integers validator: `n`, then n integers from -10^9 to 10^9 on one line.
#pragma once

#include "checker/validate.h"

namespace bench {
void validateIntegers(const checker::validate::Arguments& arguments);
}
