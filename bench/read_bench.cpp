// Measures how fast the checked stream reads a large file of integers, side by side with
// the limit, a bare read(2) loop over the same file in blocks of the stream's buffer size:
//   read()        the bare loop;
//   token         skipChars(Blanks) and readToken up to a blank, over the whole file;
//   readLongInt   every integer of the file;
//   readLine      every line of the file.
// Each is run several times in turn and its best time is kept; the figures are MB/s
// (10^6 bytes per second) and each reader's ratio to read().
//
// Usage: read_bench [MiB [folder]]   (default: 128 MiB in $TMPDIR or /tmp)
// The file is generated in a fresh folder there and removed at the end. readLongInt and
// readLine stop by count, skipChars and readToken at the end, where neither fails, so no
// measurement ends through quit.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "checker/readers.h"
#include "checker/stream.h"
#include "platform/platform.h"

namespace {

using checker::CheckedStream;

struct Generated {
    std::uint64_t bytes;       // the file's length
    std::uint64_t numbers;     // integers in it
    std::uint64_t lines;       // lines, each ended by a line end
    std::uint64_t tokenBytes;  // bytes of the integers alone
    std::uint64_t lineBytes;   // bytes of the lines without their line ends
    std::int64_t sum;          // of all the integers
};

// A file of signed integers of 1 to 10 digits, between one and three blanks apart,
// eight to twenty to a line, with LF and CR LF line ends; the same bytes on every run.
Generated generate(const std::string& path, std::uint64_t wanted) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        std::exit(1);
    }
    Generated g{};
    std::uint64_t state = 12345;
    auto random = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::uint32_t>(state >> 33);
    };
    char line[512];
    while (g.bytes < wanted) {
        std::size_t used = 0;
        std::uint32_t count = 8 + random() % 13;
        for (std::uint32_t k = 0; k < count; ++k) {
            if (k > 0)
                for (std::uint32_t blanks = 1 + random() % 3; blanks > 0; --blanks) line[used++] = ' ';
            std::uint32_t digits = 1 + random() % 10;
            std::int64_t value = random() % 10;
            for (std::uint32_t d = 1; d < digits; ++d) value = value * 10 + random() % 10;
            value %= 2147483648;
            if (random() % 4 == 0) value = -value;
            int written = std::snprintf(line + used, 16, "%lld", static_cast<long long>(value));
            used += static_cast<std::size_t>(written);
            g.tokenBytes += static_cast<std::uint64_t>(written);
            g.sum += value;
            ++g.numbers;
        }
        g.lineBytes += used;
        if (random() % 2) line[used++] = '\r';
        line[used++] = '\n';
        std::fwrite(line, 1, used, out);
        g.bytes += used;
        ++g.lines;
    }
    if (std::fclose(out) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    return g;
}

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Opens the output stream afresh over the file: `open` expects a cleared record.
CheckedStream& openFresh(const std::string& path) {
    checker::outputStream = {};
    checker::open(checker::outputStream, path.c_str(), checker::output);
    return checker::outputStream;
}

// Each measure returns a check value, so that no work can be left out.
std::uint64_t bareRead(const std::string& path, const Generated&) {
    static unsigned char buffer[checker::StreamBufferSize];
    int fd = ::open(path.c_str(), O_RDONLY);
    std::uint64_t total = 0;
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) total += static_cast<std::uint64_t>(got);
    ::close(fd);
    return total;
}

std::uint64_t tokens(const std::string& path, const Generated&) {
    static constexpr checker::CharSet nothing{};
    CheckedStream& s = openFresh(path);
    std::uint64_t total = 0;
    for (;;) {
        checker::skipChars(s, checker::Blanks);
        if (checker::isAtEnd(s)) break;
        total += checker::readToken(s, nothing, checker::Blanks).length;
    }
    checker::close(s);
    return total;
}

std::uint64_t longInts(const std::string& path, const Generated& g) {
    CheckedStream& s = openFresh(path);
    std::int64_t sum = 0;
    for (std::uint64_t k = 0; k < g.numbers; ++k) sum += checker::readLongInt(s);
    checker::close(s);
    return static_cast<std::uint64_t>(sum);
}

std::uint64_t lines(const std::string& path, const Generated& g) {
    CheckedStream& s = openFresh(path);
    std::uint64_t total = 0;
    for (std::uint64_t k = 0; k < g.lines; ++k) total += checker::readLine(s).length;
    checker::close(s);
    return total;
}

struct Measure {
    const char* name;
    std::uint64_t (*run)(const std::string&, const Generated&);
    double best;            // seconds
    std::uint64_t check;    // of the last run
};

}  // namespace

int main(int argc, char** argv) {
    platform::initialise(argc, argv);
    std::uint64_t mebibytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 128;
    const char* base = argc > 2 ? argv[2] : std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/read_bench.XXXXXX";
    if (!::mkdtemp(folder.data())) {
        std::perror(folder.c_str());
        return 1;
    }
    std::string path = folder + "/numbers.txt";
    Generated g = generate(path, mebibytes << 20);
    std::printf("%llu bytes, %llu integers, %llu lines\n", static_cast<unsigned long long>(g.bytes),
                static_cast<unsigned long long>(g.numbers), static_cast<unsigned long long>(g.lines));

    Measure measures[] = {
        {"read()", bareRead, 1e30, 0},
        {"token", tokens, 1e30, 0},
        {"readLongInt", longInts, 1e30, 0},
        {"readLine", lines, 1e30, 0},
    };
    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        for (Measure& m : measures) {
            double start = now();
            m.check = m.run(path, g);
            double elapsed = now() - start;
            if (elapsed < m.best) m.best = elapsed;
        }
    }
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());

    bool right = measures[0].check == g.bytes && measures[1].check == g.tokenBytes &&
                 measures[2].check == static_cast<std::uint64_t>(g.sum) && measures[3].check == g.lineBytes;
    std::printf("%-12s %10s %8s   (best of %d)\n", "", "MB/s", "ratio", rounds);
    for (const Measure& m : measures)
        std::printf("%-12s %10.0f %8.3f\n", m.name, static_cast<double>(g.bytes) / 1e6 / m.best, measures[0].best / m.best);
    if (!right) {
        std::printf("the readers did not read what was written\n");
        return 1;
    }
    return 0;
}
