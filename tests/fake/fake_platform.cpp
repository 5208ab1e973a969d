/*
 * Stands in for the operating system with global state in memory, so that a test can script a run
 * and inspect it afterwards. A test calls reset first, then adds files, faults and read sizes,
 * since reset discards them. Opening a file adds an entry to openFiles, and its index there is the
 * handle by which later reads find their position. Output and results gather in current, which
 * record() hands back.
 */
#include "tests/fake/fake_platform.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/platform.h"
#include "platform/terminal.h"

namespace fake {
namespace {

// The pointer leads into the files map, whose nodes stay put when other names are added; only
// reset removes them, together with the open entries.
struct OpenFile {
    const FakeFile* file;
    std::size_t position;
    std::size_t turn;  // the next read's place in the read sizes
};

std::vector<std::string> arguments;
// These point into the strings of arguments, so they are rebuilt whenever that vector is replaced,
// with a null at the end as in argv.
std::vector<char*> argumentPointers;
std::map<std::string, FakeFile> files;
std::map<std::string, WriteFault> failingWrites;
std::vector<OpenFile> openFiles;
// Must not be empty while files are read, because readFile takes the turn modulo its size; reset
// gives it its first entry.
std::vector<std::size_t> readSizes;
Record current;

}  // namespace

void reset(std::vector<std::string> args) {
    arguments = std::move(args);
    argumentPointers.clear();
    for (std::string& a : arguments) argumentPointers.push_back(a.data());
    argumentPointers.push_back(nullptr);
    files.clear();
    failingWrites.clear();
    openFiles.clear();
    readSizes = {Whole};
    current = Record{};
}

void addFile(const std::string& name, FakeFile file) { files[name] = std::move(file); }
void failWritesTo(const std::string& name, WriteFault fault) { failingWrites[name] = fault; }
// Shares the map with the run's own results, so a file the run leaves alone still shows up in the
// record.
void leaveOnDisk(const std::string& name, const std::string& bytes) { current.written[name] = bytes; }
std::size_t delivered(const platform::File& file) { return openFiles[static_cast<std::size_t>(file.handle)].position; }
void setReadChunk(std::size_t bytes) { readSizes = {bytes}; }
void setReadSizes(std::vector<std::size_t> sizes) { readSizes = sizes.empty() ? std::vector<std::size_t>{Whole} : std::move(sizes); }

const std::vector<ReadSizes>& readSchedules() {
    // The fuzz harnesses pick one by a byte of their input, modulo 8: the whole read stays
    // at 6, where their seeds look for it.
    static const std::vector<ReadSizes> schedules = {
        {"byte by byte", {1}},
        {"one byte into each token", {IntoToken}},
        {"a few bytes at a time", {2, 3, 2, 5, 7}},
        {"the steps' widths and one past", {16, 17, 32, 33, 64, 65, 15, 31, 63}},
        {"a step's width after a long read", {64, 32, 2, 100, 16, 7}},
        {"long then short", {4096, 9, 1000, 1, 64, 30}},
        {"whole", {Whole}},
        {"a pipe's", {Whole, 31, 4093, 1, 65536, 5}},
    };
    return schedules;
}

namespace {

bool whitespace(char b) { return (b >= 9 && b <= 13) || b == 32; }

// How many bytes from `at` a read of `size` delivers of `bytes`, before `stop`.
std::size_t readLength(std::string_view bytes, std::size_t at, std::size_t stop, std::size_t size) {
    // IntoToken is itself a huge number, so it has to be told apart before min would treat it as a
    // whole read.
    if (size != IntoToken) return std::min(size, stop - at);
    // With "12 34" the reads deliver "1", then "2 3", then "4": the search starts at the current
    // byte and stops on the next token's first.
    std::size_t k = at;
    while (k < stop && !(!whitespace(bytes[k]) && (k == 0 || whitespace(bytes[k - 1])))) ++k;
    return std::min(k + 1, stop) - at;
}

}  // namespace
const Record& record() { return current; }

}  // namespace fake

namespace platform {

void initialise(int, char**) {}

int argumentCount() { return static_cast<int>(fake::arguments.size()) - 1; }

const char* argument(int k) { return fake::argumentPointers[static_cast<std::size_t>(k)]; }

std::string_view shownName(std::string_view name) { return name; }

void setConsoleColour(int palette) {
    fake::current.console.append("{").append(std::to_string(palette)).append("}");
    fake::current.terminal.append("\x1b[").append(std::to_string(ansiForeground(palette))).append("m");
}

// The terminal gets what the POSIX console writes there, through the same rendering.
void writeConsole(std::string_view bytes) {
    fake::current.console += bytes;
    char shown[96];
    while (!bytes.empty()) fake::current.terminal.append(shown, renderUtf8(bytes, shown, sizeof shown));
}

bool writeStandard(StandardStream stream, std::string_view bytes) {
    (stream == StandardStream::output ? fake::current.standardOutput : fake::current.standardError) += bytes;
    return true;
}

void soundTone(int, int) { fake::current.console += "{tone}"; }

// Opening one name twice gives two handles with separate positions and turns over the same bytes.
bool openForReading(File& file, const char* name) {
    auto found = fake::files.find(name);
    if (found == fake::files.end()) return false;
    fake::openFiles.push_back({&found->second, 0, 0});
    file.handle = static_cast<std::intptr_t>(fake::openFiles.size() - 1);
    ++fake::current.opens;
    return true;
}

bool fileSize(const File& file, std::int64_t& size) {
    const fake::OpenFile& open = fake::openFiles[static_cast<std::size_t>(file.handle)];
    // The caller's size stays untouched on this failure.
    if (open.file->sizeFault) return false;
    size = static_cast<std::int64_t>(open.file->bytes.size());
    return true;
}

std::ptrdiff_t readFile(File& file, unsigned char* buffer, std::size_t capacity) {
    fake::OpenFile& open = fake::openFiles[static_cast<std::size_t>(file.handle)];
    const fake::FakeFile& f = *open.file;
    // NoFault is the largest size, so without a fault stop is the length. With 10 bytes, faultAt 4
    // delivers four and then fails, 10 fails in place of the end, and 20 has no effect.
    std::size_t stop = std::min(f.bytes.size(), f.faultAt);
    bool faults = f.readFault || f.faultAt <= f.bytes.size();
    if (faults && open.position == stop) return -1;
    const std::vector<std::size_t>& sizes = f.readSizes.empty() ? fake::readSizes : f.readSizes;
    // The turn advances even when capacity cuts the read short; the remainder of that size is not
    // carried over to the next read.
    std::size_t size = sizes[open.turn++ % sizes.size()];
    std::size_t n = std::min(capacity, fake::readLength(f.bytes, open.position, stop, size));
    // At the end n is 0, and that 0 is what tells the caller the file is over.
    std::memcpy(buffer, open.file->bytes.data() + open.position, n);
    open.position += n;
    return static_cast<std::ptrdiff_t>(n);
}

// The entry stays in openFiles, so later handles keep their indexes and delivered still answers
// after the close.
void closeFile(File&) {}

bool writeNewFile(const char* name, std::string_view bytes) {
    auto fault = fake::failingWrites.find(name);
    if (fault == fake::failingWrites.end()) {
        fake::current.written[name] = std::string(bytes);
        return true;
    }
    switch (fault->second) {
    case fake::WriteFault::create: break;
    // Half is rounded down: 5 bytes leave 2.
    case fake::WriteFault::write: fake::current.written[name] = std::string(bytes.substr(0, bytes.size() / 2)); break;
    case fake::WriteFault::close: fake::current.written[name] = std::string(bytes); break;
    }
    return false;
}

// The pipes of an interactive run: what is written is recorded, each call counted.
File standardInputFile() { return {-1}; }
// Negative handles are no indexes into openFiles, so they must not reach readFile, fileSize or
// delivered.
File standardOutputFile() { return {-2}; }
bool openForWriting(File& file, const char*) {
    file.handle = -2;
    return true;
}
// The handle is ignored: bytes for every file written this way join in one string, in call order.
bool writeFile(File&, const unsigned char* bytes, std::size_t count) {
    fake::current.sent.append(reinterpret_cast<const char*>(bytes), count);
    ++fake::current.writes;
    return true;
}
bool writeFileNow(File& file, const unsigned char* bytes, std::size_t count) { return writeFile(file, bytes, count); }
// Creates the entry when the name is new, and does not consult failingWrites.
bool appendToFile(const char* name, std::string_view bytes) {
    fake::current.written[name] += std::string(bytes);
    return true;
}
bool removeFile(const char* name) { return fake::current.written.erase(name) > 0; }

// The mask turns -1 into 255 and 256 into 0. The throw unwinds the caller's frames, so it must not
// have to cross a noexcept function.
void exitProcess(int code) { throw fake::Exit{code & 0xFF}; }

}  // namespace platform
