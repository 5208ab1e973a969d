// run-interactor: runs an interactor (or a multi-pass checker) with a solution, connected
// as a judging system connects them, and reports what the judging system would. See
// run-interactor.1. Fixed buffers throughout; the operating system only through the
// platform layer.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/platform.h"

namespace {

enum class Protocol { own, kattis, cms };

constexpr int mostArguments = 64;

struct Settings {
    Protocol protocol = Protocol::own;
    std::int64_t limit = 10'000'000;  // the solution's wall-clock limit, in microseconds
    const char* transcript = nullptr; // the .interaction file to write
    const char* feedback = nullptr;   // the Kattis feedback folder, when the caller keeps it
    bool checker = false;             // a checker that does not interact: the solution reads the input
    int passes = 10;                  // the most passes a multi-pass problem may take
    const char* interactor = nullptr;
    const char* input = nullptr;
    const char* answer = nullptr;
    const char* solution[mostArguments + 1] = {};
} settings;

// What a pass found: the interactor's verdict in its protocol, both programs' ends.
enum class Verdict { accepted, partial, wrongAnswer, presentationError, rejected, judgeError, timeLimit, runTimeError };

const char* nameOf(Verdict v) {
    switch (v) {
    case Verdict::accepted: return "accepted";
    case Verdict::partial: return "partial credit";
    case Verdict::wrongAnswer: return "wrong answer";
    case Verdict::presentationError: return "presentation error";
    case Verdict::rejected: return "rejected";
    case Verdict::judgeError: return "judge error";
    case Verdict::timeLimit: return "time limit exceeded";
    case Verdict::runTimeError: return "run-time error";
    }
    return "judge error";
}

// The report on standard output, its bytes exactly as formatted: lines end with LF alone
// on every system.
[[gnu::format(printf, 1, 2)]] void say(const char* format, ...) {
    char line[4096];
    va_list values;
    va_start(values, format);
    int length = std::vsnprintf(line, sizeof line, format, values);
    va_end(values);
    if (length < 0) return;
    std::size_t count = static_cast<std::size_t>(length) < sizeof line ? static_cast<std::size_t>(length) : sizeof line - 1;
    platform::writeStandard(platform::StandardStream::output, {line, count});
}

[[noreturn]] void fail(const char* what, const char* detail = "") {
    std::fprintf(stderr, "run-interactor: %s%s\n", what, detail);
    std::exit(2);
}

// A path joined of a folder and a name.
struct Path {
    char bytes[4096];
    const char* c() const { return bytes; }
};

Path join(const char* folder, const char* name) {
    Path path{};
    if (std::snprintf(path.bytes, sizeof path.bytes, "%s/%s", folder, name) >= static_cast<int>(sizeof path.bytes))
        fail("path too long: ", folder);
    return path;
}

// The transcript: each line from the interactor after `<`, each from the solution after
// `>`, in the order the runner received them; a line longer than the hold is split.
struct TranscriptSide {
    char held[4096];
    std::size_t length;
};

std::FILE* transcript;
TranscriptSide fromInteractor, fromSolution;

void endTranscriptLine(TranscriptSide& side, char mark) {
    std::fputc(mark, transcript);
    std::fwrite(side.held, 1, side.length, transcript);
    std::fputc('\n', transcript);
    side.length = 0;
}

void record(TranscriptSide& side, char mark, const unsigned char* bytes, std::size_t count) {
    if (!transcript) return;
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n') {
            endTranscriptLine(side, mark);
            continue;
        }
        if (side.length == sizeof side.held) endTranscriptLine(side, mark);
        side.held[side.length++] = static_cast<char>(bytes[i]);
    }
}

void endTranscriptSides() {
    if (!transcript) return;
    if (fromInteractor.length > 0) endTranscriptLine(fromInteractor, '<');
    if (fromSolution.length > 0) endTranscriptLine(fromSolution, '>');
}

// One direction of the bytes between the programs, relayed by the runner so that the
// transcript sees them. Bytes the reader no longer takes are dropped, as a pipe would.
struct Link {
    platform::File from, to;
    bool open;
    bool toGone;
    TranscriptSide* side;  // null: not recorded
    char mark;
};

void closeLink(Link& link) {
    platform::closeFile(link.from);
    platform::closeFile(link.to);
    link.open = false;
}

void relay(Link& link) {
    static unsigned char bytes[65536];
    std::ptrdiff_t got = platform::readFile(link.from, bytes, sizeof bytes);
    if (got <= 0) {
        closeLink(link);
        return;
    }
    if (link.side) record(*link.side, link.mark, bytes, static_cast<std::size_t>(got));
    if (!link.toGone && !platform::writeFile(link.to, bytes, static_cast<std::size_t>(got))) link.toGone = true;
}

// The CMS manager's outcome, read from its standard output.
struct Captured {
    platform::File from;
    bool open;
    char bytes[256];
    std::size_t length;
};

void capture(Captured& c) {
    unsigned char chunk[256];
    std::ptrdiff_t got = platform::readFile(c.from, chunk, sizeof chunk);
    if (got <= 0) {
        platform::closeFile(c.from);
        c.open = false;
        return;
    }
    for (std::ptrdiff_t i = 0; i < got && c.length + 1 < sizeof c.bytes; ++i) c.bytes[c.length++] = static_cast<char>(chunk[i]);
}

struct Run {
    platform::Ending ending[2];   // 0 the interactor, 1 the solution
    std::int64_t time[2];         // microseconds from the start of each
    int order[2];                 // 1 for the program found ended first
    bool killedAtLimit[2];
    Captured outcome;
};

bool exists(const char* name) {
    platform::File f{};
    if (!platform::openForReading(f, name)) return false;
    platform::closeFile(f);
    return true;
}

platform::File openInput(const char* name) {
    platform::File f{};
    if (!platform::openForReading(f, name)) fail("cannot open ", name);
    return f;
}

void pipe(platform::File& readEnd, platform::File& writeEnd) {
    if (!platform::makePipe(readEnd, writeEnd)) fail("cannot make a pipe");
}

// Runs one pass: the interactor on `input`, the solution, and the relays between them.
Run runPass(const char* input, const char* feedback, const char* fifoFolder) {
    Run run{};
    const char* interactorArguments[8] = {settings.interactor};
    int n = 1;
    Path from{}, to{};
    if (settings.protocol == Protocol::cms) {
        from = join(fifoFolder, "from_solution");
        to = join(fifoFolder, "to_solution");
        platform::removeFile(from.c());
        platform::removeFile(to.c());
        if (!platform::makeFifo(from.c()) || !platform::makeFifo(to.c())) fail("cannot make the FIFOs in ", fifoFolder);
        interactorArguments[n++] = from.c();
        interactorArguments[n++] = to.c();
    } else {
        interactorArguments[n++] = input;
        interactorArguments[n++] = settings.answer;
        if (settings.protocol == Protocol::kattis) interactorArguments[n++] = feedback;
    }
    interactorArguments[n] = nullptr;

    // Each program's standard input and output, and the runner's ends of the links.
    Link links[2]{};
    int linkCount = 0;
    platform::File interactorIn{}, interactorOut{}, solutionIn{}, solutionOut{};
    bool relayed = transcript != nullptr || settings.protocol == Protocol::cms;
    if (settings.checker) {
        // The solution reads the input and writes to the checker, which writes nothing:
        // its standard output is the runner's.
        solutionIn = openInput(input);
        pipe(interactorIn, solutionOut);
        interactorOut = platform::standardOutputFile();
    } else if (settings.protocol == Protocol::cms) {
        interactorIn = openInput(input);
        pipe(run.outcome.from, interactorOut);
        run.outcome.open = true;
    } else if (!relayed) {
        pipe(solutionIn, interactorOut);
        pipe(interactorIn, solutionOut);
    } else {
        pipe(links[0].from, interactorOut);
        pipe(solutionIn, links[0].to);
        pipe(links[1].from, solutionOut);
        pipe(interactorIn, links[1].to);
        linkCount = 2;
    }

    platform::Program programs[2]{};
    bool running[2] = {false, false};
    std::int64_t start[2];
    start[0] = platform::clockMicroseconds();
    if (!platform::startProgram(programs[0], interactorArguments, interactorIn, interactorOut))
        fail("cannot start the interactor ", settings.interactor);
    running[0] = true;
    if (settings.protocol == Protocol::cms) {
        // As the sandbox does: the solution's standard input, our end of `to_solution`,
        // is opened first, then its standard output.
        platform::File fifoIn{}, fifoOut{};
        std::int64_t deadline = start[0] + settings.limit;
        if (!platform::openFifo(fifoIn, to.c(), false, deadline) || !platform::openFifo(fifoOut, from.c(), true, deadline)) {
            // The interactor did not open its ends, or not in the sandbox's order.
            std::fputs("run-interactor: the interactor did not open the FIFOs in the order the sandbox opens them\n",
                       stderr);
            platform::killProgram(programs[0]);
            platform::waitForAny(programs, running, run.ending, 2, nullptr, nullptr, 0, INT64_MAX);
            run.killedAtLimit[0] = true;
            run.time[0] = platform::clockMicroseconds() - start[0];
            return run;
        }
        links[0].from = fifoIn;
        pipe(solutionIn, links[0].to);
        pipe(links[1].from, solutionOut);
        links[1].to = fifoOut;
        linkCount = 2;
    }
    start[1] = platform::clockMicroseconds();
    if (!platform::startProgram(programs[1], settings.solution, solutionIn, solutionOut))
        fail("cannot start the solution ", settings.solution[0]);
    running[1] = true;
    // Only the programs hold their ends now, so that each sees the other's end.
    platform::closeFile(interactorIn);
    if (!settings.checker) platform::closeFile(interactorOut);
    platform::closeFile(solutionIn);
    platform::closeFile(solutionOut);
    links[0].side = &fromInteractor;
    links[0].mark = '<';
    links[1].side = &fromSolution;
    links[1].mark = '>';
    for (int i = 0; i < linkCount; ++i) links[i].open = true;

    std::int64_t deadline = start[1] + settings.limit;
    int ended = 0;
    bool limitPassed = false;
    while (running[0] || running[1] || (linkCount > 0 && (links[0].open || links[1].open)) || run.outcome.open) {
        platform::File watched[3];
        int map[3];
        int w = 0;
        for (int i = 0; i < linkCount; ++i)
            if (links[i].open) {
                map[w] = i;
                watched[w++] = links[i].from;
            }
        if (run.outcome.open) {
            map[w] = 2;
            watched[w++] = run.outcome.from;
        }
        bool ready[3] = {};
        bool wasRunning[2] = {running[0], running[1]};
        platform::waitForAny(programs, running, run.ending, 2, watched, ready, w, limitPassed ? INT64_MAX : deadline);
        std::int64_t now = platform::clockMicroseconds();
        for (int p = 0; p < 2; ++p)
            if (wasRunning[p] && !running[p]) {
                run.time[p] = now - start[p];
                run.order[p] = ++ended;
            }
        for (int j = 0; j < w; ++j) {
            if (!ready[j]) continue;
            if (map[j] == 2)
                capture(run.outcome);
            else
                relay(links[map[j]]);
        }
        if (!limitPassed && now >= deadline) {
            limitPassed = true;
            for (int p = 0; p < 2; ++p)
                if (running[p]) {
                    platform::killProgram(programs[p]);
                    run.killedAtLimit[p] = true;
                }
        }
    }
    endTranscriptSides();
    return run;
}

bool failed(const platform::Ending& e) { return e.signalled || e.code != 0; }

// The interactor's verdict in its protocol; `points` for a partial credit.
Verdict interactorVerdict(const Run& run, const char* feedback, char* points, std::size_t room) {
    const platform::Ending& e = run.ending[0];
    if (run.killedAtLimit[0] || e.signalled) return Verdict::judgeError;
    switch (settings.protocol) {
    case Protocol::own:
        if (e.code == 0) return Verdict::accepted;
        if (e.code == 1) return Verdict::wrongAnswer;
        if (e.code == 2) return Verdict::presentationError;
        if (e.code >= 3 && e.code <= 5) return Verdict::judgeError;
        std::snprintf(points, room, "%d", e.code < 128 ? e.code - 6 : e.code - 256 - 6);
        return Verdict::partial;
    case Protocol::kattis: {
        if (e.code == 43) return Verdict::rejected;
        if (e.code != 42) return Verdict::judgeError;
        Path score = join(feedback, "score.txt");
        platform::File f{};
        if (!platform::openForReading(f, score.c())) return Verdict::accepted;
        std::ptrdiff_t got = platform::readFile(f, reinterpret_cast<unsigned char*>(points), room - 1);
        platform::closeFile(f);
        points[got > 0 ? got : 0] = '\0';
        points[std::strcspn(points, "\r\n")] = '\0';
        return Verdict::partial;
    }
    case Protocol::cms: {
        if (e.code != 0) return Verdict::judgeError;
        std::string_view out(run.outcome.bytes, run.outcome.length);
        if (!out.empty() && out.back() == '\n') out.remove_suffix(1);
        if (out == "1.0" || out == "1") return Verdict::accepted;
        if (out == "0.0" || out == "0") return Verdict::rejected;
        if (out.empty() || out.size() >= room) return Verdict::judgeError;
        std::memcpy(points, out.data(), out.size());
        points[out.size()] = '\0';
        return Verdict::partial;
    }
    }
    return Verdict::judgeError;
}

bool rejection(Verdict v) {
    return v == Verdict::wrongAnswer || v == Verdict::presentationError || v == Verdict::rejected;
}

// The judging systems' order: the interactor's failure, the solution's time, the
// solution's failure when it ended first, the interactor's rejection, the solution's
// failure after an acceptance, then the interactor's verdict.
Verdict judge(const Run& run, Verdict told) {
    // An interactor stopped at the limit while the solution ran on waited for it: the
    // solution's time is the verdict then.
    if (run.killedAtLimit[1] && run.killedAtLimit[0]) return Verdict::timeLimit;
    if (told == Verdict::judgeError) return Verdict::judgeError;
    if (run.killedAtLimit[1]) return Verdict::timeLimit;
    bool solutionFailed = failed(run.ending[1]);
    if (solutionFailed && run.order[1] < run.order[0]) return Verdict::runTimeError;
    if (rejection(told)) return told;
    if (solutionFailed) return Verdict::runTimeError;
    return told;
}

void describeEnd(const char* who, const platform::Ending& e, std::int64_t time, bool killed) {
    double seconds = static_cast<double>(time) / 1e6;
    if (killed)
        say("%s: killed at the limit, %.3f s\n", who, seconds);
    else if (e.signalled)
        say("%s: signal %d, %.3f s\n", who, e.code, seconds);
    else
        say("%s: exit %d, %.3f s\n", who, e.code, seconds);
}

void printFile(const char* label, const char* name) {
    platform::File f{};
    if (!platform::openForReading(f, name)) return;
    unsigned char bytes[2048];
    std::ptrdiff_t got = platform::readFile(f, bytes, sizeof bytes);
    platform::closeFile(f);
    if (got <= 0) return;
    say("%s: ", label);
    platform::writeStandard(platform::StandardStream::output,
                            {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(got)});
    if (bytes[got - 1] != '\n') say("\n");
}

// Copies a file whole, through the platform's reads and appends.
void copyFile(const char* from, const char* to) {
    platform::removeFile(to);
    platform::File f = openInput(from);
    static unsigned char bytes[65536];
    for (;;) {
        std::ptrdiff_t got = platform::readFile(f, bytes, sizeof bytes);
        if (got < 0) fail("cannot read ", from);
        if (got == 0) break;
        if (!platform::appendToFile(to, {reinterpret_cast<char*>(bytes), static_cast<std::size_t>(got)}))
            fail("cannot write ", to);
    }
    platform::closeFile(f);
}

[[noreturn]] void usage() {
    std::fputs("usage: run-interactor [--protocol own|kattis|cms] [--time-limit SECONDS] [--transcript FILE]\n"
               "                      [--feedback FOLDER] [--checker] [--passes N]\n"
               "                      INTERACTOR INPUT ANSWER -- SOLUTION [ARGUMENT...]\n",
               stderr);
    std::exit(2);
}

void readCommandLine(int argc, char** argv) {
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0'; ++i) {
        std::string_view option = argv[i];
        if (option == "--checker") {
            settings.checker = true;
            continue;
        }
        if (i + 1 >= argc) usage();
        const char* value = argv[++i];
        char* end = nullptr;
        if (option == "--protocol") {
            std::string_view p = value;
            if (p == "own")
                settings.protocol = Protocol::own;
            else if (p == "kattis")
                settings.protocol = Protocol::kattis;
            else if (p == "cms")
                settings.protocol = Protocol::cms;
            else
                usage();
        } else if (option == "--time-limit") {
            double seconds = std::strtod(value, &end);
            if (*end != '\0' || !(seconds > 0) || seconds > 86400) usage();
            settings.limit = static_cast<std::int64_t>(seconds * 1e6);
        } else if (option == "--transcript") {
            settings.transcript = value;
        } else if (option == "--feedback") {
            settings.feedback = value;
        } else if (option == "--passes") {
            long passes = std::strtol(value, &end, 10);
            if (*end != '\0' || passes < 1 || passes > 1000) usage();
            settings.passes = static_cast<int>(passes);
        } else {
            usage();
        }
    }
    if (argc - i < 5 || std::strcmp(argv[i + 3], "--") != 0) usage();
    settings.interactor = argv[i];
    settings.input = argv[i + 1];
    settings.answer = argv[i + 2];
    int s = 0;
    for (int k = i + 4; k < argc; ++k) {
        if (s == mostArguments) fail("too many arguments for the solution");
        settings.solution[s++] = argv[k];
    }
    settings.solution[s] = nullptr;
    if (settings.checker && settings.protocol == Protocol::cms) fail("CMS runs no checker that does not interact");
}

}  // namespace

int main(int argc, char** argv) {
    platform::initialise(argc, argv);
    readCommandLine(argc, argv);
    if (settings.transcript) {
        transcript = std::fopen(settings.transcript, "wb");
        if (!transcript) fail("cannot write the transcript ", settings.transcript);
    }
    char folder[4096];
    if (!platform::makeTemporaryFolder(folder, sizeof folder)) fail("cannot make a temporary folder");
    const char* feedback = settings.feedback ? settings.feedback : folder;
    Path passInput{};
    const char* input = settings.input;
    Verdict verdict = Verdict::judgeError;
    Run run{};
    char points[64] = "";
    for (int pass = 1;; ++pass) {
        if (pass > 1 && transcript) std::fputs("---\n", transcript);
        run = runPass(input, feedback, folder);
        Verdict told = interactorVerdict(run, feedback, points, sizeof points);
        verdict = judge(run, told);
        Path next = join(feedback, "nextpass.in");
        bool another = settings.protocol == Protocol::kattis && verdict == Verdict::accepted && exists(next.c());
        if (another || pass > 1) say("pass %d: %s\n", pass, nameOf(verdict));
        if (!another) break;
        if (pass == settings.passes) {
            say("more passes than %d\n", settings.passes);
            verdict = Verdict::judgeError;
            break;
        }
        passInput = join(folder, "pass.in");
        copyFile(next.c(), passInput.c());
        input = passInput.c();
    }
    if (transcript && std::fclose(transcript) != 0) fail("cannot write the transcript ", settings.transcript);
    if (verdict == Verdict::partial)
        say("verdict: %s %s\n", nameOf(verdict), points);
    else
        say("verdict: %s\n", nameOf(verdict));
    describeEnd("interactor", run.ending[0], run.time[0], run.killedAtLimit[0]);
    describeEnd("solution", run.ending[1], run.time[1], run.killedAtLimit[1]);
    if (settings.protocol == Protocol::kattis) printFile("judgemessage", join(feedback, "judgemessage.txt").c());
    // The runner's own files, and the feedback folder when it made it.
    for (const char* name : {"pass.in", "from_solution", "to_solution"}) platform::removeFile(join(folder, name).c());
    if (!settings.feedback)
        for (const char* name : {"judgemessage.txt", "teammessage.txt", "score.txt", "nextpass.in", "pass.txt"})
            platform::removeFile(join(folder, name).c());
    platform::removeFolder(folder);
    return verdict == Verdict::accepted || verdict == Verdict::partial ? 0 : 1;
}
