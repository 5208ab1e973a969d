// Writes one workload file of the benchmark, in blocks of 1 MiB; the same bytes on every run.
//   make_workload blanks  FILE MIB    "YES\n5\n", then MIB MiB of blanks, tabs, CRs and LFs
//   make_workload numbers FILE COUNT  COUNT integers from -10^9 to 10^9, ten to a line
//   make_workload lines   FILE COUNT  COUNT lines of 1 to 30 letters, each ended by LF
//   make_workload floats  FILE COUNT  COUNT reals from -10^6 to 10^6 with 9 decimals, ten to a line
//   make_workload near    FILE COUNT  the same reals with 7 decimals: within 10^-6 of them
//   make_workload token   FILE BYTES  one token of BYTES letters, then LF
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char block[1 << 20];
std::size_t used;
std::FILE* out;

void flush() {
    if (std::fwrite(block, 1, used, out) != used) {
        std::perror("make_workload");
        std::exit(1);
    }
    used = 0;
}

void put(const char* bytes, std::size_t n) {
    if (used + n > sizeof block) flush();
    std::memcpy(block + used, bytes, n);
    used += n;
}

std::uint64_t state = 0x9E3779B97F4A7C15u;
std::uint32_t random32() {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state >> 32);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_workload blanks|numbers|lines|floats|near|token FILE SIZE\n");
        return 2;
    }
    out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    unsigned long long size = std::strtoull(argv[3], nullptr, 10);
    if (std::strcmp(argv[1], "blanks") == 0) {
        put("YES\n5\n", 6);
        flush();
        static const char blanks[] = {' ', '\t', '\r', '\n'};
        for (std::size_t k = 0; k < sizeof block; ++k) block[k] = blanks[random32() % 4];
        for (unsigned long long m = 0; m < size; ++m) {
            used = sizeof block;
            flush();
        }
    } else if (std::strcmp(argv[1], "numbers") == 0) {
        for (unsigned long long k = 0; k < size; ++k) {
            char text[16];
            long long value = static_cast<long long>(random32() % 2000000001u) - 1000000000;
            int n = std::snprintf(text, sizeof text, "%lld%c", value, k % 10 == 9 ? '\n' : ' ');
            put(text, static_cast<std::size_t>(n));
        }
    } else if (std::strcmp(argv[1], "lines") == 0) {
        for (unsigned long long k = 0; k < size; ++k) {
            char text[32];
            std::size_t n = 1 + random32() % 30;
            for (std::size_t j = 0; j < n; ++j) text[j] = static_cast<char>('a' + random32() % 26);
            text[n] = '\n';
            put(text, n + 1);
        }
    } else if (std::strcmp(argv[1], "floats") == 0 || std::strcmp(argv[1], "near") == 0) {
        int decimals = argv[1][0] == 'f' ? 9 : 7;
        for (unsigned long long k = 0; k < size; ++k) {
            char text[40];
            double value = (static_cast<double>(random32()) * 4294967296.0 + random32()) / 9223372036854775808.0 - 1.0;
            int n = std::snprintf(text, sizeof text, "%.*f%c", decimals, value * 1e6, k % 10 == 9 ? '\n' : ' ');
            put(text, static_cast<std::size_t>(n));
        }
    } else if (std::strcmp(argv[1], "token") == 0) {
        for (unsigned long long k = 0; k < size; ++k) {
            char letter = static_cast<char>('a' + random32() % 26);
            put(&letter, 1);
        }
        put("\n", 1);
    } else {
        std::fprintf(stderr, "make_workload: unknown workload %s\n", argv[1]);
        return 2;
    }
    flush();
    if (std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
