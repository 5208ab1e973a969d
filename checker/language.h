// The language of a run's own messages and comments: the library's Russian in code page
// 866, or English for the judges of systems that expect it. A protocol's start-up sets it
// before anything can end the run; a routine's comments may follow it too.
#pragma once

#include <cstddef>
#include <string_view>

#include "checker/text.h"

namespace checker {

enum class Language : unsigned char { russian, english };

extern Language language;

// One message in both languages.
struct Message {
    std::string_view russian;  // code page 866 bytes
    std::string_view english;
};

// A message written once in both languages, its Russian converted to code page 866 while
// compiling: `constexpr Bilingual noFlags{"Флаги не принимаются", "no flags are taken"};`.
template <std::size_t N>
struct Bilingual {
    Cp866<N> russian;
    std::string_view english;

    constexpr operator Message() const { return {russian, english}; }
};

template <std::size_t N, std::size_t M>
Bilingual(const char (&russian)[N], const char (&english)[M]) -> Bilingual<N>;

// The message in the run's language.
inline std::string_view inLanguage(const Message& message) {
    return language == Language::english ? message.english : message.russian;
}

// Words the library's own checkers' comments share.
namespace words {
// Between what the output held and what the answer holds.
inline constexpr Cp866 insteadOf{" вместо "};
}  // namespace words

// A byte written so that no reader can take it for another or miss it: `\x` and two
// upper-case hex digits.
struct EscapedByte {
    char bytes[4];
    constexpr operator std::string_view() const { return {bytes, sizeof bytes}; }
};

constexpr EscapedByte escaped(unsigned char byte) {
    constexpr char hex[] = "0123456789ABCDEF";
    return {{'\\', 'x', hex[byte >> 4], hex[byte & 15]}};
}

// Appends bytes quoted from a command line or a file name to a message: as they are in
// Russian; in English, which its judges read as ASCII, each byte outside printable ASCII
// escaped, as the comments show a contestant's, so that none looks like another.
inline void appendQuoted(Text& message, std::string_view bytes) {
    if (language != Language::english) return append(message, bytes);
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b <= 0x7E)
            append(message, std::string_view{&c, 1});
        else
            append(message, escaped(b));
    }
}

}  // namespace checker
