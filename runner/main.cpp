// run-interactor: runs an interactor (or a multi-pass checker) with a solution, connected
// as a judging system connects them, and reports what that judging system would decide.
// See run-interactor.1. Fixed buffers throughout; the operating system only through the
// platform layer.
#include <csignal>

#include "adapters/protocol.h"
#include "platform/platform.h"
#include "runner/decide.h"
#include "runner/exchange.h"
#include "runner/files.h"
#include "runner/options.h"
#include "runner/transcript.h"

namespace runner {
namespace {

// The runner's own folder and the files it may leave there, named before anything runs so
// that the clean-up, a signal's handler too, only removes.
char folder[4096];
volatile std::sig_atomic_t folderMade;
Path owned[8];
int ownedCount;

constexpr std::string_view feedbackFiles[] = {protocol::kattis::judgeMessageFile, protocol::kattis::teamMessageFile,
                                              protocol::kattis::scoreFile, protocol::kattis::nextPassFile,
                                              protocol::kattis::passFile};

// A judging system gives every run an empty feedback folder: the files an earlier run left
// would change this one's verdict. A folder that is not there is the caller's mistake.
void prepareFeedback(const char* feedback) {
    for (std::string_view name : feedbackFiles) platform::removeFile(join(feedback, name).c());
    Path probe = join(feedback, protocol::kattis::judgeMessageFile);
    if (!platform::writeNewFile(probe.c(), {})) fail("--feedback names no folder the runner can write: ", feedback);
    platform::removeFile(probe.c());
}

// The transcript must not overwrite what the run reads.
void refuseOverwrite(const Settings& settings) {
    if (!settings.transcript) return;
    for (const char* name : {settings.input, settings.answer, settings.interactor, settings.solution[0]})
        if (platform::sameFile(settings.transcript, name))
            fail("the transcript would overwrite a file the run reads: ", settings.transcript);
}

void printFile(const char* label, const char* name) {
    static char bytes[2048];
    std::size_t length = 0;
    if (!readSmallFile(name, bytes, sizeof bytes, length) || length == 0) return;
    say("%s: %.*s%s", label, static_cast<int>(length), bytes, bytes[length - 1] == '\n' ? "" : "\n");
}

}  // namespace

void cleanUp() {
    killRunning();
    if (!folderMade) return;
    for (int i = 0; i < ownedCount; ++i) platform::removeFile(owned[i].c());
    platform::removeFolder(folder);
}

}  // namespace runner

int main(int argc, char** argv) {
    using namespace runner;
    platform::initialise(argc, argv);
    Settings settings = readCommandLine(argc, argv);
    refuseOverwrite(settings);
    if (!platform::makeTemporaryFolder(folder, sizeof folder)) fail("cannot make a temporary folder");
    for (std::string_view name : {"pass.in", "from_solution", "to_solution"}) owned[ownedCount++] = join(folder, name);
    if (!settings.feedback)
        for (std::string_view name : feedbackFiles) owned[ownedCount++] = join(folder, name);
    folderMade = 1;
    if (!platform::onEndRequest(cleanUp)) fail("cannot watch for the signals that end the runner");
    const char* feedback = settings.feedback ? settings.feedback : folder;
    if (settings.feedback) prepareFeedback(feedback);
    if (settings.transcript && !openTranscript(settings.transcript))
        fail("cannot write the transcript ", settings.transcript);

    const char* input = settings.input;
    Path passInput = join(folder, "pass.in");
    PassRun run{};
    Telling told{};
    Decision decision{};
    for (int pass = 1;; ++pass) {
        if (pass > 1) endPass();
        run = runPass(settings, input, feedback, folder, solutionStillCounts);
        told = tellingOf(settings, run, feedback);
        decision = decide(settings.system, run, told);
        Path next = join(feedback, protocol::kattis::nextPassFile);
        bool another = settings.protocol->passes && decision.verdict == Verdict::accepted && exists(next.c());
        if (another || pass > 1) say("pass %d: %s\n", pass, nameOf(decision.verdict));
        if (!another) break;
        if (pass == settings.passes) {
            say("more passes than %d\n", settings.passes);
            decision = {Verdict::judgeError, nullptr};
            break;
        }
        // The judging system takes the next pass's input away, so that each pass shows
        // whether it asked for another.
        if (!copyFile(next.c(), passInput.c())) fail("cannot copy the next pass's input ", next.c());
        platform::removeFile(next.c());
        input = passInput.c();
    }
    if (!closeTranscript()) fail("cannot write the transcript ", settings.transcript);
    if (decision.verdict == Verdict::partial)
        say("verdict: %s %s\n", nameOf(decision.verdict), told.points);
    else if (decision.words)
        say("verdict: %s (%s)\n", nameOf(decision.verdict), decision.words);
    else
        say("verdict: %s\n", nameOf(decision.verdict));
    reportPass(settings, run, told, decision);
    if (settings.protocol->arguments == Arguments::filesAndFeedback)
        printFile("judgemessage", join(feedback, protocol::kattis::judgeMessageFile).c());
    cleanUp();
    return decision.verdict == Verdict::accepted || decision.verdict == Verdict::partial ? 0 : 1;
}
