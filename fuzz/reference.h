// What a run must end with, worked out from the rules alone: the streams as positions in
// the bytes they can reach, the readers byte by byte, the routing of faults by role, and
// the verdict, the console and the result file of `quit`. No reader, stream or text of
// the library is used here, so a fault in any of them, fast path or not, shows as a
// difference. The fake platform's record is the form of the outcome: colours as "{n}",
// the tone as "{tone}".
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "checker/text.h"

namespace reference {

inline constexpr std::size_t MaxText = 255;
inline constexpr std::size_t NoFault = static_cast<std::size_t>(-1);

// The system's texts, as code page 866 bytes.
inline constexpr checker::Cp866 tooLong{"Слишком длинная строка во входном файле"};
inline constexpr checker::Cp866 noInteger{"Неожиданный конец файла, ожидалось целое число"};
inline constexpr checker::Cp866 insteadOf{"Вместо \""};
inline constexpr checker::Cp866 integerExpected{"\" ожидалось целое число"};
inline constexpr checker::Cp866 notInteger16{"Слишком большое число (ожидалось Integer)"};
inline constexpr checker::Cp866 readFault{"Ошибка чтения файла"};
inline constexpr checker::Cp866 pastEnd{"Чтение после конца файла"};
inline constexpr checker::Cp866 missingFile{"Отсутствует файл "};
inline constexpr checker::Cp866 openFault{"Ошибка открытия файла "};
inline constexpr checker::Cp866 wrongAnswerText{"WA Неверный ответ"};
inline constexpr checker::Cp866 presentationText{"PE Неверный формат вывода"};
inline constexpr checker::Cp866 failureText{"ОШИБКА"};
inline constexpr checker::Cp866 partialText{" Частично верный ответ"};
inline constexpr checker::Cp866 extraOutput{"Лишняя информация в выходном файле"};
inline constexpr checker::Cp866 invalidCode{"Неверный код результата проверки"};
inline constexpr checker::Cp866 resultFileFault{"Невозможно создать файл с результатом проверки "};
inline constexpr checker::Cp866 usageSentence{"Тестирующая программа должна вызываться со следующими параметрами:"};
inline constexpr checker::Cp866 tooFew{"Слишком мало!"};
inline constexpr checker::Cp866 tooMany{"Слишком много!"};
inline constexpr checker::Cp866 quotedInsteadOf{"\" вместо \""};
inline constexpr std::string_view synopsis = " <input file> <output file> <answer file> [<result file>]";

inline std::string text(std::string_view bytes) { return std::string(bytes.substr(0, MaxText)); }
inline std::string join(std::string a, std::string_view b) { return text(a.append(b)); }

// A call of `quit`: thrown by the model wherever the library would call it.
struct Quit {
    int code;
    std::string comment;
};

enum Role { input = 0, output = 1, answer = 2 };

// A file as the fake platform serves it.
struct File {
    std::string_view bytes;
    bool missing = false;
    bool sizeFault = false;            // its length cannot be taken
    std::size_t faultAt = NoFault;     // reads fail once this many bytes are delivered
};

inline bool isBlank(unsigned char b) { return b == 9 || b == 10 || b == 13 || b == 32; }

// A stream as a position in the bytes it can reach: those before the first 26, or
// before the read fault when that comes first. The look-ahead is read when it is looked
// at, so that looking at the end, when the read fault stands there, is the fault; the
// open reads the first block, and so meets a fault at the file's first byte.
struct Stream {
    std::string name;
    Role role = input;
    std::string_view bytes;
    bool faulting = false;
    std::size_t pos = 0;

    [[noreturn]] void error(int code, std::string_view message) const {
        if (role == output) throw Quit{code, text(message)};
        throw Quit{5, join(join(join(text(message), " ("), name), ")")};
    }
    bool atEnd() const {
        fetched();
        return pos == bytes.size();
    }
    unsigned char look() const { return atEnd() ? 26 : static_cast<unsigned char>(bytes[pos]); }
    void fetched() const {
        if (pos == bytes.size() && faulting) error(5, readFault);
    }
    unsigned char advance() {
        if (atEnd()) error(5, pastEnd);
        return static_cast<unsigned char>(bytes[pos++]);
    }
    template <typename In>
    void skip(In in) {
        while (!atEnd() && in(look())) advance();
    }
    bool seekEnd() {
        skip(isBlank);
        return atEnd();
    }
    template <typename Skip, typename Stop>
    std::string token(Skip skipped, Stop stops) {
        skip(skipped);
        std::string t;
        while (!atEnd() && !stops(look())) {
            if (t.size() == MaxText) error(2, tooLong);
            t += static_cast<char>(advance());
        }
        return t;
    }
    void skipLine() {
        while (!atEnd() && look() != '\r' && look() != '\n') advance();
        if (!atEnd() && look() == '\r') advance();
        if (!atEnd() && look() == '\n') advance();
    }
    std::string line() {
        std::string l = token([](unsigned char) { return false; }, [](unsigned char b) { return b == 10 || b == 13; });
        skipLine();
        return l;
    }
    std::int32_t longInt();
    std::int16_t integer() {
        std::int32_t v = longInt();
        if (v < -32768 || v > 32767) error(2, notInteger16);
        return static_cast<std::int16_t>(v);
    }
};

// The integer syntax: a sign, then decimal digits within the 32-bit range, or $ and
// hexadecimal digits of at most 32 significant bits, which a minus sign negates modulo 2^32.
inline std::optional<std::int32_t> parse(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    bool hexadecimal = !s.empty() && s[0] == '$';
    if (hexadecimal) s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) {
        int digit = c >= '0' && c <= '9'                      ? c - '0'
                    : hexadecimal && c >= 'a' && c <= 'f'     ? c - 'a' + 10
                    : hexadecimal && c >= 'A' && c <= 'F'     ? c - 'A' + 10
                                                              : -1;
        if (digit < 0) return std::nullopt;
        value = value * (hexadecimal ? 16 : 10) + static_cast<unsigned>(digit);
        if (value > (hexadecimal ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u)) return std::nullopt;
    }
    auto bits = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

inline std::int32_t Stream::longInt() {
    skip(isBlank);
    if (atEnd()) error(2, noInteger);
    std::string t = token([](unsigned char) { return false; }, isBlank);
    std::optional<std::int32_t> v = parse(t);
    if (!v) error(2, join(join(std::string(insteadOf), t), integerExpected));
    return *v;
}

// Opens `file` as the library opens a stream of `role`: a missing output file is a
// presentation error, a missing input or answer file reads as empty, a length that
// cannot be taken is a checker failure naming the file, and the first byte is read.
inline Stream open(const File& file, std::string_view name, Role role) {
    Stream s{text(name), role, {}, false, 0};
    if (file.missing) {
        if (role == output) throw Quit{2, join(std::string(missingFile), name)};
        return s;
    }
    if (file.sizeFault) throw Quit{5, join(std::string(openFault), name)};
    std::size_t first26 = std::min(file.bytes.find('\x1a'), file.bytes.size());
    std::size_t fault = file.faultAt <= file.bytes.size() ? file.faultAt : NoFault;
    s.faulting = fault <= first26;
    s.bytes = file.bytes.substr(0, std::min(first26, fault));
    s.fetched();
    return s;
}

// What a judging system sees of a run: the exit code, the console and the files written.
struct Outcome {
    int exitCode;
    std::string console;
    std::map<std::string, std::string> written;
};

// How writing the result file fails, as the fake platform does it: nothing, half of the
// bytes, or all of them left behind.
enum class WriteFault { none, create, write, close };

inline std::string decimal(long long value) { return std::to_string(value); }

// `quit`'s settlement and report of `code` and `comment`. `output` is the stream that
// an `ok` tests for extra output (null before it is opened); `resultFile` is empty
// when none is named.
inline Outcome settle(int code, std::string comment, Stream* outputStream, std::string resultFile, WriteFault fault) {
    code = static_cast<std::int8_t>(code);
    comment = text(comment);
    std::string description;
    int colour = 12;
    bool failed = false;
    auto fail = [&](std::string why) {
        failed = true;
        resultFile.clear();
        code = 5;
        comment = text(why);
        description = std::string(failureText);
        colour = 12;
    };
    switch (code) {
    case 0:
        try {
            if (outputStream == nullptr || outputStream->seekEnd()) {
                description = "ok";
                colour = 10;
            } else {
                description = std::string(presentationText);
                colour = 11;
                code = 2;
                comment = std::string(extraOutput);
            }
        } catch (const Quit& inner) {
            return settle(inner.code, inner.comment, nullptr, resultFile, fault);
        }
        break;
    case 1: description = std::string(wrongAnswerText); break;
    case 2: description = std::string(presentationText); break;
    case 3:
    case 4: fail(std::string(invalidCode)); break;
    case 5: fail(comment); break;
    default:
        description = "PC";
        if (code != 6) description += decimal(code - 6);
        description = join(description, partialText);
        colour = 14;
    }
    Outcome o{0, {}, {}};
    if (!resultFile.empty()) {
        std::string lines = ".Result Number = " + decimal(code) + "\r\n.Result Description = " + description +
                            "\r\n.Check Comments = " + comment + "\r\n";
        if (fault == WriteFault::none) {
            o.written[resultFile] = lines;
            return o;
        }
        if (fault == WriteFault::write) o.written[resultFile] = lines.substr(0, lines.size() / 2);
        if (fault == WriteFault::close) o.written[resultFile] = lines;
        fail(join(std::string(resultFileFault), resultFile));
    }
    o.console = "{" + decimal(colour) + "}" + description + (failed ? "{tone}" : "") + "{7}" +
                text(" " + comment + " \r\n");
    o.exitCode = code & 0xFF;
    return o;
}

// The program's file name in the usage text: its path after the last backslash or slash.
inline std::string_view fileNameOf(std::string_view path) {
    std::size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// The usage failure's comment for a wrong call from `program`.
inline std::string usageComment(std::string_view program) {
    std::string name = join(text(fileNameOf(program)), synopsis);
    return join(join(std::string(usageSentence), "\r\n"), name);
}

// The answer checker's rule: the first lines equal, and after YES the same count.
[[noreturn]] inline void compareAnswers(Stream& out, Stream& ans) {
    std::string outputLine = out.line();
    std::string answerLine = ans.line();
    if (outputLine != answerLine)
        throw Quit{1, join(join(join(join("\"", outputLine), quotedInsteadOf), answerLine), "\"")};
    if (outputLine == "YES") {
        std::int16_t outputCount = out.integer();
        std::int16_t answerCount = ans.integer();
        if (outputCount < answerCount) throw Quit{1, std::string(tooFew)};
        if (outputCount > answerCount) throw Quit{1, std::string(tooMany)};
    }
    throw Quit{0, ""};
}

}  // namespace reference
