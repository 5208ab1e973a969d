/*
 * Turns the argument list into settings of the shared `options`, in one pass from left to right. A
 * tolerance flag consumes the argument after it, which is trimmed and parsed before it is stored.
 * The first bad argument ends the run through `refuse`, so the comparison must start after this
 * pass.
 */
#include <string_view>

#include "checker/real.h"
#include "checker/verdict.h"
#include "ready/ready.h"

namespace ready {
namespace {

constexpr checker::Cp866 unknownFlag{"Неизвестный флаг "};
constexpr checker::Cp866 missingValue{"Нет значения после флага "};
constexpr checker::Cp866 badValue{"Значение флага не конечное число: "};

[[noreturn]] void refuse(const checker::Message& message, std::string_view what) {
    checker::Text text = checker::makeText(checker::inLanguage(message));
    checker::appendQuoted(text, what);
    checker::quit(checker::checkerFailure, text);
}

// A tolerance's value: a number, whitespace around it allowed. Infinity and NaN are no
// numbers, and neither is a value that overflows.
double valueOf(const char* text) {
    std::string_view rest(text);
    while (!rest.empty() && checker::isWhitespace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    while (!rest.empty() && checker::isWhitespace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
    double value;
    // The message quotes the argument untrimmed; `refuse` does not return, so the return below
    // needs a successful parse.
    if (!checker::parseReal(rest, value)) refuse({badValue, "the flag's value is no finite number: "}, text);
    return value;
}

}  // namespace

void readFlags(int count, char** flags) {
    for (int k = 0; k < count; ++k) {
        std::string_view flag(flags[k]);
        if (flag == "case_sensitive") {
            options.caseSensitive = true;
        } else if (flag == "space_change_sensitive") {
            options.spaceChangeSensitive = true;
        } else if (flag == "float_tolerance" || flag == "float_absolute_tolerance" ||
                   flag == "float_relative_tolerance") {
            // Checked before `++k`: with `count` 1 and `k` 0, flags[1] would lie past the
            // arguments.
            if (k + 1 == count) refuse({missingValue, "no value after the flag "}, flag);
            double value = valueOf(flags[++k]);
            // Each test excludes the other flag, so `float_tolerance 1e-6` passes both and sets
            // both tolerances.
            if (flag != "float_relative_tolerance") options.absoluteTolerance = value;
            if (flag != "float_absolute_tolerance") options.relativeTolerance = value;
        } else {
            refuse({unknownFlag, "unknown flag "}, flag);
        }
    }
}

}  // namespace ready
