/* The exchange benchmark's interactor in plain C: stdio, and a flush after each reply.
   Usage as the library's own protocol: exchange_plain input answer. */
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc < 2) return 5;
    FILE* input = fopen(argv[1], "r");
    long count, query;
    if (!input || fscanf(input, "%ld", &count) != 1) return 5;
    for (long i = 0; i < count; ++i) {
        if (scanf("%ld", &query) != 1) return 2;
        printf("%ld\n", query + 1);
        fflush(stdout);
    }
    return 0;
}
