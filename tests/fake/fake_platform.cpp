#include "tests/fake/fake_platform.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/platform.h"

namespace fake {
namespace {

struct OpenFile {
    const FakeFile* file;
    std::size_t position;
};

std::vector<std::string> arguments;
std::vector<char*> argumentPointers;
std::map<std::string, FakeFile> files;
std::set<std::string> failingWrites;
std::vector<OpenFile> openFiles;
std::size_t readChunk;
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
    readChunk = static_cast<std::size_t>(-1);
    current = Record{};
}

void addFile(const std::string& name, FakeFile file) { files[name] = std::move(file); }
void failWritesTo(const std::string& name) { failingWrites.insert(name); }
void setReadChunk(std::size_t bytes) { readChunk = bytes; }
const Record& record() { return current; }

}  // namespace fake

namespace platform {

void initialise(int, char**) {}

int argumentCount() { return static_cast<int>(fake::arguments.size()) - 1; }

const char* argument(int k) { return fake::argumentPointers[static_cast<std::size_t>(k)]; }

std::string_view shownName(std::string_view name) { return name; }

void setConsoleColour(int palette) {
    fake::current.console.append("{").append(std::to_string(palette)).append("}");
}

void writeConsole(std::string_view bytes) { fake::current.console += bytes; }

void soundTone(int, int) { fake::current.console += "{tone}"; }

bool openForReading(File& file, const char* name) {
    auto found = fake::files.find(name);
    if (found == fake::files.end()) return false;
    fake::openFiles.push_back({&found->second, 0});
    file.handle = static_cast<std::intptr_t>(fake::openFiles.size() - 1);
    ++fake::current.opens;
    return true;
}

bool fileSize(const File& file, std::int64_t& size) {
    const fake::OpenFile& open = fake::openFiles[static_cast<std::size_t>(file.handle)];
    if (open.file->sizeFault) return false;
    size = static_cast<std::int64_t>(open.file->bytes.size());
    return true;
}

std::ptrdiff_t readFile(File& file, unsigned char* buffer, std::size_t capacity) {
    fake::OpenFile& open = fake::openFiles[static_cast<std::size_t>(file.handle)];
    if (open.file->readFault && open.position == open.file->bytes.size()) return -1;
    std::size_t n = std::min({capacity, fake::readChunk, open.file->bytes.size() - open.position});
    std::memcpy(buffer, open.file->bytes.data() + open.position, n);
    open.position += n;
    return static_cast<std::ptrdiff_t>(n);
}

void closeFile(File&) {}

bool writeNewFile(const char* name, std::string_view bytes) {
    fake::current.written[name] = std::string(bytes);
    return fake::failingWrites.count(name) == 0;
}

void exitProcess(int code) { throw fake::Exit{code & 0xFF}; }

}  // namespace platform
