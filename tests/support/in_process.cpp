/*
 * Runs checker code inside the test process: the library's globals are put back to their start
 * values, the body is called, and the exception that the fake platform throws as its exit becomes
 * the exit code. runChecker first resets the fake platform and adds the files, then takes the same
 * path.
 */
#include "tests/support/in_process.h"

#include "checker/interact.h"
#include "checker/passes.h"
#include "checker/startup.h"
#include "checker/stream.h"
#include "checker/verdict.h"

namespace testing_support {

void clearLibraryState() {
    checker::inputStream = {};
    checker::outputStream = {};
    checker::answerStream = {};
    checker::resultFileName = nullptr;
    checker::toSolution = {};
    checker::currentPass = 1;
    checker::nextPassInput = checker::keptStream();
    checker::detail::nextPassRequested = false;
    checker::detail::nextPassRest = {};
    checker::detail::runForm = nullptr;
    checker::language = checker::Language::russian;
    checker::reportWith(checker::ownReport);
}

InProcessRun runInProcess(const std::function<void()>& body) {
    clearLibraryState();
    int code = -1;
    try {
        body();
    } catch (const fake::Exit& exit) {
        code = exit.code;
    }
    // Read after the body has ended, so what was printed before the exit is included.
    const fake::Record& r = fake::record();
    return {code, r.console, r.written, r.opens, r.terminal};
}

InProcessRun runChecker(std::vector<std::string> arguments,
                        const std::map<std::string, std::string>& files,
                        checker::CheckerRoutine routine) {
    fake::reset(std::move(arguments));
    for (const auto& [name, bytes] : files) fake::addFile(name, {bytes});
    return runInProcess([routine] { checker::runChecker(0, nullptr, routine); });
}

}  // namespace testing_support
