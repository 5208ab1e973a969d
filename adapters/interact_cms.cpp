#include "adapters/interact_cms.h"

#include "adapters/adapter.h"
#include "checker/interact.h"
#include "checker/stream.h"
#include "platform/platform.h"

namespace adapters {
namespace {

using checker::checkerFailure;
using checker::quit;

constexpr int evaluationError = 1;

constexpr checker::Cp866 usage{"Вызов: manager <канал от решения> <канал к решению> < <входной файл>"};
constexpr checker::Cp866 manyProcesses{"Программа взаимодействия ведёт один процесс решения, а каналов больше двух"};
constexpr checker::Cp866 noChannel{"Не открывается канал "};
constexpr checker::Cp866 noMaximum{"Частичный балл, а наибольшее число баллов не задано"};
constexpr checker::Cp866 beyondMaximum{"Число баллов вне пределов от 0 до наибольшего"};
constexpr checker::Cp866 badMaximum{"Наибольшее число баллов вне пределов от 1 до 121"};

// CMS reads one line of standard error and fails on characters from U+007F to U+00BF.
constexpr Form messageForm{true, 0x7F, 0xBF};

cms::Options options;

[[noreturn]] void evaluationErrorWith(const checker::Verdict& verdict) {
    Utf8 message = describe(verdict, messageForm);
    message.add("\n");
    platform::writeStandard(platform::StandardStream::error, message.view());
    platform::exitProcess(evaluationError);
}

// points / options.maxPoints in decimal, rounded to 9 places, without trailing zeros.
checker::Text fraction(int points) {
    checker::Text score = checker::makeText(points == options.maxPoints ? "1.0" : "0.");
    if (points == options.maxPoints) return score;
    long long billionths = (points * 2'000'000'000LL + options.maxPoints) / (2LL * options.maxPoints);
    char digits[9];
    for (int i = 8; i >= 0; --i, billionths /= 10) digits[i] = static_cast<char>('0' + billionths % 10);
    std::size_t kept = 9;
    while (kept > 1 && digits[kept - 1] == '0') --kept;
    checker::append(score, {digits, kept});
    return score;
}

[[noreturn]] void tell(const checker::Verdict& verdict, std::string_view standard, checker::Text score) {
    Utf8 message{};
    if (options.showComment && verdict.comment.length > 0)
        message = describe(verdict, messageForm);
    else
        message.add(standard);
    message.add("\n");
    checker::append(score, "\n");
    bool told = platform::writeStandard(platform::StandardStream::output, checker::view(score)) &&
                platform::writeStandard(platform::StandardStream::error, message.view());
    platform::exitProcess(told ? 0 : evaluationError);
}

// The checker's rows: a failure is an evaluation error; accepted, rejected, or a partial
// credit as its fraction of a full score.
void report(const checker::Verdict& verdict) {
    if (verdict.code == checkerFailure) evaluationErrorWith(verdict);
    if (verdict.code == checker::ok) tell(verdict, "translate:success", checker::makeText("1.0"));
    if (!checker::isPartialCredit(verdict.code)) tell(verdict, "translate:wrong", checker::makeText("0.0"));
    int points = checker::pointsOf(verdict.code);
    if (options.maxPoints == 0) quit(checkerFailure, noMaximum);
    if (points < 0 || points > options.maxPoints) quit(checkerFailure, beyondMaximum);
    tell(verdict, "translate:partial", fraction(points));
}

[[noreturn]] void channelFailure(const char* name) {
    checker::Text comment = checker::makeText(noChannel);
    checker::append(comment, platform::shownName(name));
    quit(checkerFailure, comment);
}

}  // namespace

void interact_cms::run(int argc, char** argv, checker::CheckerRoutine routine, cms::Options chosen) {
    platform::initialise(argc, argv);
    checker::reportWith(report);
    options = chosen;
    if (options.maxPoints < 0 || options.maxPoints > checker::MaxPoints) quit(checkerFailure, badMaximum);
    // CMS passes a pair of FIFOs for each process of the solution.
    if (argc > 3 && (argc - 1) % 2 == 0) quit(checkerFailure, manyProcesses);
    if (argc != 3) quit(checkerFailure, usage);
    using namespace checker;
    // The solution's sandbox opens its standard input, our `to_solution`, before its
    // standard output: opened the other way round, each side waits for the other.
    platform::File to{}, from{};
    if (!platform::openForWriting(to, argv[2])) channelFailure(argv[2]);
    openToSolution(toSolution, to);
    if (!platform::openForReading(from, argv[1])) channelFailure(argv[1]);
    openPipe(inputStream, platform::standardInputFile(), "input", input, false);
    openPipe(outputStream, from, argv[1], output, true);
    answerStream.name = makeText("answer");
    answerStream.role = answer;
    markEnd(answerStream, true);
    runInteraction(routine);
}

}  // namespace adapters
