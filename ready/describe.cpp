#include "ready/ready.h"

#include <string_view>

namespace ready {
namespace {

using checker::append;
using checker::Cp866;
using checker::Head;
using checker::Text;

constexpr Cp866 lineWord{"Строка "};
constexpr Cp866 tokenWord{", слово "};
constexpr Cp866 afterToken{", после слова "};
constexpr Cp866 insteadOf{" вместо "};
constexpr Cp866 lineEnd{"конец строки"};
constexpr Cp866 outputEnd{"конец вывода"};
constexpr Cp866 ofLineEnd{"конца строки"};
constexpr Cp866 numberWord{"числа "};
constexpr Cp866 beyondTolerance{", вне допуска"};
constexpr Cp866 spaces{"пробелы "};
constexpr Cp866 extraAfterToken{"Лишнее после слова "};
constexpr Cp866 extraAfterLine{"Лишнее после строки "};
constexpr Cp866 extra{"Лишнее в выводе: "};
constexpr Cp866 onLine{" (строка "};

// A token in double quotes, as its bytes stand, "..." after it when it was cut; a
// whitespace run with each byte named, since its bytes would act on a screen or the
// result file's lines. `none` when no token stood there.
void appendHead(Text& text, const Head& head, std::string_view none, bool whitespace) {
    if (head.absent) {
        append(text, none);
        return;
    }
    append(text, "\"");
    if (!whitespace) {
        append(text, checker::view(head.bytes));
    } else {
        for (char b : checker::view(head.bytes)) {
            switch (b) {
            case '\t': append(text, "\\t"); break;
            case '\n': append(text, "\\n"); break;
            case '\v': append(text, "\\v"); break;
            case '\f': append(text, "\\f"); break;
            case '\r': append(text, "\\r"); break;
            default: append(text, " "); break;
            }
        }
    }
    if (head.cut) append(text, "...");
    append(text, "\"");
}

}  // namespace

// "Строка 3, слово 7: "12" вместо "13"": the output's line and the token's number, then
// the two tokens, the output's first. What follows the answer's end is placed after the
// answer's last token or line, since the output's LFs are not counted there.
Text describe(checker::Found found, const checker::Place& place, bool lines) {
    using checker::Found;
    if (found == Found::outputGoesOn) {
        std::uint64_t before = lines ? place.line : place.token - 1;
        Text text = checker::makeText(before == 0 ? std::string_view(extra)
                                                  : lines ? std::string_view(extraAfterLine)
                                                          : std::string_view(extraAfterToken));
        if (before != 0) {
            checker::appendDecimal(text, static_cast<long long>(before));
            if (!lines) {
                append(text, onLine);
                checker::appendDecimal(text, static_cast<long long>(place.line + 1));
                append(text, ")");
            }
            append(text, ": ");
        }
        appendHead(text, place.output, {}, false);
        return text;
    }
    Text text = checker::makeText(lineWord);
    checker::appendDecimal(text, static_cast<long long>(place.line + 1));
    bool whitespace = found == Found::differentSpace;
    append(text, whitespace ? std::string_view(afterToken) : std::string_view(tokenWord));
    checker::appendDecimal(text, static_cast<long long>(place.token));
    append(text, ": ");
    if (whitespace) append(text, spaces);
    std::string_view none = found == Found::outputEnded ? std::string_view(outputEnd) : std::string_view(lineEnd);
    appendHead(text, place.output, none, whitespace);
    append(text, insteadOf);
    if (found == Found::notANumber) append(text, numberWord);
    none = ofLineEnd;
    appendHead(text, place.answer, none, whitespace);
    if (found == Found::outOfTolerance) append(text, beyondTolerance);
    return text;
}

}  // namespace ready
