// Runs a real program as a judging system does, and collects what it sees: the exit
// code and the exact bytes of standard output and standard error.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProcessRun {
    int exitCode;                // the low 8 bits, or -1 when killed by a signal
    std::string standardOutput;  // every byte written to file descriptor 1
    std::string standardError;   // every byte written to file descriptor 2
};

struct ProcessOptions {
    const char* argument0 = nullptr;  // argv[0] instead of the program's path
    bool asNobody = false;            // drop root to the unprivileged user nobody first (POSIX)
    bool onTerminal = false;          // standard error is a raw pseudo-terminal (POSIX)
    // The rest only on POSIX, for programs that judging systems run in sandboxes.
    const char* standardInput = nullptr;     // a file to read instead of /dev/null
    bool closedStandardInput = false;        // no standard input at all
    bool closedStandardOutput = false;       // no standard output at all
    const char* workingDirectory = nullptr;  // the folder to run in, instead of the test's
    bool emptyEnvironment = false;           // no variable at all, so no PATH
    const char* rootDirectory = nullptr;     // chroot(2) first, as root only; `program` is inside it
};

// Runs `program` with `arguments` (after argv[0]), standard input from /dev/null unless
// the options say otherwise.
ProcessRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProcessOptions& options = {});

// A fresh directory under the system's temporary folder, removed with its files at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string path(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // The file's bytes; `exists` false when it is missing.
    std::string read(const std::string& name, bool* exists = nullptr) const;

private:
    std::string path_;
};

// The bytes of a text written in UTF-8, as code page 866, for expected console output.
std::string cp866(const std::string& utf8);

// The three lines of a result file, each ended by CR LF.
inline std::string resultLines(const std::string& number, const std::string& description, const std::string& comment) {
    return ".Result Number = " + number + "\r\n.Result Description = " + description + "\r\n.Check Comments = " +
           comment + "\r\n";
}

#ifndef _WIN32
// An argument vector for exec: `argument0`, then `arguments`, then the null that ends it.
// Its pointers stay valid while it lives.
class ArgumentVector {
public:
    ArgumentVector(const std::string& argument0, const std::vector<std::string>& arguments);
    char** data() { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};
#endif

#ifdef _WIN32
// Runs `program` with a command line written out whole, argument 0 included, to see how
// the program divides it.
ProcessRun runCommandLine(const std::string& program, const std::wstring& commandLine);

// Runs `program` with `arguments`, its standard output and standard error on `handle`,
// an inheritable handle (a console screen buffer, a pipe); returns the exit code's low 8 bits.
int runWithStandardError(const std::string& program, const std::vector<std::string>& arguments, void* handle);
#endif

}  // namespace testing_support
