/*
 * Reads `n` first, because it sets how many integers the second line holds.
 */
#include "integers_validator.h"

namespace v = checker::validate;

void bench::validateIntegers(const v::Arguments&) {
    std::int64_t n = v::integer("n", 1, 10'000'000);
    v::lineEnd();
    v::integers("a", n, -1'000'000'000, 1'000'000'000);
    v::lineEnd();
}
