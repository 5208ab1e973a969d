// What the adapters to other judging systems share. An adapter is a protocol's forms
// (checker/startup.h) and its report, which speaks the settled verdict in the protocol's
// files, standard streams and exit code. The protocols' facts are in adapters/protocol.h.
#pragma once

#include <cstddef>
#include <string_view>

#include "checker/language.h"
#include "checker/text.h"
#include "checker/verdict.h"

namespace adapters {

// How a judging system takes a message's bytes.
struct MessageShape {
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
    void addShown(std::string_view bytes, const MessageShape& form);
    std::string_view view() const { return {bytes, length}; }
};

// The verdict text and, after a blank, the comment when there is one, in `form`. In
// English the verdict is named in words and a colon comes before the comment.
Utf8 describe(const checker::Verdict& verdict, const MessageShape& form);

// Ends the run as a checker failure naming the file unless `answer` opens for reading as
// a file. The Kattis and CMS formats require the answer file: one that is missing, or a
// folder, is the jury's fault, where the own protocol reads it as an empty file.
void requireAnswerFile(const char* answer);

// Ends the run as a checker failure unless standard input opens by its name: the checker
// would take an output it cannot open for a missing one, and reject it, where with
// standard input closed, or no /dev in the sandbox, no output was given at all.
void requireStandardInput();

// A file of the feedback folder: `path` becomes the folder, a slash unless it ends in one,
// and `file`; false, with `path` untouched, when that does not fit with its ending NUL.
bool nameInFolder(char (&path)[4096], const char* folder, std::string_view file);

}  // namespace adapters
