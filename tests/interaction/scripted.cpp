// A scripted solution: writes the bytes of a file, never reading what it is sent, split
// into writes by a seed, with short pauses between them. Seed 0 writes them at once.
//     scripted SCRIPT SEED [close-input | hold]
// With close-input it closes its standard input first, as a solution that stops reading;
// with hold it keeps its input open, unread, for 5 seconds after its last byte.
// A write that finds the interactor gone ends it with exit code 0, never by a signal: the
// interactor's verdict alone is what the tests compare, whichever program ends first.
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
    if (argc < 3) return 2;
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef _WIN32
    _setmode(1, _O_BINARY);
#endif
    static char bytes[1 << 16];
    std::FILE* script = std::fopen(argv[1], "rb");
    if (!script) return 2;
    std::size_t count = std::fread(bytes, 1, sizeof bytes, script);
    std::fclose(script);
    unsigned seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    if (argc > 3 && std::strcmp(argv[3], "close-input") == 0) ::close(STDIN_FILENO);
    std::size_t at = 0;
    while (at < count) {
        // A small linear congruential step: the same seed, the same chunks.
        seed = seed * 1103515245u + 12345u;
        std::size_t chunk = seed == 0 ? count : 1 + (seed >> 16) % 7;
        if (argv[2][0] == '0' && argv[2][1] == '\0') chunk = count;
        if (chunk > count - at) chunk = count - at;
        if (::write(STDOUT_FILENO, bytes + at, chunk) != static_cast<ssize_t>(chunk)) return 0;
        at += chunk;
        if ((seed >> 8) % 3 == 0) ::usleep((seed >> 4) % 2000);
    }
    if (argc > 3 && std::strcmp(argv[3], "hold") == 0) ::usleep(5000000);
    return 0;
}
