// Start-up: every program on the library, in every protocol, starts through one door.
// A protocol describes each of its programs' forms as a constant `Form`: how many
// arguments it takes, how each of the three streams opens, by which file-end rule they
// read, whether there is a stream to the solution and where, whether passes are kept, and
// which report speaks the verdict. `run` carries a form out: it checks the command line,
// opens the streams in the order the protocol needs, connects the peer, runs the routine,
// and fails the run if the routine returns.
//
// A new kind of program is a new form and, when it speaks differently, a new report. An
// input validator, `NAME [args] < test.in`, which exits as the protocol accepts or
// rejects, is for example
//     constexpr checker::Form inputValidator{.mostArguments = checker::AnyCount,
//                                            .usage = usage,
//                                            .input = {checker::Opening::standardInput, 0},
//                                            .pipes = &checker::pipeOpenings,
//                                            .report = reportValidation,
//                                            .afterCount = readArguments};
// (the output and answer streams are empty, so `quit(ok, ...)` finds nothing more), and an
// answer validator, `NAME test.in [args] < test.ans`, the same with
// `.fewestArguments = 1`, `.input = {Opening::namedFile, 1}` and
// `.answer = {Opening::standardInput, 0}`; its main is `checker::run(inputValidator, argc,
// argv, routine)`. The report maps the settled verdict to the exit codes of
// adapters/protocol.h, and the steps read the arguments (`platform::argument(k)`).
#pragma once

#include <cstdint>

#include "checker/language.h"
#include "checker/stream.h"
#include "checker/verdict.h"

namespace checker {

// The program's own routine; it ends the run by calling `quit`.
using CheckerRoutine = void (*)();

// The name that standard input is opened by as a file.
inline constexpr char standardInputName[] = "/dev/stdin";

// How a stream of a form opens.
enum class Opening : std::uint8_t {
    empty,          // no file: at its end from the start, as CMS gives an interactor no answer
    namedFile,      // the file its argument names; its first block is read at the open
    standardInput,  // standard input as a pipe, read only when a reader looks at it
    // Standard input by its name (`standardInputName`), as a file, its first block read at
    // the open: a judging system that hands over a whole output there.
    standardInputFile,
    fromPeer,       // a pipe from the peer, the program the stream to the solution feeds
};

// Where the stream to the solution goes, when there is one.
enum class Sending : std::uint8_t {
    none,            // no interaction: the run has no stream to the solution
    standardOutput,  // standard output, opened once the three streams are
    // The FIFO named by `Form::sendTo`, opened first, before the FIFO the solution's
    // output comes through: the order in which the solution's side opens them, so that
    // neither waits for the other.
    fifoFirst,
};

// The openings of the streams that are pipes (checker/interact.cpp): a form with a pipe
// names them (`Form::pipes`), so that a program of files alone, and a system without
// pipes, links none of them.
struct PipeOpenings {
    // Opens `stream` over standard input, or over the FIFO `name` when not null, its bytes
    // written by `peer` when not null. A FIFO that does not open ends the run.
    // Messages name it `shown` (standard input) or `name`.
    void (*reading)(CheckedStream& stream, const char* name, const char* shown, StreamRole role, const Peer* peer);
    // Opens the peer's stream over standard output, or over the FIFO `name` when not null.
    void (*sending)(const Peer& peer, const char* name);
};

extern const PipeOpenings pipeOpenings;

struct StreamForm {
    Opening opening;
    std::uint8_t argument;  // the argument that names the file or FIFO, from 1; 0 for none
    // What messages call standard input; null for "stdin".
    const char* shownAs = nullptr;
};

inline constexpr std::uint8_t AnyCount = 255;

// One program form: constant, and all a run needs besides its routine. What a form does
// not name is the plainest case: no argument, no stream, no step of its own.
struct Form {
    std::uint8_t fewestArguments = 0;
    std::uint8_t mostArguments = 0;  // AnyCount: flags may follow
    // Refused when empty, 0 for none: an argument without which the call makes no sense.
    std::uint8_t nonEmptyArgument = 0;
    std::uint8_t resultArgument = 0;  // the result file's argument when given, 0 for none
    // A wrong call's comment. With `namesProgram`, the own protocol's form: a sentence
    // that asks for these arguments, a line end, the program's file name and `synopsis`;
    // else `usage` alone.
    bool namesProgram = false;
    std::string_view synopsis{};
    Message usage{};
    StreamForm input{}, output{}, answer{};      // opened in this order; empty by default
    FileEnd rule = FileEnd::atLastByte;          // how the named files end
    Sending sending = Sending::none;
    std::uint8_t sendTo = 0;                     // the argument naming the FIFO to the solution
    const Peer* peer = nullptr;                  // the stream to the solution, when there is one
    // Needed by a form with a stream that is not a named file or empty, or with sending.
    const PipeOpenings* pipes = nullptr;
    bool passes = false;                         // the run keeps passes (checker/passes.h)
    Report report = ownReport;
    // The protocol's own steps, each null when it has none: `beforeCount` right after the
    // report is chosen (options built into the program, a call of another shape),
    // `afterCount` once the count is right (a feedback folder, flags, the jury's files
    // that the protocol requires), `afterOpening` once the three streams are open, before
    // the stream to the solution is (the passes).
    void (*beforeCount)() = nullptr;
    void (*afterCount)() = nullptr;
    void (*afterOpening)() = nullptr;
};

// The forms of the library's own protocol: the console or a result file, and the verdict's
// code as the exit code.
//     checker: NAME input output answer [result], the files ending at their first 26
//     comparison: the same, the files ending at their last byte
//     interactor: NAME input answer [result] <from_solution >to_solution
extern const Form ownChecker;
extern const Form ownComparison;
extern const Form ownInteractor;  // checker/interact.cpp

namespace detail {
// The form of the run under way, set by `start`: `quit` finishes the stream to the
// solution through it, `acceptWithNextPass` asks it whether passes are kept.
extern const Form* runForm;
}  // namespace detail

// Sets up the platform, then starts the run as `start` does, runs `routine`, and fails the
// run if the routine returns. Never returns.
[[noreturn]] void run(const Form& form, int argc, char** argv, CheckerRoutine routine);

// The run's start alone, over the platform as set up: chooses the report, checks the
// command line, names the result file, opens the streams and connects the peer. Returns
// only after a correct call, with everything open.
void start(const Form& form);

// True when the file `name` opens for reading (and is closed again).
bool opensForReading(const char* name);

// Ends the run as a wrong call of `form`: a checker failure whose comment is its usage.
[[noreturn]] void refuseCall(const Form& form);

// A whole run of the own checker form, for a checker with a main of its own. The files
// end by `rule`: by default at their first byte 26, as DOS text files do.
[[noreturn]] void runChecker(int argc, char** argv, CheckerRoutine routine, FileEnd rule = FileEnd::atMarker);

}  // namespace checker
