/* The exchange benchmark's solution: n queries, each a line, each reply read before the
   next query. Usage: exchange_solution n. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    long count = argc > 1 ? atol(argv[1]) : 0;
    char line[32];
    for (long i = 0; i < count; ++i) {
        printf("%ld\n", i);
        fflush(stdout);
        if (!fgets(line, sizeof line, stdin) || atol(line) != i + 1) return 1;
    }
    return 0;
}
