#include <cstring>
#include <string_view>

#include "checker/real.h"
#include "ready/ready.h"

namespace ready {

namespace {

constexpr checker::Cp866 unknownFlag{"Неизвестный флаг "};
constexpr checker::Cp866 noFlags{"Построчное сравнение не принимает флагов: "};
constexpr checker::Cp866 missingValue{"Нет значения после флага "};
constexpr checker::Cp866 badValue{"Значение флага не конечное число: "};

void refuse(std::string_view message, std::string_view what) {
    if (refusal.length != 0) return;
    refusal = checker::makeText(message);
    checker::append(refusal, what);
}

// A tolerance's value: a number, whitespace around it allowed; false for anything else,
// infinity and NaN included, which are no numbers.
bool valueOf(const char* text, double& value) {
    std::string_view rest(text);
    while (!rest.empty() && checker::isWhitespace(static_cast<unsigned char>(rest.front())))
        rest.remove_prefix(1);
    while (!rest.empty() && checker::isWhitespace(static_cast<unsigned char>(rest.back())))
        rest.remove_suffix(1);
    return checker::parseReal(rest, value);
}

}  // namespace

int takeFlags(int argc, char** argv, bool tokens) {
    if (argc <= 4) return argc;
    for (int k = 4; k < argc; ++k) {
        std::string_view flag(argv[k]);
        if (!tokens) {
            refuse(noFlags, flag);
            break;
        }
        if (flag == "case_sensitive") {
            options.caseSensitive = true;
        } else if (flag == "space_change_sensitive") {
            options.spaceChangeSensitive = true;
        } else if (flag == "float_tolerance" || flag == "float_absolute_tolerance" ||
                   flag == "float_relative_tolerance") {
            if (k + 1 == argc) {
                refuse(missingValue, flag);
                break;
            }
            double value;
            if (!valueOf(argv[++k], value)) {
                refuse(badValue, argv[k]);
                break;
            }
            if (flag != "float_relative_tolerance") options.absoluteTolerance = value;
            if (flag != "float_absolute_tolerance") options.relativeTolerance = value;
        } else {
            refuse(unknownFlag, flag);
            break;
        }
    }
    return 4;
}

}  // namespace ready
