// A checker on the library for the benchmark: the output's integers must equal the
// answer's one by one, read with readLongInt, and nothing may follow them.
#include "checker/readers.h"
#include "checker/startup.h"
#include "checker/stream.h"
#include "checker/verdict.h"

namespace {

[[noreturn]] void compareIntegers() {
    using namespace checker;
    while (!seekEnd(answerStream))
        if (readLongInt(outputStream) != readLongInt(answerStream)) quit(wrongAnswer, makeText("integers differ"));
    quit(ok, Text{});
}

}  // namespace

int main(int argc, char** argv) { checker::runChecker(argc, argv, compareIntegers); }
