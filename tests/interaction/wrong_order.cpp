// A CMS manager that opens its FIFOs the other way round from the sandbox: from_solution
// first. The sandbox opens the solution's standard input, to_solution, first, so each
// side waits for the other.
//     wrong_order from_solution to_solution
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    int from = ::open(argv[1], O_RDONLY);
    int to = ::open(argv[2], O_WRONLY);
    if (from < 0 || to < 0) return 1;
    return ::write(STDOUT_FILENO, "1.0\n", 4) == 4 ? 0 : 1;
}
