#include "adapters/cms.h"

#include "adapters/adapter.h"
#include "checker/startup.h"
#include "platform/platform.h"

namespace adapters {
namespace {

using checker::checkerFailure;
using checker::quit;

constexpr int evaluationError = 1;  // any code but 0

constexpr checker::Cp866 cmsUsageInRussian{"Вызов: checker <входной файл> <файл ответа> <выходной файл>"};
constexpr Message cmsUsage{cmsUsageInRussian, "usage: checker <input file> <answer file> <output file>"};
constexpr checker::Cp866 noMaximumInRussian{"Частичный балл, а наибольшее число баллов не задано"};
constexpr Message noMaximum{noMaximumInRussian, "partial credit, and no maximum of points was set"};
constexpr checker::Cp866 beyondMaximumInRussian{"Число баллов вне пределов от 0 до наибольшего"};
constexpr Message beyondMaximum{beyondMaximumInRussian, "points beyond 0 to the maximum"};
constexpr checker::Cp866 badMaximumInRussian{"Наибольшее число баллов вне пределов от 1 до 121"};
constexpr Message badMaximum{badMaximumInRussian, "the maximum of points is beyond 1 to 121"};

// CMS reads the first line of standard error, and fails the evaluation on a message that
// holds any character from U+007F to U+00BF: bytes that a screen shows as one of them
// (14h, 15h, F8h, FAh, FDh, FFh) are written as \xHH.
constexpr Form messageForm{true, 0x7F, 0xBF};

cms::Options options;

[[noreturn]] void evaluationErrorWith(const checker::Verdict& verdict) {
    Utf8 message = describe(verdict, messageForm);
    message.add("\n");
    platform::writeStandard(platform::StandardStream::error, message.view());
    platform::exitProcess(evaluationError);
}

// points / options.maxPoints in decimal, rounded to 9 places, without trailing zeros.
// A maximum of at most 121 keeps any fraction below 1 from rounding up to 1.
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

// CMS shows its admins every later line of standard error that starts so, sanitized as
// the first line is.
constexpr std::string_view adminPrefix = "ADMIN_MESSAGE: ";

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
    message.add(adminPrefix);
    message.add(admin.view());
    message.add("\n");
    checker::append(score, "\n");
    bool told = platform::writeStandard(platform::StandardStream::output, checker::view(score)) &&
                platform::writeStandard(platform::StandardStream::error, message.view());
    platform::exitProcess(told ? 0 : evaluationError);
}

// CMS's verdicts, one row each: a failure is an evaluation error; accepted, rejected, or
// a partial credit as its fraction of a full score.
void reportToCms(const checker::Verdict& verdict) {
    if (verdict.code == checkerFailure) evaluationErrorWith(verdict);
    if (verdict.code == checker::ok) tell(verdict, "translate:success", checker::makeText("1.0"));
    if (!checker::isPartialCredit(verdict.code)) tell(verdict, "translate:wrong", checker::makeText("0.0"));
    int points = checker::pointsOf(verdict.code);
    if (options.maxPoints == 0) quit(checkerFailure, inLanguage(noMaximum));
    if (points < 0 || points > options.maxPoints) quit(checkerFailure, inLanguage(beyondMaximum));
    tell(verdict, "translate:partial", fraction(points));
}

}  // namespace

void cms::reportIn(Options chosen) {
    checker::reportWith(reportToCms);
    options = chosen;
    inEnglish = options.english;
    if (options.maxPoints < 0 || options.maxPoints > checker::MaxPoints) quit(checkerFailure, inLanguage(badMaximum));
}

void cms::run(int argc, char** argv, checker::CheckerRoutine routine, Options chosen) {
    platform::initialise(argc, argv);
    reportIn(chosen);
    if (argc != 4) quit(checkerFailure, inLanguage(cmsUsage));
    requireAnswerFile(argv[2]);
    checker::runOver(argv[1], argv[3], argv[2], routine);
}

}  // namespace adapters
