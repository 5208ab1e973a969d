/* The floor that the checker is measured against: opens each named file in turn, reads
   it to its end with read(2) into a 1 MiB buffer, looks at no byte and exits 0. Built
   static, so that its start-up is the least a program can have. */
#include <fcntl.h>
#include <unistd.h>

static char buffer[1 << 20];

int main(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        int fd = open(argv[k], O_RDONLY);
        if (fd < 0) return 1;
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
        close(fd);
    }
    return 0;
}
