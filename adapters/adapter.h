// What the adapters to other judging systems share. An adapter is a checker program
// whose start-up speaks another protocol's command line and whose ending speaks its
// verdicts: the start-up calls `runAdapted`, which runs the checker with a result file
// kept in memory, and the ending, at the exit, hands what the run decided to the
// protocol's `report`. POSIX only: the judging systems of these protocols run on Linux.
#pragma once

#include <cstddef>
#include <string_view>

#include "checker/startup.h"
#include "checker/text.h"

namespace adapters {

// What a run decided, as the ending found it at the exit. Texts are code page 866.
struct Outcome {
    bool failed;                  // a checker failure: `comment` is its message
    int code;                     // the final code, when not failed: 0, 1, 2 or partial credit
    std::string_view description; // the verdict text ("ОШИБКА" for a failure)
    std::string_view comment;     // the comment, or the failure's message
};

// A failure with `message`, for faults that the adapter finds itself.
Outcome failure(checker::Bytes message);

// Runs `routine` as the checker over the three files, with standard error kept back so
// that a failure's message reaches `report`. Never returns: the ending calls `report`.
[[noreturn]] void runAdapted(char* program, char* input, char* output, char* answer,
                             checker::CheckerRoutine routine);

// The read end of the pipe that stands for standard error while the checker runs.
extern int keptError;

// Speaks the protocol: the files, standard streams and exit code of `outcome`. Each
// protocol defines it; it is called once, by the ending or by a start-up that finds
// its command line wrong, and ends the process.
[[noreturn]] void report(const Outcome& outcome);

// A message in UTF-8 for a judging system, built from code page 866 texts.
struct Utf8 {
    char bytes[4096];   // room for two texts and a failure message, three bytes each
    std::size_t length; // bytes in use

    void add(std::string_view ascii);
    // The code page 866 bytes as UTF-8. Control bytes show as their pictures, except
    // CR and LF, which stay line ends, or become blanks when `oneLine` is true.
    void addCp866(std::string_view bytes, bool oneLine);
    std::string_view view() const { return {bytes, length}; }
};

// The verdict text and, after a blank, the comment when there is one.
Utf8 describe(const Outcome& outcome, bool oneLine);

// Creates or empties the named file and writes `bytes`: true when every step succeeded.
bool writeFile(const char* name, std::string_view bytes);

// Writes to standard output, or to the standard error that the run was started with.
bool writeOutput(std::string_view bytes);
bool writeError(std::string_view bytes);

// Ends the process with `code`.
[[noreturn]] void exitWith(int code);

}  // namespace adapters
