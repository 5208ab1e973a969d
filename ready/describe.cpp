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

// The words of a comment in one language.
struct Words {
    std::string_view line, token, afterToken, insteadOf, lineEnd, outputEnd, ofLineEnd, number, beyondTolerance,
        spaces, extraAfterToken, extraAfterLine, extra, onLine;
};

constexpr Words russian{lineWord, tokenWord, afterToken, checker::words::insteadOf, lineEnd, outputEnd, ofLineEnd,
                        numberWord, beyondTolerance, spaces, extraAfterToken, extraAfterLine, extra, onLine};
constexpr Words english{"line ", ", token ", ", after token ", " instead of ", "end of line", "end of output",
                        "end of line", "the number ", ", beyond the tolerance", "whitespace ",
                        "extra output after token ", "extra output after line ", "extra output: ", " (line "};

// The most bytes an English comment shows of one token, escapes included, as many as a
// Russian one keeps of its bytes: both tokens and the place fit in a comment.
constexpr std::size_t shownLength = checker::HeadLength;

// A token's bytes, each byte outside printable ASCII as \xHH; false when they did not
// all fit in `shownLength`.
bool appendEscaped(Text& text, std::string_view bytes) {
    std::size_t shown = 0;
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        bool printable = b >= 0x20 && b <= 0x7E;
        std::size_t width = printable ? 1 : 4;
        if (shown + width > shownLength) return false;
        if (printable)
            append(text, {&c, 1});
        else
            append(text, checker::escaped(b));
        shown += width;
    }
    return true;
}

// A token in double quotes, "..." after it when it was cut: as its bytes stand in
// Russian, escaped in English. A whitespace run with each byte named, since its bytes
// would act on a screen or the result file's lines. `none` when no token stood there.
void appendHead(Text& text, const Head& head, std::string_view none, bool whitespace) {
    if (head.absent) {
        append(text, none);
        return;
    }
    append(text, "\"");
    bool whole = true;
    if (!whitespace) {
        if (checker::language == checker::Language::english)
            whole = appendEscaped(text, checker::view(head.bytes));
        else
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
    if (head.cut || !whole) append(text, "...");
    append(text, "\"");
}

}  // namespace

// "Строка 3, слово 7: "12" вместо "13"" (or "line 3, token 7: "12" instead of "13""): the
// output's line and the token's number, then the two tokens, the output's first. What
// follows the answer's end is placed after the answer's last token or line, since the
// output's LFs are not counted there.
Text describe(checker::Found found, const checker::Place& place, bool lines) {
    using checker::Found;
    const Words& words = checker::language == checker::Language::english ? english : russian;
    if (found == Found::outputGoesOn) {
        std::uint64_t before = lines ? place.line : place.token - 1;
        Text text = checker::makeText(before == 0 ? words.extra : lines ? words.extraAfterLine : words.extraAfterToken);
        if (before != 0) {
            checker::appendDecimal(text, static_cast<long long>(before));
            if (!lines) {
                append(text, words.onLine);
                checker::appendDecimal(text, static_cast<long long>(place.line + 1));
                append(text, ")");
            }
            append(text, ": ");
        }
        appendHead(text, place.output, {}, false);
        return text;
    }
    Text text = checker::makeText(words.line);
    checker::appendDecimal(text, static_cast<long long>(place.line + 1));
    bool whitespace = found == Found::differentSpace;
    append(text, whitespace ? words.afterToken : words.token);
    checker::appendDecimal(text, static_cast<long long>(place.token));
    append(text, ": ");
    if (whitespace) append(text, words.spaces);
    appendHead(text, place.output, found == Found::outputEnded ? words.outputEnd : words.lineEnd, whitespace);
    append(text, words.insteadOf);
    if (found == Found::notANumber) append(text, words.number);
    appendHead(text, place.answer, words.ofLineEnd, whitespace);
    if (found == Found::outOfTolerance) append(text, words.beyondTolerance);
    return text;
}

}  // namespace ready
