/*
 * Turns the record of a pass into a verdict by one judging system's order of checks, and prints
 * the report around it. tellingOf comes first: it reads the interactor's ending and outcome into a
 * Telling, which decide weighs against the solution's ending. runPass calls solutionStillCounts
 * while the solution is still running, so its answer has to agree with what decide will later say
 * of the same record. reportPass puts that record through decide again for the other systems.
 */
#include "runner/decide.h"

#include "platform/platform.h"
#include "runner/files.h"

namespace runner {
namespace {

bool rejection(Told t) { return t == Told::wrongAnswer || t == Told::presentationError || t == Told::rejected; }

// code is the signal's number when signalled is set, the exit code otherwise.
bool failed(const platform::Ending& e) { return e.signalled || e.code != 0; }

Verdict verdictOf(Told t) {
    switch (t) {
    case Told::accepted: return Verdict::accepted;
    case Told::partial: return Verdict::partial;
    case Told::wrongAnswer: return Verdict::wrongAnswer;
    case Told::presentationError: return Verdict::presentationError;
    case Told::rejected: return Verdict::rejected;
    case Told::judgeError: return Verdict::judgeError;
    }
    return Verdict::judgeError;
}

// Under DOMjudge, closing the stream to the solution already counts as ending first. If the
// interactor closes it, the solution then exits 1 and is reaped before the interactor, a rejection
// stands for DOMjudge, while problemtools gives a run-time error.
bool interactorFirst(System system, const PassRun& run) {
    return system == System::domjudge ? run.interactorFirstClosed || run.interactorFirstReaped
                                      : run.interactorFirstReaped;
}

void describeEnd(const char* who, const platform::Ending& e, std::int64_t time, bool killedAtLimit, bool killedAfter) {
    double seconds = static_cast<double>(time) / 1e6;
    // The runner's own kills are named first, so that they are not reported as the program's own
    // signal or exit code.
    if (killedAtLimit)
        say("%s: killed at the limit, %.3f s\n", who, seconds);
    else if (killedAfter)
        say("%s: killed once the verdict was final, %.3f s\n", who, seconds);
    else if (e.signalled)
        say("%s: signal %d, %.3f s\n", who, e.code, seconds);
    else
        say("%s: exit %d, %.3f s\n", who, e.code, seconds);
}

}  // namespace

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

Telling tellingOf(const Settings& settings, const PassRun& run, const char* feedback) {
    // An interactor the runner had to stop has no ending of its own to decode, so both cases are
    // settled before the protocol sees it.
    if (run.fifosRefused) return {Told::judgeError, "", "the manager did not open the FIFOs in the order the sandbox opens them"};
    if (run.killedAtLimit[interactor]) return {Told::judgeError, "", "the interactor ran past the limit"};
    return settings.protocol->decode({run.ending[interactor], {run.outcome, run.outcomeLength}, feedback});
}

Decision decide(System system, const PassRun& run, const Telling& told) {
    const platform::Ending& e = run.ending[solution];
    if (told.told == Told::judgeError) return {Verdict::judgeError, nullptr};
    if (system == System::cms) {
        // Who ended first plays no part here: a solution that exits 1 gets a run-time error even
        // after the manager told a wrong answer. The limit is tested before the signal, since the
        // kill at the limit may show as one.
        if (run.killedAtLimit[solution]) return {Verdict::timeLimit, "Execution timed out (wall clock limit exceeded)"};
        if (e.signalled && !run.killedAfterVerdict) return {Verdict::runTimeError, "Execution killed by signal"};
        if (failed(e) && !run.killedAfterVerdict)
            return {Verdict::runTimeError, "Execution failed because the return code was nonzero"};
        return {verdictOf(told.told), nullptr};
    }
    // Only a rejection outranks the solution's end. After an accepting interactor, a solution that
    // exits 1 still gets a run-time error.
    if (interactorFirst(system, run) && rejection(told.told)) return {verdictOf(told.told), nullptr};
    if (run.killedAtLimit[solution]) return {Verdict::timeLimit, nullptr};
    if (failed(e) && !run.killedAfterVerdict) return {Verdict::runTimeError, nullptr};
    return {verdictOf(told.told), nullptr};
}

// Called once the interactor is reaped and its outcome read to the end, so the telling is
// complete. Under CMS only a judge error makes the solution's end irrelevant.
bool solutionStillCounts(const Settings& settings, const PassRun& run, const char* feedback) {
    Telling told = tellingOf(settings, run, feedback);
    if (told.told == Told::judgeError) return false;
    return settings.system == System::cms || !(interactorFirst(settings.system, run) && rejection(told.told));
}

void reportPass(const Settings& settings, const PassRun& run, const Telling& told, const Decision& decision) {
    describeEnd("interactor", run.ending[interactor], run.time[interactor], run.killedAtLimit[interactor], false);
    // A solution that was never started has no ending to describe.
    if (run.fifosRefused)
        say("solution: not started\n");
    else
        describeEnd("solution", run.ending[solution], run.time[solution], run.killedAtLimit[solution],
                    run.killedAfterVerdict);
    if (told.told == Told::judgeError && told.why) say("judge error: %s\n", told.why);
    for (System other : {System::problemtools, System::domjudge, System::cms}) {
        if (other == settings.system) continue;
        // The solution was not waited for once the verdict was final here: where the other
        // system waits, its end would decide there.
        if (run.killedAfterVerdict && other == System::cms) {
            say("%.*s: the solution's own end would decide, which this run did not wait for\n",
                static_cast<int>(nameOf(other).size()), nameOf(other).data());
            continue;
        }
        // A solution killed after the verdict needs no exception for problemtools or DOMjudge: the
        // interactor was reaped first and told a rejection or a judge error, which settles both.
        Decision there = decide(other, run, told);
        if (there.verdict != decision.verdict)
            say("%.*s would say: %s\n", static_cast<int>(nameOf(other).size()), nameOf(other).data(), nameOf(there.verdict));
    }
    if (run.solutionInputHeld && settings.system == System::problemtools)
        say("domjudge would end the solution's input when the interactor closed it, not keep it open to the limit\n");
}

}  // namespace runner
