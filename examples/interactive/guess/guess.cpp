// The interactor of "guess the number", written as a jury writes one on the library: it
// never flushes, since every read from the solution sends what was written first.
#include "guess.h"

#include <checker/checker.h>

namespace {

constexpr int lowest = 1;
constexpr int highest = 1000;
constexpr int allowedGuesses = 10;

}  // namespace

void guess::judge() {
    using namespace checker;
    std::int32_t secret = readLongInt(inputStream);
    if (secret < lowest || secret > highest) quit(checkerFailure, "the secret is not from 1 to 1000 (input)");
    for (int guesses = 1;; ++guesses) {
        if (isAtEnd(outputStream)) quit(wrongAnswer, "the solution stopped before guessing right");
        Text line = readLine(outputStream);
        std::optional<std::int32_t> guess = parseLongInt(line);
        if (!guess) {
            Text comment = makeText("not a guess: \"");
            append(comment, view(line));
            append(comment, "\"");
            quit(wrongAnswer, comment);
        }
        if (*guess < lowest || *guess > highest) {
            Text comment = makeText("guess out of range: ");
            appendDecimal(comment, *guess);
            quit(wrongAnswer, comment);
        }
        if (guesses > allowedGuesses) quit(wrongAnswer, "more than 10 guesses");
        if (*guess == secret) {
            writeLine(toSolution, "correct");
            Text comment = makeText("guessed in ");
            appendDecimal(comment, guesses);
            quit(ok, comment);
        }
        writeLine(toSolution, *guess < secret ? "higher" : "lower");
    }
}
