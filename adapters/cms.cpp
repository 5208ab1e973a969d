#include "adapters/cms.h"

#include "adapters/adapter.h"
#include "checker/verdict.h"

namespace adapters {
namespace {

constexpr int evaluationError = 1;  // any code but 0

constexpr checker::Cp866 usage{"Вызов: checker <входной файл> <файл ответа> <выходной файл>"};
constexpr checker::Cp866 noMaximum{"Частичный балл, а наибольшее число баллов не задано"};
constexpr checker::Cp866 beyondMaximum{"Число баллов вне пределов от 0 до наибольшего"};
constexpr checker::Cp866 badMaximum{"Наибольшее число баллов вне пределов от 1 до 121"};

cms::Options options;

[[noreturn]] void evaluationErrorWith(const Outcome& outcome) {
    Utf8 message = describe(outcome, true);
    message.add("\n");
    writeError(message.view());
    exitWith(evaluationError);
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

// The one line for the contestant: the standard message, or the verdict and comment.
[[noreturn]] void tell(const Outcome& outcome, std::string_view standard, checker::Text score) {
    Utf8 message{};
    if (options.showComment && !outcome.comment.empty())
        message = describe(outcome, true);
    else
        message.add(standard);
    message.add("\n");
    checker::append(score, "\n");
    bool told = writeOutput(checker::view(score)) && writeError(message.view());
    exitWith(told ? 0 : evaluationError);
}

}  // namespace

void report(const Outcome& outcome) {
    if (outcome.failed) evaluationErrorWith(outcome);
    if (outcome.code == checker::ok) tell(outcome, "translate:success", checker::makeText("1.0"));
    if (outcome.code == checker::wrongAnswer || outcome.code == checker::presentationError)
        tell(outcome, "translate:wrong", checker::makeText("0.0"));
    int points = outcome.code - checker::partialCredit;
    if (options.maxPoints == 0) evaluationErrorWith(failure(noMaximum));
    if (points < 0 || points > options.maxPoints) evaluationErrorWith(failure(beyondMaximum));
    tell(outcome, "translate:partial", fraction(points));
}

void cms::run(int argc, char** argv, checker::CheckerRoutine routine, Options chosen) {
    options = chosen;
    if (options.maxPoints < 0 || options.maxPoints > checker::MaxPoints) evaluationErrorWith(failure(badMaximum));
    if (argc != 4) evaluationErrorWith(failure(usage));
    runAdapted(argv[0], argv[1], argv[3], argv[2], routine);
}

}  // namespace adapters
