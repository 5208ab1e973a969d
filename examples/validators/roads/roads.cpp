#include "roads.h"

#include <cstring>

#include "checker/readers.h"

namespace v = checker::validate;

namespace roads {

constexpr std::int64_t MaxN = 1'000'000;
constexpr std::int64_t MaxM = 1'000'000;
constexpr std::int64_t MaxW = 1'000'000'000;

void validateInput(const v::Arguments& arguments) {
    std::int64_t maxN = MaxN;
    for (int k = 0; k < arguments.count; ++k) {
        if (std::strcmp(arguments.items[k], "--max-n") == 0 && k + 1 < arguments.count) {
            if (!v::parseInteger(arguments.items[++k], maxN) || maxN < 2 || maxN > MaxN)
                v::fault("--max-n takes an integer from 2 to 1000000");
            continue;
        }
        v::fault("unknown argument; the only one is --max-n N");
    }
    // A small group's limit is not meant to be the problem's own: the full bound is then
    // reached only by the tests that are validated without it.
    std::int64_t n = v::integer("n", 2, maxN);
    v::space();
    std::int64_t m = v::integer("m", 1, MaxM);
    v::lineEnd();
    for (std::int64_t i = 0; i < m; ++i) {
        std::int64_t u = v::integer("u", 1, n);
        v::space();
        std::int64_t w = v::integer("v", 1, n);
        v::require(u != w, "u != v expected: a road joins two different towns");
        v::space();
        v::integer("w", 1, MaxW);
        v::lineEnd();
    }
    v::line("name", 1, 20, v::lowercase);
    v::real("p", "0", "1", 2, 2);
    v::lineEnd();
}

void validateAnswer(const v::Arguments& arguments) {
    if (arguments.count != 0) v::fault("the answer validator takes no arguments");
    // The input is valid when its answer is validated: its second token is m.
    checker::readLongInt(v::input);
    std::int64_t m = checker::readLongInt(v::input);
    v::integer("answer", 0, m * MaxW);
    v::lineEnd();
}

}  // namespace roads
