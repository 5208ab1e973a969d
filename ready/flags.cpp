#include <string_view>

#include "checker/real.h"
#include "checker/verdict.h"
#include "ready/ready.h"

namespace ready {
namespace {

constexpr checker::Cp866 unknownFlag{"Неизвестный флаг "};
constexpr checker::Cp866 missingValue{"Нет значения после флага "};
constexpr checker::Cp866 badValue{"Значение флага не конечное число: "};

// The message in the comments' language.
struct Message {
    std::string_view russian, english;
};

[[noreturn]] void refuse(const Message& message, std::string_view what) {
    checker::Text text = checker::makeText(language == Language::english ? message.english : message.russian);
    if (language != Language::english) {
        checker::append(text, what);
    } else {
        // Judges who read English read ASCII: the flag's other bytes as \xHH, as the
        // comments show a contestant's, so that none looks like another.
        constexpr char hex[] = "0123456789ABCDEF";
        for (char c : what) {
            auto b = static_cast<unsigned char>(c);
            const char escaped[] = {'\\', 'x', hex[b >> 4], hex[b & 15]};
            checker::append(text, b >= 0x20 && b <= 0x7E ? std::string_view{&c, 1} : std::string_view{escaped, 4});
        }
    }
    checker::quit(checker::checkerFailure, text);
}

// A tolerance's value: a number, whitespace around it allowed. Infinity and NaN are no
// numbers, and neither is a value that overflows.
double valueOf(const char* text) {
    std::string_view rest(text);
    while (!rest.empty() && checker::isWhitespace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    while (!rest.empty() && checker::isWhitespace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
    double value;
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
            if (k + 1 == count) refuse({missingValue, "no value after the flag "}, flag);
            double value = valueOf(flags[++k]);
            if (flag != "float_relative_tolerance") options.absoluteTolerance = value;
            if (flag != "float_absolute_tolerance") options.relativeTolerance = value;
        } else {
            refuse({unknownFlag, "unknown flag "}, flag);
        }
    }
}

}  // namespace ready
