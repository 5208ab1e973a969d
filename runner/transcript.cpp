/*
 * Merges two byte streams into one marked text file, line by line. Bytes gather in a hold per side
 * until a line end, a full hold or the side's end passes them to endLine, so chunks of both sides
 * may alternate mid-line without mixing. While the file pointer is null, recording does nothing
 * and closing succeeds.
 */
#include "runner/transcript.h"

#include <cstdio>

#include "platform/platform.h"

namespace runner {
namespace {

struct Held {
    char bytes[4096];
    std::size_t length;
};

std::FILE* transcript;
Held held[2];
// Indexed by Side's value, so the order must match the enum.
const char marks[2] = {'<', '>'};

void endLine(int side) {
    std::fputc(marks[side], transcript);
    std::fwrite(held[side].bytes, 1, held[side].length, transcript);
    std::fputc('\n', transcript);
    held[side].length = 0;
}

}  // namespace

bool openTranscript(const char* name) {
    // Not inherited by the programs: a solution must not write into what the jury reads.
#ifdef _WIN32
    transcript = std::fopen(name, "wbN");
#else
    transcript = std::fopen(name, "wbe");
#endif
    return transcript != nullptr;
}

bool transcribing() { return transcript != nullptr; }

void record(Side side, const unsigned char* bytes, std::size_t count) {
    if (!transcript) return;
    int s = static_cast<int>(side);
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n') {
            endLine(s);
            continue;
        }
        // Checked before storing: 4096 bytes and a line end give one line, while a 4097th byte
        // starts a second with the same mark.
        if (held[s].length == sizeof held[s].bytes) endLine(s);
        held[s].bytes[held[s].length++] = static_cast<char>(bytes[i]);
    }
}

void endSide(Side side) {
    int s = static_cast<int>(side);
    // An empty hold writes nothing, so ending a side twice adds no blank line.
    if (transcript && held[s].length > 0) endLine(s);
}

void recordFile(const char* name) {
    if (!transcript) return;
    platform::File f{};
    if (!platform::openForReading(f, name)) return;
    static unsigned char bytes[65536];
    for (std::ptrdiff_t got; (got = platform::readFile(f, bytes, sizeof bytes)) > 0;)
        record(Side::interactor, bytes, static_cast<std::size_t>(got));
    platform::closeFile(f);
    endSide(Side::interactor);
}

void endPass() {
    if (!transcript) return;
    endSide(Side::interactor);
    endSide(Side::solution);
    std::fputs("---\n", transcript);
}

bool closeTranscript() {
    if (!transcript) return true;
    // Must precede fclose, as endLine still writes to the file.
    endSide(Side::interactor);
    endSide(Side::solution);
    bool ok = std::fclose(transcript) == 0;
    transcript = nullptr;
    return ok;
}

}  // namespace runner
