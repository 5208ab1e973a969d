#include "runner/exchange.h"

#include <cstring>

#include "runner/files.h"
#include "runner/transcript.h"

namespace runner {
namespace {

constexpr std::size_t holdSize = 65536;

// One direction between the programs. The runner reads `from` only while it has room and
// writes `to` only what the pipe takes at once, so that no program can stop it.
struct Link {
    platform::File from, to;
    bool reading, writing;
    bool stalled;  // its reader has gone: `from` is left unread until a program has been reaped
    unsigned char bytes[holdSize];
    std::size_t start, length;
    Side side;
};

Link links[2];  // 0: from the interactor to the solution, 1: from the solution to the interactor
// Kept from the moment each program starts (startProgram holds signals off until then),
// so that the clean-up, a signal's handler too, finds every program that may run.
platform::Program programs[2];

void closeEnd(platform::File& file, bool& open) {
    if (!open) return;
    platform::closeFile(file);
    open = false;
}

void pipe(platform::File& readEnd, platform::File& writeEnd) {
    if (!platform::makePipe(readEnd, writeEnd)) fail("cannot make a pipe");
}

void take(Link& link) {
    if (link.start > 0) {
        std::memmove(link.bytes, link.bytes + link.start, link.length);
        link.start = 0;
    }
    std::ptrdiff_t got = platform::readFile(link.from, link.bytes + link.length, holdSize - link.length);
    if (got <= 0) {
        closeEnd(link.from, link.reading);
        endSide(link.side);
        return;
    }
    record(link.side, link.bytes + link.length, static_cast<std::size_t>(got));
    link.length += static_cast<std::size_t>(got);
}

// The reader has gone: what is left is dropped, and the writer finds its reader gone, as
// it would on one pipe.
void drop(Link& link) {
    closeEnd(link.to, link.writing);
    closeEnd(link.from, link.reading);
    link.start = link.length = 0;
    link.stalled = false;
}

// A reader gone while both programs run: what is left is dropped, and the writer is left
// to fill its pipe, as a judging system that holds its own ends of the pipes leaves it;
// it finds its reader gone only once a program has been reaped, so that a writer's death
// of the closed pipe never comes before the end that closed it.
void give(Link& link) {
    std::ptrdiff_t put = platform::writeWithoutWaiting(link.to, link.bytes + link.start, link.length);
    if (put < 0) {
        closeEnd(link.to, link.writing);
        link.start = link.length = 0;
        link.stalled = link.reading;
        return;
    }
    link.start += static_cast<std::size_t>(put);
    link.length -= static_cast<std::size_t>(put);
}

struct Call {
    const char* list[8];
    Path from, to;  // the FIFOs, where the protocol has them
};

void argumentsOf(Call& a, const Settings& settings, const char* input, const char* feedback, const char* folder) {
    int n = 0;
    a.list[n++] = settings.interactor;
    if (settings.protocol->arguments == runner::Arguments::fifos) {
        a.from = join(folder, "from_solution");
        a.to = join(folder, "to_solution");
        for (const Path* p : {&a.from, &a.to}) {
            platform::removeFile(p->c());
            if (!platform::makeFifo(p->c())) fail("cannot make the FIFO ", p->c());
        }
        a.list[n++] = a.from.c();
        a.list[n++] = a.to.c();
    } else {
        a.list[n++] = input;
        a.list[n++] = settings.answer;
        if (settings.protocol->arguments == runner::Arguments::filesAndFeedback) a.list[n++] = feedback;
    }
    a.list[n] = nullptr;
}

void openInput(platform::File& file, const char* name) {
    if (!platform::openForReading(file, name)) fail("cannot open the input ", name);
}

void start(int which, const char* const* arguments, platform::File in, platform::File out, const char* what) {
    if (!platform::startProgram(programs[which], arguments, in, out)) fail(what, arguments[0]);
}

}  // namespace

void killRunning() {
    for (platform::Program& program : programs)
        if (program.handle != 0) platform::killProgram(program);
}

PassRun runPass(const Settings& settings, const char* input, const char* feedback, const char* folder,
                StillOpen stillOpen) {
    PassRun run{};
    const Protocol& protocol = *settings.protocol;
    Link& down = links[0];
    Link& up = links[1];
    down.reading = down.writing = up.reading = up.writing = down.stalled = up.stalled = false;
    down.start = down.length = up.start = up.length = 0;
    down.side = Side::interactor;
    up.side = Side::solution;
    bool downUsed = !settings.checker;
    bool fifos = protocol.arguments == runner::Arguments::fifos;
    Call arguments{};
    argumentsOf(arguments, settings, input, feedback, folder);

    platform::File interactorIn{}, interactorOut{}, solutionIn{}, solutionOut{}, outcome{};
    bool outcomeOpen = false;
    if (protocol.inputOnStandardInput) openInput(interactorIn, input);
    if (!fifos) pipe(interactorIn, up.to);
    if (protocol.outcomeOnStandardOutput) {
        pipe(outcome, interactorOut);
        outcomeOpen = true;
    } else if (settings.checker) {
        interactorOut = platform::standardOutputFile();
    } else {
        pipe(down.from, interactorOut);
    }
    if (settings.checker) {
        openInput(solutionIn, input);
        recordFile(input);
    } else {
        pipe(solutionIn, down.to);
    }
    pipe(up.from, solutionOut);

    bool running[2] = {false, false};
    std::int64_t begun[2] = {platform::clockMicroseconds(), 0};
    start(interactor, arguments.list, interactorIn, interactorOut, "cannot start the interactor ");
    running[interactor] = true;
    platform::closeFile(interactorIn);
    if (!settings.checker) platform::closeFile(interactorOut);
    if (fifos) {
        // As the sandbox does: the solution's standard input, the runner's end of
        // to_solution, opens first, then its standard output.
        std::int64_t deadline = begun[interactor] + settings.limit;
        const platform::Program& manager = programs[interactor];
        bool in = platform::openFifo(down.from, arguments.to.c(), false, deadline, manager);
        if (!in || !platform::openFifo(up.to, arguments.from.c(), true, deadline, manager)) {
            if (in) platform::closeFile(down.from);
            run.fifosRefused = true;
            platform::killProgram(programs[interactor]);
            while (running[interactor])
                platform::waitForAny(programs, running, run.ending, 1, nullptr, 0, platform::clockMicroseconds() + 1000000);
            run.time[interactor] = platform::clockMicroseconds() - begun[interactor];
            platform::closeFile(solutionIn);
            platform::closeFile(down.to);
            platform::closeFile(up.from);
            platform::closeFile(solutionOut);
            if (outcomeOpen) platform::closeFile(outcome);
            programs[interactor] = {};
            return run;
        }
    }
    begun[solution] = platform::clockMicroseconds();
    start(solution, settings.solution, solutionIn, solutionOut, "cannot start the solution ");
    running[solution] = true;
    platform::closeFile(solutionIn);
    platform::closeFile(solutionOut);
    down.reading = down.writing = downUsed;
    up.reading = up.writing = true;

    std::int64_t deadline = begun[solution] + settings.limit;
    std::int64_t interactorDeadline = deadline + settings.limit;
    int reaped = 0;
    bool asked = false;
    while (running[interactor] || running[solution] || outcomeOpen) {
        // A side's end goes on only as the judging system lets it: the solution's output
        // ends for the interactor once a program has been reaped, so that the interactor
        // cannot see the solution's end before its exit is known; problemtools holds the
        // solution's input the same way, DOMjudge and CMS pass its end on at once.
        bool releaseDown = settings.system != System::problemtools || reaped > 0;
        if (!up.reading && up.length == 0 && reaped > 0) closeEnd(up.to, up.writing);
        if (!down.reading && down.length == 0 && releaseDown) closeEnd(down.to, down.writing);
        for (Link* link : {&down, &up})
            if (link->stalled && reaped > 0) drop(*link);

        platform::Watched watched[5];
        Link* of[5];
        int n = 0;
        for (Link* link : {&down, &up}) {
            if (link->reading && !link->stalled && link->length < holdSize) {
                of[n] = link;
                watched[n++] = {link->from, false, false};
            }
            if (link->writing && link->length > 0) {
                of[n] = link;
                watched[n++] = {link->to, true, false};
            }
        }
        if (outcomeOpen) {
            of[n] = nullptr;
            watched[n++] = {outcome, false, false};
        }
        bool wasRunning[2] = {running[0], running[1]};
        platform::waitForAny(programs, running, run.ending, 2, watched, n,
                             running[solution] ? deadline : interactorDeadline);
        std::int64_t now = platform::clockMicroseconds();
        for (int p = 0; p < 2; ++p) {
            if (!wasRunning[p] || running[p]) continue;
            run.time[p] = now - begun[p];
            platform::killProgram(programs[p]);  // whatever it left running
            if (reaped++ == 0) run.interactorFirstReaped = p == interactor;
            if (p == interactor) {
                if (running[solution]) run.interactorFirstClosed = true;
                drop(up);
            } else {
                drop(down);
            }
        }
        for (int j = 0; j < n; ++j) {
            if (!watched[j].ready) continue;
            if (of[j] == nullptr) {
                unsigned char* at = reinterpret_cast<unsigned char*>(run.outcome) + run.outcomeLength;
                std::size_t room = sizeof run.outcome - run.outcomeLength;
                static unsigned char spill[256];
                std::ptrdiff_t got = room > 0 ? platform::readFile(outcome, at, room) : platform::readFile(outcome, spill, sizeof spill);
                if (got <= 0) {
                    platform::closeFile(outcome);
                    outcomeOpen = false;
                } else if (room > 0) {
                    run.outcomeLength += static_cast<std::size_t>(got);
                }
            } else if (!watched[j].forWriting && of[j]->reading) {
                take(*of[j]);
                if (of[j] == &down && !down.reading && running[solution]) run.interactorFirstClosed = true;
            } else if (watched[j].forWriting && of[j]->writing) {
                give(*of[j]);
            }
        }
        if (running[solution] && now >= deadline) {
            run.solutionInputHeld = !down.reading && down.writing;
            platform::killProgram(programs[solution]);
            run.killedAtLimit[solution] = true;
        }
        if (running[interactor] && now >= interactorDeadline) {
            platform::killProgram(programs[interactor]);
            run.killedAtLimit[interactor] = true;
        }
        if (!asked && !running[interactor] && !outcomeOpen && running[solution]) {
            asked = true;
            if (!stillOpen(settings, run, feedback)) {
                platform::killProgram(programs[solution]);
                run.killedAfterVerdict = true;
            }
        }
    }
    drop(down);
    drop(up);
    // Both ended and their groups killed: a record kept longer could reach a group that
    // later takes the same number.
    programs[interactor] = programs[solution] = {};
    return run;
}

}  // namespace runner
