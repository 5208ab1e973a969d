// The ready checkers in one program linked against the shared C library, where valgrind
// can watch the allocator: check-tokens with a tolerance of 10^-6, or check-lines when the
// first argument is "lines".
#include <string_view>

#include "checker/startup.h"
#include "ready/ready.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "lines") checker::runChecker(argc - 1, argv + 1, ready::compareLines);
    ready::options = checker::TokenOptions{false, false, 1e-6, 1e-6};
    checker::runChecker(argc, argv, ready::compareTokens);
}
