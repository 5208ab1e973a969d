#include "adapters/interact_cms.h"

#include "adapters/adapter.h"
#include "checker/interact.h"
#include "checker/stream.h"
#include "platform/platform.h"

namespace adapters {
namespace {

using checker::checkerFailure;
using checker::quit;

constexpr checker::Cp866 managerUsage{"Вызов: manager <канал от решения> <канал к решению> < <входной файл>"};
constexpr checker::Cp866 manyProcesses{"Программа взаимодействия ведёт один процесс решения, а каналов больше двух"};
constexpr checker::Cp866 noChannel{"Не открывается канал "};

[[noreturn]] void channelFailure(const char* name) {
    checker::Text comment = checker::makeText(noChannel);
    checker::append(comment, platform::shownName(name));
    quit(checkerFailure, comment);
}

}  // namespace

void interact_cms::run(int argc, char** argv, checker::CheckerRoutine routine, cms::Options chosen) {
    platform::initialise(argc, argv);
    // The outcome and the texts are the checker's, the admins' line with them.
    cms::reportIn(chosen);
    // CMS passes a pair of FIFOs for each process of the solution.
    if (argc > 3 && (argc - 1) % 2 == 0) quit(checkerFailure, manyProcesses);
    if (argc != 3) quit(checkerFailure, managerUsage);
    using namespace checker;
    // The solution's sandbox opens its standard input, our `to_solution`, before its
    // standard output: opened the other way round, each side waits for the other.
    platform::File to{}, from{};
    if (!platform::openForWriting(to, argv[2])) channelFailure(argv[2]);
    openToSolution(toSolution, to);
    if (!platform::openForReading(from, argv[1])) channelFailure(argv[1]);
    openPipe(inputStream, platform::standardInputFile(), "input", input, false);
    openPipe(outputStream, from, argv[1], output, true);
    openEmpty(answerStream, "answer", answer);
    runInteraction(routine);
}

}  // namespace adapters
