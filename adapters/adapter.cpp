/*
 * Turns a settled verdict into the UTF-8 message a report sends, and makes the checks a run needs
 * before it can be judged. `describe` fills a fixed-size `Utf8` through `add` and `addShown`,
 * which both append at `length`, so a message too long for the buffer is cut short instead of
 * failing. The two `require` functions end the run through `checker::quit`, while `nameInFolder`
 * leaves a failure to its caller.
 */
#include "adapters/adapter.h"

#include <algorithm>
#include <cstring>

#include "adapters/protocol.h"
#include "checker/startup.h"
#include "checker/text.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace adapters {
namespace {

// The own protocol's exit codes, as the local runner reads them, are the verdicts' codes.
static_assert(protocol::own::accepted == checker::ok && protocol::own::wrongAnswer == checker::wrongAnswer &&
              protocol::own::presentationError == checker::presentationError &&
              protocol::own::checkerFailure == checker::checkerFailure &&
              protocol::own::firstPartialCredit == checker::partialCredit);

// The bracket opened here is closed by `requireAnswerFile`, after the quoted name.
constexpr checker::Bilingual noAnswerFile{"Отсутствует файл ответа (", "no answer file ("};
constexpr checker::Bilingual noStandardInput{"Стандартный ввод с выходным файлом не открывается",
                                             "standard input, the output file, does not open"};

// The verdict in English words; a partial credit's points after it.
Utf8 englishVerdict(const checker::Verdict& verdict) {
    // The braces zero `length`, from which `add` works out where to write.
    Utf8 words{};
    if (checker::isPartialCredit(verdict.code)) {
        checker::Text points = checker::makeText("Partial credit, points ");
        checker::appendDecimal(points, checker::pointsOf(verdict.code));
        words.add(checker::view(points));
        return words;
    }
    switch (verdict.code) {
    case checker::ok: words.add("Accepted"); break;
    case checker::wrongAnswer: words.add("Wrong answer"); break;
    case checker::presentationError: words.add("Presentation error"); break;
    default: words.add("Checker failure"); break;
    }
    return words;
}

}  // namespace

void Utf8::add(std::string_view ascii) {
    // With 4220 of the 4224 bytes used, a six-byte text loses its last two. No NUL is added, so
    // `length` alone marks the end.
    std::size_t taken = std::min(ascii.size(), sizeof bytes - length);
    std::copy_n(ascii.data(), taken, bytes + length);
    length += taken;
}

void Utf8::addShown(std::string_view text, const MessageShape& form) {
    // Four free bytes hold the longest UTF-8 character or one `\xHH`, so neither is ever split at
    // the buffer's end.
    for (std::size_t i = 0; i < text.size() && length + 4 <= sizeof bytes; ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        char32_t shown = platform::shownCharacter(byte);
        // The blank is tried before the refused range, so a line end in a one-line message is not
        // escaped. With the range 0x7F to 0xBF, byte F8h, shown as U+00B0, becomes `\xF8`; a range
        // of 1 to 0 refuses nothing.
        if (form.oneLine && platform::actsOnScreen(byte)) {
            bytes[length++] = ' ';
        } else if (shown >= form.refusedFirst && shown <= form.refusedLast) {
            add(checker::escaped(byte));
        } else {
            std::string_view one = text.substr(i, 1);
            length += platform::renderUtf8(one, bytes + length, sizeof bytes - length);
        }
    }
}

Utf8 describe(const checker::Verdict& verdict, const MessageShape& form) {
    if (checker::language == checker::Language::english) {
        // What the library says of extra output is its own Russian text.
        Utf8 message = englishVerdict(verdict);
        if (verdict.extraOutput) {
            message.add(": extra output");
        } else if (verdict.comment.length > 0) {
            message.add(": ");
            message.addShown(checker::view(verdict.comment), form);
        }
        return message;
    }
    Utf8 message{};
    message.addShown(checker::view(verdict.description), form);
    // Returning here keeps a blank from trailing a description without a comment.
    if (verdict.comment.length == 0) return message;
    message.add(" ");
    message.addShown(checker::view(verdict.comment), form);
    return message;
}

void requireAnswerFile(const char* answer) {
    if (checker::opensForReading(answer)) return;
    checker::Text message = checker::makeText(checker::inLanguage(noAnswerFile));
    checker::appendQuoted(message, platform::shownName(answer));
    checker::append(message, ")");
    checker::quit(checker::checkerFailure, message);
}

void requireStandardInput() {
    if (!checker::opensForReading(checker::standardInputName))
        checker::quit(checker::checkerFailure, checker::inLanguage(noStandardInput));
}

bool nameInFolder(char (&path)[4096], const char* folder, std::string_view file) {
    std::size_t length = std::strlen(folder);
    bool slash = length > 0 && folder[length - 1] == '/';
    // `fb` and `score.txt` need 2 + 1 + 9 characters, `fb/` needs 3 + 0 + 9. Equality is refused
    // too, as the NUL takes the last byte.
    if (length + !slash + file.size() >= sizeof path) return false;
    std::memcpy(path, folder, length);
    if (!slash) path[length++] = '/';
    std::memcpy(path + length, file.data(), file.size());
    path[length + file.size()] = '\0';
    return true;
}

}  // namespace adapters
