#include "adapters/kattis.h"

#include <optional>

#include "adapters/adapter.h"
#include "adapters/protocol.h"
#include "checker/interact.h"
#include "checker/passes.h"
#include "checker/readers.h"
#include "checker/startup.h"
#include "platform/platform.h"

namespace adapters {
namespace {

using checker::checkerFailure;
using checker::Cp866;
using checker::inLanguage;
using checker::Message;
using checker::quit;

namespace facts = protocol::kattis;

constexpr checker::Bilingual checkerUsage{
    "Вызов: validator <входной файл> <файл ответа> <папка отзыва>/ < <выходной файл>",
    "usage: validator <input file> <answer file> <feedback folder>/ < <output file>"};
constexpr checker::Bilingual interactorUsage{
    "Вызов: interactor <входной файл> <файл ответа> <папка отзыва>/ < <вывод решения> > <ввод решения>",
    "usage: interactor <input file> <answer file> <feedback folder>/ < <solution's output> > <solution's input>"};
constexpr checker::Bilingual noFlags{"Программа проверки не принимает флагов", "this validator takes no flags"};
constexpr checker::Bilingual longFolder{"Слишком длинное имя папки отзыва", "the feedback folder's name is too long"};
constexpr checker::Bilingual negativePoints{"Отрицательное число баллов", "negative points"};
constexpr checker::Bilingual unwritable{"Не удалось записать файл в папку отзыва",
                                        "a file in the feedback folder could not be written"};
// Each of these is followed by a file's name, then, for the first, by its ending.
constexpr checker::Bilingual passWithRejection{"Файл ", ""};
constexpr checker::Bilingual passWithRejectionEnd{" при вердикте, отличном от принятого",
                                                  " beside a verdict other than accepted"};
constexpr checker::Bilingual badPassFile{"Испорченный файл номера прохода ", "the pass number's file is damaged: "};

// Every character a screen shows may stand in judgemessage.txt, line ends too.
constexpr MessageShape judgeMessageForm{false, 1, 0};

// The program's flag reader and command line, for the forms' steps.
kattis::FlagReader flagReader;
int argumentCount;
char** arguments;

// The feedback folder's files, each the folder's name, a slash and the file's name; the
// judge message's is empty until the command line names the folder.
struct FeedbackFiles {
    char judgeMessage[4096];
    char score[4096];
    char nextPass[4096];
    char pass[4096];  // the pass's number, kept by the library between passes
} files;

// The feedback folder, then the flags after it, then the answer file, which the format
// requires.
void readFolderAndFlags() {
    const char* folder = arguments[3];
    if (!nameInFolder(files.judgeMessage, folder, facts::judgeMessageFile) ||
        !nameInFolder(files.score, folder, facts::scoreFile) ||
        !nameInFolder(files.nextPass, folder, facts::nextPassFile) || !nameInFolder(files.pass, folder, facts::passFile)) {
        *files.judgeMessage = '\0';
        quit(checkerFailure, inLanguage(longFolder));
    }
    if (argumentCount > 4) {
        if (flagReader == nullptr) quit(checkerFailure, inLanguage(noFlags));
        flagReader(argumentCount - 4, arguments + 4);
    }
}

void readFeedbackCall() {
    readFolderAndFlags();
    requireAnswerFile(arguments[2]);
}

// The validator's output is its standard input, opened by name.
void readValidatorCall() {
    readFolderAndFlags();
    requireStandardInput();
    requireAnswerFile(arguments[2]);
}

// A checker failure whose comment names a file of the feedback folder.
[[noreturn]] void failNaming(const Message& before, std::string_view file, const Message& after = {}) {
    checker::Text comment = checker::makeText(inLanguage(before));
    checker::append(comment, file);
    checker::append(comment, inLanguage(after));
    quit(checkerFailure, comment);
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
    if (!pass || *pass < 1) failNaming(badPassFile, facts::passFile);
    return *pass;
}

// The input is open by now, so that it stays readable even when the judging system gave
// the last pass's nextpass.in itself as this pass's input. Only a file that this pass
// writes may be there when it reports.
void takePass() {
    checker::currentPass = keptPass();
    platform::removeFile(files.nextPass);
}

checker::Text decimalLine(int value, std::string_view after) {
    checker::Text text{};
    checker::appendDecimal(text, value);
    checker::append(text, after);
    return text;
}

// The message on standard error and, unless the folder is not known yet, in
// judgemessage.txt, written anew or, where passes share it, added to it.
[[noreturn]] void judgeError(const checker::Verdict& verdict, bool passes) {
    Utf8 message = describe(verdict, judgeMessageForm);
    message.add("\n");
    platform::writeStandard(platform::StandardStream::error, message.view());
    if (*files.judgeMessage != '\0') {
        if (passes)
            platform::appendToFile(files.judgeMessage, message.view());
        else
            platform::writeNewFile(files.judgeMessage, message.view());
    }
    platform::exitProcess(facts::judgeError);
}

// Kattis's verdicts, one row each: a failure is a judge error; a partial credit is
// accepted with its points in score.txt; the rest accept or reject. With passes, every
// pass adds its line to judgemessage.txt, and an accepted pass that asked for another
// writes its input and the next pass's number.
[[noreturn]] void speak(const checker::Verdict& verdict, bool passes) {
    if (verdict.code == checkerFailure) judgeError(verdict, passes);
    bool partial = checker::isPartialCredit(verdict.code);
    if (partial && checker::pointsOf(verdict.code) < 0) quit(checkerFailure, inLanguage(negativePoints));
    if (passes && verdict.code != checker::ok && checker::opensForReading(files.nextPass))
        failNaming(passWithRejection, facts::nextPassFile, passWithRejectionEnd);

    Utf8 message = describe(verdict, judgeMessageForm);
    message.add("\n");
    bool written = passes ? platform::appendToFile(files.judgeMessage, message.view())
                          : platform::writeNewFile(files.judgeMessage, message.view());
    if (!written) quit(checkerFailure, inLanguage(unwritable));
    if (passes && verdict.code == checker::ok && checker::detail::nextPassRequested) {
        if (!platform::writeNewFile(files.nextPass, checker::detail::nextPassBytes()) ||
            !(checker::detail::nextPassRest.empty() ||
              platform::appendToFile(files.nextPass, checker::detail::nextPassRest)) ||
            !platform::writeNewFile(files.pass, checker::view(decimalLine(checker::currentPass + 1, "\n"))))
            quit(checkerFailure, inLanguage(unwritable));
    }
    if (!partial) platform::exitProcess(verdict.code == checker::ok ? facts::accepted : facts::rejected);
    // Both Kattis and DOMjudge read the score as a number; DOMjudge takes a bare 0 for no
    // score at all, hence the point.
    if (!platform::writeNewFile(files.score, checker::view(decimalLine(checker::pointsOf(verdict.code), ".0\n"))))
        quit(checkerFailure, inLanguage(unwritable));
    platform::exitProcess(facts::accepted);
}

void reportOnce(const checker::Verdict& verdict) { speak(verdict, false); }
void reportPass(const checker::Verdict& verdict) { speak(verdict, true); }

using checker::Opening;
using checker::Sending;
using checker::StreamForm;

// The three forms differ in how the solution's output comes and whether passes are kept.
constexpr checker::Form feedbackForm(StreamForm output, const Message& usage, bool passes) {
    bool validator = output.opening == Opening::standardInputFile;
    bool interactive = output.opening == Opening::fromPeer;
    return {.fewestArguments = 3,
            .mostArguments = checker::AnyCount,
            .nonEmptyArgument = 3,
            .usage = usage,
            .input = {Opening::namedFile, 1},
            .output = output,
            .answer = {Opening::namedFile, 2},
            .sending = interactive ? Sending::standardOutput : Sending::none,
            .peer = interactive ? &checker::solutionPeer : nullptr,
            .pipes = &checker::pipeOpenings,
            .passes = passes,
            .report = passes ? reportPass : reportOnce,
            .afterCount = validator ? readValidatorCall : readFeedbackCall,
            .afterOpening = passes ? takePass : nullptr};
}

// The validator reads the team's output whole, by name, as a file.
constexpr checker::Form validator = feedbackForm({Opening::standardInputFile, 0}, checkerUsage, false);
constexpr checker::Form interactor = feedbackForm({Opening::fromPeer, 0}, interactorUsage, true);
// The solution's output comes whole on standard input, read as a pipe, and nothing goes
// back to it.
constexpr checker::Form multiPass = feedbackForm({Opening::standardInput, 0}, interactorUsage, true);

[[noreturn]] void runForm(const checker::Form& form, int argc, char** argv, checker::CheckerRoutine routine,
                          kattis::FlagReader flags, checker::Language language) {
    checker::language = language;
    flagReader = flags;
    argumentCount = argc;
    arguments = argv;
    checker::run(form, argc, argv, routine);
}

}  // namespace

void kattis::run(int argc, char** argv, checker::CheckerRoutine routine, FlagReader flags, checker::Language language) {
    runForm(validator, argc, argv, routine, flags, language);
}

void kattis::runInteractor(int argc, char** argv, checker::CheckerRoutine routine, FlagReader flags, checker::Language language) {
    runForm(interactor, argc, argv, routine, flags, language);
}

void kattis::runPasses(int argc, char** argv, checker::CheckerRoutine routine, FlagReader flags, checker::Language language) {
    runForm(multiPass, argc, argv, routine, flags, language);
}

}  // namespace adapters
