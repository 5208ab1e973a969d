// A checker on the library for the benchmark: the output's lines must equal the answer's
// one by one, read with readLine, and nothing but blanks may follow them.
#include "checker/readers.h"
#include "checker/startup.h"
#include "checker/stream.h"
#include "checker/verdict.h"

namespace {

[[noreturn]] void compareLines() {
    using namespace checker;
    while (!isAtEnd(answerStream))
        if (!(readLine(outputStream) == readLine(answerStream))) quit(wrongAnswer, makeText("lines differ"));
    quit(ok, Text{});
}

}  // namespace

int main(int argc, char** argv) { checker::runChecker(argc, argv, compareLines); }
