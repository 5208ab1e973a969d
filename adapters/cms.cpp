#include "adapters/cms.h"

#include "adapters/adapter.h"
#include "adapters/protocol.h"
#include "checker/interact.h"
#include "checker/startup.h"
#include "platform/platform.h"

namespace adapters {
namespace {

using checker::checkerFailure;
using checker::Cp866;
using checker::inLanguage;
using checker::Message;
using checker::quit;

namespace cmsFacts = protocol::cms;

constexpr checker::Bilingual usage{"Вызов: checker <входной файл> <файл ответа> <выходной файл>",
                                   "usage: checker <input file> <answer file> <output file>"};
constexpr checker::Bilingual noMaximum{"Частичный балл, а наибольшее число баллов не задано",
                                       "partial credit, and no maximum of points was set"};
constexpr checker::Bilingual beyondMaximum{"Число баллов вне пределов от 0 до наибольшего",
                                           "points beyond 0 to the maximum"};
constexpr checker::Bilingual badMaximum{"Наибольшее число баллов вне пределов от 1 до 121",
                                        "the maximum of points is beyond 1 to 121"};
constexpr checker::Bilingual managerUsage{
    "Вызов: manager <канал от решения> <канал к решению> < <входной файл>",
    "usage: manager <channel from the solution> <channel to the solution> < <input file>"};
constexpr checker::Bilingual manyProcesses{
    "Программа взаимодействия ведёт один процесс решения, а каналов больше двух",
    "the interactor runs one process of the solution, and more than two channels were given"};

// CMS reads the first line of standard error, and fails the evaluation on a message that
// holds any character from U+007F to U+00BF: bytes that a screen shows as one of them
// (14h, 15h, F8h, FAh, FDh, FFh) are written as \xHH.
constexpr MessageShape messageForm{true, 0x7F, 0xBF};

cms::Options options;

[[noreturn]] void evaluationErrorWith(const checker::Verdict& verdict) {
    Utf8 message = describe(verdict, messageForm);
    message.add("\n");
    platform::writeStandard(platform::StandardStream::error, message.view());
    platform::exitProcess(cmsFacts::evaluationFailure);
}

// points / options.maxPoints in decimal, rounded to 9 places, without trailing zeros.
// A maximum of at most 121 keeps any fraction below 1 from rounding up to 1.
checker::Text fraction(int points) {
    checker::Text score = checker::makeText(points == options.maxPoints ? cmsFacts::fullOutcome : "0.");
    if (points == options.maxPoints) return score;
    long long billionths = (points * 2'000'000'000LL + options.maxPoints) / (2LL * options.maxPoints);
    char digits[9];
    for (int i = 8; i >= 0; --i, billionths /= 10) digits[i] = static_cast<char>('0' + billionths % 10);
    std::size_t kept = 9;
    while (kept > 1 && digits[kept - 1] == '0') --kept;
    checker::append(score, {digits, kept});
    return score;
}

// The score on standard output; on standard error one line for the contestant, the
// standard message or the verdict and comment, then the verdict and comment for the
// admins, so that they see the first difference whatever the contestant sees.
[[noreturn]] void tell(const checker::Verdict& verdict, std::string_view standard, checker::Text score) {
    Utf8 message{};
    Utf8 admin = describe(verdict, messageForm);
    if (options.showComment && verdict.comment.length > 0)
        message = admin;
    else
        message.add(standard);
    message.add("\n");
    message.add(cmsFacts::adminPrefix);
    message.add(admin.view());
    message.add("\n");
    checker::append(score, "\n");
    bool told = platform::writeStandard(platform::StandardStream::output, checker::view(score)) &&
                platform::writeStandard(platform::StandardStream::error, message.view());
    platform::exitProcess(told ? 0 : cmsFacts::evaluationFailure);
}

// CMS's verdicts, one row each: a failure is an evaluation error; accepted, rejected, or
// a partial credit as its fraction of a full score.
void report(const checker::Verdict& verdict) {
    if (verdict.code == checkerFailure) evaluationErrorWith(verdict);
    if (verdict.code == checker::ok) tell(verdict, cmsFacts::success, checker::makeText(cmsFacts::fullOutcome));
    if (!checker::isPartialCredit(verdict.code)) tell(verdict, cmsFacts::wrong, checker::makeText(cmsFacts::noOutcome));
    int points = checker::pointsOf(verdict.code);
    if (options.maxPoints == 0) quit(checkerFailure, inLanguage(noMaximum));
    if (points < 0 || points > options.maxPoints) quit(checkerFailure, inLanguage(beyondMaximum));
    tell(verdict, cmsFacts::partial, fraction(points));
}

// The options built into the program, checked once the report can speak of them.
void checkOptions() {
    if (options.maxPoints < 0 || options.maxPoints > checker::MaxPoints) quit(checkerFailure, inLanguage(badMaximum));
}

// The format requires the answer file.
void requireAnswer() { requireAnswerFile(platform::argument(2)); }

// CMS passes a pair of FIFOs for each process of the solution.
void checkManagerCall() {
    checkOptions();
    int count = platform::argumentCount();
    if (count > 2 && count % 2 == 0) quit(checkerFailure, inLanguage(manyProcesses));
}

using checker::Opening;
using checker::Sending;

constexpr checker::Form checkerForm{.fewestArguments = 3,
                                    .mostArguments = 3,
                                    .usage = usage,
                                    .input = {Opening::namedFile, 1},
                                    .output = {Opening::namedFile, 3},
                                    .answer = {Opening::namedFile, 2},
                                    .report = report,
                                    .beforeCount = checkOptions,
                                    .afterCount = requireAnswer};

// The input on standard input, no answer; the FIFO to the solution opened before the one
// from it.
constexpr checker::Form managerForm{.fewestArguments = 2,
                                    .mostArguments = 2,
                                    .usage = managerUsage,
                                    .input = {Opening::standardInput, 0, "input"},
                                    .output = {Opening::fromPeer, 1},
                                    .sending = Sending::fifoFirst,
                                    .sendTo = 2,
                                    .peer = &checker::solutionPeer,
                                    .pipes = &checker::pipeOpenings,
                                    .report = report,
                                    .beforeCount = checkManagerCall};

[[noreturn]] void runForm(const checker::Form& form, int argc, char** argv, checker::CheckerRoutine routine,
                          cms::Options chosen) {
    options = chosen;
    checker::language = options.language;
    checker::run(form, argc, argv, routine);
}

}  // namespace

void cms::run(int argc, char** argv, checker::CheckerRoutine routine, Options chosen) {
    runForm(checkerForm, argc, argv, routine, chosen);
}

void cms::runInteractor(int argc, char** argv, checker::CheckerRoutine routine, Options chosen) {
    runForm(managerForm, argc, argv, routine, chosen);
}

}  // namespace adapters
