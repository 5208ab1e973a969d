// What the adapters to other judging systems share. An adapter is a start-up that reads
// another protocol's command line and chooses that protocol's report, which speaks the
// settled verdict in the protocol's files, standard streams and exit code. Both work over
// the library and the platform as they are. POSIX only: the judging systems of these
// protocols run on Linux.
#pragma once

#include <cstddef>
#include <string_view>

#include "checker/text.h"
#include "checker/verdict.h"

namespace adapters {

// How a judging system takes a message's bytes.
struct Form {
    bool oneLine;           // CR and LF become blanks: the system reads one line
    char32_t refusedFirst;  // characters from refusedFirst to refusedLast the system refuses:
    char32_t refusedLast;   // a byte shown as one of them is written as \xHH instead
};

// A message in UTF-8 for a judging system, built from code page 866 texts.
struct Utf8 {
    // Room for two texts of 255 bytes at four bytes each, twice (CMS's line for the
    // contestant and its line for the admins), and their prefix and line ends.
    char bytes[4224];
    std::size_t length;  // bytes in use

    void add(std::string_view ascii);
    // The bytes as a screen shows them (platform/terminal.h), in `form`.
    void addShown(std::string_view bytes, const Form& form);
    std::string_view view() const { return {bytes, length}; }
};

// The language of the verdicts and of the adapters' own messages: the library's Russian,
// or English for the programs whose comments are English, read by judges who expect it.
// Set by the run before anything can end it.
extern bool inEnglish;

// One of the adapters' own messages in both languages.
struct Message {
    std::string_view russian;  // code page 866 bytes
    std::string_view english;
};

// The message in the language of the run.
inline std::string_view inLanguage(const Message& message) { return inEnglish ? message.english : message.russian; }

// The verdict text and, after a blank, the comment when there is one, in `form`. In
// English the verdict is named in words and a colon comes before the comment.
Utf8 describe(const checker::Verdict& verdict, const Form& form);

// True when the file `name` opens for reading (and is closed again).
bool opensForReading(const char* name);

// Ends the run as a checker failure naming the file unless `answer` opens for reading as
// a file. The Kattis and CMS formats require the answer file: one that is missing, or a
// folder, is the jury's fault, where the own protocol reads it as an empty file.
void requireAnswerFile(const char* answer);

// A file of the feedback folder: `path` becomes the folder, a slash unless it ends in one,
// and `file`; false, with `path` untouched, when that does not fit with its ending NUL.
bool nameInFolder(char (&path)[4096], const char* folder, std::string_view file);

// What the Kattis and DOMjudge protocol's two start-ups, the checkers' and the
// interactors', share.
namespace kattis_protocol {

// The exit codes: accepted, rejected, and a judge error, which is any other code.
inline constexpr int accepted = 42;
inline constexpr int rejected = 43;
inline constexpr int judgeError = 1;

// Every character a screen shows may stand in judgemessage.txt, line ends too.
inline constexpr Form judgeMessageForm{false, 1, 0};

// The start-ups' own messages about the command line, the feedback folder and the points.
inline constexpr checker::Cp866 noFlagsInRussian{"Программа проверки не принимает флагов"};
inline constexpr Message noFlags{noFlagsInRussian, "this validator takes no flags"};
inline constexpr checker::Cp866 longFolderInRussian{"Слишком длинное имя папки отзыва"};
inline constexpr Message longFolder{longFolderInRussian, "the feedback folder's name is too long"};
inline constexpr checker::Cp866 negativePointsInRussian{"Отрицательное число баллов"};
inline constexpr Message negativePoints{negativePointsInRussian, "negative points"};
inline constexpr checker::Cp866 unwritableInRussian{"Не удалось записать файл в папку отзыва"};
inline constexpr Message unwritable{unwritableInRussian, "a file in the feedback folder could not be written"};

// Ends the run as a judge error: the message on standard error and, unless
// `judgeMessageFile` is empty (the folder is not known yet), in that file, written anew or,
// where passes share it, added to it.
[[noreturn]] void judgeErrorWith(const checker::Verdict& verdict, const char* judgeMessageFile, bool append);

// The score's line, which both Kattis and DOMjudge read: DOMjudge takes a bare 0 for no
// score at all.
checker::Text scoreLine(int points);

}  // namespace kattis_protocol

}  // namespace adapters
