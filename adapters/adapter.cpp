#include "adapters/adapter.h"

#include <algorithm>
#include <cstring>

#include "checker/text.h"
#include "platform/platform.h"
#include "platform/terminal.h"

namespace adapters {
namespace {

constexpr checker::Cp866 noAnswerFileInRussian{"Отсутствует файл ответа ("};
constexpr Message noAnswerFile{noAnswerFileInRussian, "no answer file ("};

// The verdict in English words; a partial credit's points after it.
Utf8 englishVerdict(const checker::Verdict& verdict) {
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

bool inEnglish = false;

void Utf8::add(std::string_view ascii) {
    std::size_t taken = std::min(ascii.size(), sizeof bytes - length);
    std::copy_n(ascii.data(), taken, bytes + length);
    length += taken;
}

void Utf8::addShown(std::string_view text, const Form& form) {
    constexpr char hex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < text.size() && length + 4 <= sizeof bytes; ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        char32_t shown = platform::shownCharacter(byte);
        if (form.oneLine && platform::actsOnScreen(byte)) {
            bytes[length++] = ' ';
        } else if (shown >= form.refusedFirst && shown <= form.refusedLast) {
            const char escaped[] = {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
            add({escaped, sizeof escaped});
        } else {
            std::string_view one = text.substr(i, 1);
            length += platform::renderUtf8(one, bytes + length, sizeof bytes - length);
        }
    }
}

Utf8 describe(const checker::Verdict& verdict, const Form& form) {
    if (inEnglish) {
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
    if (verdict.comment.length == 0) return message;
    message.add(" ");
    message.addShown(checker::view(verdict.comment), form);
    return message;
}

bool opensForReading(const char* name) {
    platform::File file{};
    if (!platform::openForReading(file, name)) return false;
    platform::closeFile(file);
    return true;
}

void requireAnswerFile(const char* answer) {
    if (opensForReading(answer)) return;
    checker::Text message = checker::makeText(inLanguage(noAnswerFile));
    std::string_view name = platform::shownName(answer);
    if (!inEnglish) {
        checker::append(message, name);
    } else {
        // Judges who read English read ASCII: the name's other bytes as \xHH, as the
        // comments show a contestant's, so that none looks like another.
        constexpr char hex[] = "0123456789ABCDEF";
        for (char c : name) {
            auto b = static_cast<unsigned char>(c);
            const char escaped[] = {'\\', 'x', hex[b >> 4], hex[b & 15]};
            checker::append(message, b >= 0x20 && b <= 0x7E ? std::string_view{&c, 1} : std::string_view{escaped, 4});
        }
    }
    checker::append(message, ")");
    checker::quit(checker::checkerFailure, message);
}

bool nameInFolder(char (&path)[4096], const char* folder, std::string_view file) {
    std::size_t length = std::strlen(folder);
    bool slash = length > 0 && folder[length - 1] == '/';
    if (length + !slash + file.size() >= sizeof path) return false;
    std::memcpy(path, folder, length);
    if (!slash) path[length++] = '/';
    std::memcpy(path + length, file.data(), file.size());
    path[length + file.size()] = '\0';
    return true;
}

[[noreturn]] void kattis_protocol::judgeErrorWith(const checker::Verdict& verdict, const char* judgeMessageFile,
                                                bool append) {
    Utf8 message = describe(verdict, judgeMessageForm);
    message.add("\n");
    platform::writeStandard(platform::StandardStream::error, message.view());
    if (*judgeMessageFile != '\0') {
        if (append)
            platform::appendToFile(judgeMessageFile, message.view());
        else
            platform::writeNewFile(judgeMessageFile, message.view());
    }
    platform::exitProcess(judgeError);
}

checker::Text kattis_protocol::scoreLine(int points) {
    checker::Text text{};
    checker::appendDecimal(text, points);
    checker::append(text, ".0\n");
    return text;
}

}  // namespace adapters
