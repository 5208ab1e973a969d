#include "adapters/interact_kattis.h"

#include <cstring>

#include "adapters/adapter.h"
#include "checker/interact.h"
#include "checker/readers.h"
#include "checker/stream.h"
#include "platform/platform.h"

namespace adapters {
namespace {

using checker::checkerFailure;
using checker::quit;

using kattis_protocol::accepted;
using kattis_protocol::judgeMessageForm;
using kattis_protocol::longFolder;
using kattis_protocol::negativePoints;
using kattis_protocol::noFlags;
using kattis_protocol::rejected;
using kattis_protocol::unwritable;

constexpr checker::Cp866 interactorUsage{
    "Вызов: interactor <входной файл> <файл ответа> <папка отзыва>/ < <вывод решения> > <ввод решения>"};
constexpr checker::Cp866 passWithRejection{"Файл nextpass.in при вердикте, отличном от принятого"};
constexpr checker::Cp866 badPassFile{"Испорченный файл номера прохода pass.txt"};

// The feedback folder's files, each the folder's name, a slash and the file's name.
struct FeedbackFiles {
    char judgeMessage[4096];
    char score[4096];
    char nextPass[4096];
    char pass[4096];  // the pass's number, kept by the library between passes
} files;

bool setInteractorFeedbackFolder(const char* folder) {
    if (nameInFolder(files.judgeMessage, folder, "judgemessage.txt") && nameInFolder(files.score, folder, "score.txt") &&
        nameInFolder(files.nextPass, folder, "nextpass.in") && nameInFolder(files.pass, folder, "pass.txt"))
        return true;
    *files.judgeMessage = '\0';
    return false;
}

// Every pass adds its verdict to judgemessage.txt, which the passes share.
bool appendMessage(const checker::Verdict& verdict) {
    Utf8 message = describe(verdict, judgeMessageForm);
    message.add("\n");
    return platform::appendToFile(files.judgeMessage, message.view());
}

checker::Text decimalLine(int value, std::string_view after) {
    checker::Text text{};
    checker::appendDecimal(text, value);
    checker::append(text, after);
    return text;
}

// The pass kept by the pass before, 1 when none was kept.
std::int32_t keptPass() {
    platform::File file{};
    if (!platform::openForReading(file, files.pass)) return 1;
    unsigned char bytes[16];
    std::ptrdiff_t got = platform::readFile(file, bytes, sizeof bytes);
    platform::closeFile(file);
    checker::Text digits{};
    for (std::ptrdiff_t i = 0; i < got && bytes[i] != '\n'; ++i)
        checker::append(digits, {reinterpret_cast<const char*>(bytes + i), 1});
    std::optional<std::int32_t> pass = checker::parseLongInt(digits);
    if (!pass || *pass < 1) quit(checkerFailure, badPassFile);
    return *pass;
}

// Kattis's verdicts, one row each, as the checkers' adapter: a failure is a judge error,
// a partial credit is accepted with its points in score.txt; an accepted pass that asked
// for another writes its input and the next pass's number.
void reportInteraction(const checker::Verdict& verdict) {
    using checker::detail::nextPass;
    if (verdict.code == checkerFailure) kattis_protocol::judgeErrorWith(verdict, files.judgeMessage, true);
    bool partial = checker::isPartialCredit(verdict.code);
    if (partial && checker::pointsOf(verdict.code) < 0) quit(checkerFailure, inLanguage(negativePoints));
    if (verdict.code != checker::ok && opensForReading(files.nextPass)) quit(checkerFailure, passWithRejection);
    if (!appendMessage(verdict)) quit(checkerFailure, inLanguage(unwritable));
    if (verdict.code == checker::ok && nextPass.requested) {
        if (!platform::writeNewFile(files.nextPass, nextPass.input) ||
            !platform::writeNewFile(files.pass, checker::view(decimalLine(checker::currentPass + 1, "\n"))))
            quit(checkerFailure, inLanguage(unwritable));
    }
    if (!partial) platform::exitProcess(verdict.code == checker::ok ? accepted : rejected);
    if (!platform::writeNewFile(files.score, checker::view(kattis_protocol::scoreLine(checker::pointsOf(verdict.code)))))
        quit(checkerFailure, inLanguage(unwritable));
    platform::exitProcess(accepted);
}

// The command line, the feedback folder and the passes, before any stream is opened.
void startUp(int argc, char** argv, kattis::FlagReader flags) {
    platform::initialise(argc, argv);
    checker::reportWith(reportInteraction);
    if (argc < 4 || *argv[3] == '\0') quit(checkerFailure, interactorUsage);
    if (!setInteractorFeedbackFolder(argv[3])) quit(checkerFailure, inLanguage(longFolder));
    if (argc > 4) {
        if (flags == nullptr) quit(checkerFailure, inLanguage(noFlags));
        flags(argc - 4, argv + 4);
    }
    // The format requires the answer file, as the checkers' start-up does.
    requireAnswerFile(argv[2]);
    checker::currentPass = keptPass();
    checker::detail::nextPass.supported = true;
}

// The input is open by now, so that it stays readable even when the judging system gave
// the last pass's nextpass.in itself as this pass's input. Only a file that this pass
// writes may be there when it reports.
void forgetLastPass() { platform::removeFile(files.nextPass); }

}  // namespace

namespace {

// Both forms: the solution's output on standard input, and with `interactive` its input
// on standard output, as a pipe to a peer that may wait for what it is sent.
[[noreturn]] void runForm(int argc, char** argv, checker::CheckerRoutine routine, kattis::FlagReader flags,
                          bool interactive) {
    startUp(argc, argv, flags);
    using namespace checker;
    open(inputStream, argv[1], input, FileEnd::atLastByte);
    openPipe(outputStream, platform::standardInputFile(), "stdin", output, interactive);
    open(answerStream, argv[2], answer, FileEnd::atLastByte);
    forgetLastPass();
    if (interactive) openToSolution(toSolution, platform::standardOutputFile());
    runInteraction(routine);
}

}  // namespace

void interact_kattis::run(int argc, char** argv, checker::CheckerRoutine routine, kattis::FlagReader flags) {
    runForm(argc, argv, routine, flags, true);
}

void interact_kattis::runPasses(int argc, char** argv, checker::CheckerRoutine routine, kattis::FlagReader flags) {
    runForm(argc, argv, routine, flags, false);
}

}  // namespace adapters
