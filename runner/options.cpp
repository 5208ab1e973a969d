/*
 * Turns the argument vector into Settings in three steps: defaults, then options that overwrite
 * them, then the positional arguments. Checks that need both the protocol and the options wait
 * until everything is read, so options may come in any order. Every fault goes through usage,
 * which never returns, so a caller gets only complete settings. The strings are kept as pointers
 * into argv, which must outlive the result.
 */
#include "runner/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "runner/files.h"

namespace runner {
namespace {

[[noreturn]] void usage(const char* fault = nullptr) {
    if (fault) std::fprintf(stderr, "run-interactor: %s\n", fault);
    std::fputs("usage: run-interactor [--protocol own|kattis|cms] [--system problemtools|domjudge|cms]\n"
               "                      [--time-limit SECONDS] [--transcript FILE] [--feedback FOLDER]\n"
               "                      [--checker] [--passes N]\n"
               "                      INTERACTOR INPUT ANSWER -- SOLUTION [ARGUMENT...]\n",
               stderr);
    std::exit(2);
}

// Leaves `system` untouched when the name is unknown. A new System must join this list before the
// command line can name it.
bool systemNamed(std::string_view name, System& system) {
    for (System s : {System::problemtools, System::domjudge, System::cms})
        if (nameOf(s) == name) {
            system = s;
            return true;
        }
    return false;
}

}  // namespace

Settings readCommandLine(int argc, char** argv) {
    Settings settings{};
    settings.protocol = protocolNamed("own");
    settings.limit = 10'000'000;
    settings.passes = 10;
    bool systemGiven = false;
    int i = 1;
    // A bare `--` fails the third test and stops the loop, as does any argument that doesn't begin
    // with `--`.
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0'; ++i) {
        std::string_view option = argv[i];
        if (option == "--checker") {
            settings.checker = true;
            continue;
        }
        if (i + 1 >= argc) usage("an option without its value");
        const char* value = argv[++i];
        char* end = nullptr;
        if (option == "--protocol") {
            settings.protocol = protocolNamed(value);
            if (!settings.protocol) usage("no such protocol");
        } else if (option == "--system") {
            if (!systemNamed(value, settings.system)) usage("no such judging system");
            systemGiven = true;
        } else if (option == "--time-limit") {
            double seconds = std::strtod(value, &end);
            // The negated comparison also refuses NaN, and the upper bound refuses infinity and
            // keeps the conversion in range: 1.5 becomes 1500000.
            if (*end != '\0' || !(seconds > 0) || seconds > 86400) usage("a time limit that is no number of seconds");
            settings.limit = static_cast<std::int64_t>(seconds * 1e6);
        } else if (option == "--transcript") {
            settings.transcript = value;
        } else if (option == "--feedback") {
            settings.feedback = value;
        } else if (option == "--passes") {
            long passes = std::strtol(value, &end, 10);
            // An empty value parses as 0 and an overflowing one is clamped to the end of long's
            // range, so the bounds refuse both.
            if (*end != '\0' || passes < 1 || passes > 1000) usage("a number of passes that is not 1 to 1000");
            settings.passes = static_cast<int>(passes);
        } else {
            usage("no such option");
        }
    }
    // Five is the least: interactor, input, answer, `--` and the solution. The count comes first
    // so that argv[i + 3] exists.
    if (argc - i < 5 || std::strcmp(argv[i + 3], "--") != 0) usage();
    if (!systemGiven) settings.system = settings.protocol->system;
    settings.interactor = argv[i];
    settings.input = argv[i + 1];
    settings.answer = argv[i + 2];
    int s = 0;
    for (int k = i + 4; k < argc; ++k) {
        // The solution's own name counts towards the limit; the array's extra place is for the
        // closing null.
        if (s == mostArguments) usage("too many arguments for the solution");
        settings.solution[s++] = argv[k];
    }
    settings.solution[s] = nullptr;
    if (settings.checker && settings.protocol->arguments == Arguments::fifos)
        usage("CMS runs no checker that does not interact");
    if (settings.feedback && settings.protocol->arguments != Arguments::filesAndFeedback)
        usage("--feedback is for the kattis protocol");
    return settings;
}

}  // namespace runner
