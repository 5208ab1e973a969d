// An interactor that sends more than a pipe holds, then rejects at once without reading.
#include <checker/checker.h>

namespace {

[[noreturn]] void flood() {
    static char bytes[100000];
    for (char& b : bytes) b = 'x';
    checker::write(checker::toSolution, {bytes, sizeof bytes});
    checker::quit(checker::wrongAnswer, "flooded");
}

}  // namespace

int main(int argc, char** argv) { checker::runInteractor(argc, argv, flood); }
