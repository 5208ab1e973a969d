// The Windows side of process.h: runs a program through CreateProcessW with a command
// line quoted the way the C runtime divides it, standard output and standard error on
// pipes, as a judging system does.
#include "tests/support/process.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": error " + std::to_string(::GetLastError()));
}

std::wstring wide(const std::string& utf8) {
    // The conversion call treats a length of zero as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    // The first call only measures, and rejects malformed UTF-8; the second fills a string of
    // exactly that size.
    int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (size == 0) fail("MultiByteToWideChar");
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
    return out;
}

// One argument as the C runtime reads it back: quoted when it holds a blank or a quote
// or is empty, each quote escaped, and backslashes doubled where they precede a quote.
void appendQuoted(std::wstring& line, const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean. In `a\"b` the
        // one backslash becomes 2 * 1 + 1 = 3 before the quote, which reads back as a backslash
        // and a literal quote; in `a\b c` it stays single.
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    // Trailing backslashes stand before the closing quote, so they double as well: `a b\` becomes
    // `"a b\\"`. Left single, the last one would escape that quote.
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

// `ReadFile` fails once the pipe is empty and its last write handle is closed, which ends the
// loop. The caller must therefore have closed its own write handle first.
std::string readToEnd(HANDLE pipe) {
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    return bytes;
}

// Wine reports a crash on standard error (and its debugger's dump on standard output)
// and then exits with 5, which a checker failure also gives.
bool crashed(const ProcessRun& run) {
    for (const std::string* text : {&run.standardError, &run.standardOutput})
        if (text->find("Unhandled exception") != std::string::npos || text->find("wine: Unhandled") != std::string::npos)
            return true;
    return false;
}

std::wstring commandLineOf(const std::string& program, const std::vector<std::string>& arguments,
                           const char* argument0) {
    std::wstring line;
    // Argument 0 is read up to the next blank, or between quotes, with no escapes.
    std::wstring first = wide(argument0 ? argument0 : program);
    if (first.empty() || first.find_first_of(L" \t") != std::wstring::npos)
        line += L'"' + first + L'"';
    else
        line += first;
    for (const std::string& a : arguments) {
        line += L' ';
        appendQuoted(line, wide(a));
    }
    return line;
}

// Starts `program` with inheritable standard handles; standard input is NUL.
PROCESS_INFORMATION start(const std::string& program, const std::wstring& commandLine, HANDLE output, HANDLE error) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nul = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0,
                               nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION child{};
    std::wstring application = wide(program);
    // Wine now and then loses a new process in its own start-up, before any of the
    // program runs ("failed to map the shared user data", ERROR_INTERNAL_ERROR): that
    // start is tried again, a few times, so that the tests judge only our programs.
    BOOL started = FALSE;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        std::wstring mutableLine = commandLine;
        started = ::CreateProcessW(application.c_str(), mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   nullptr, &startup, &child);
        if (!started && ::GetLastError() != ERROR_INTERNAL_ERROR) break;
    }
    ::CloseHandle(nul);
    if (!started) fail("CreateProcessW " + program);
    return child;
}

// Closes both handles in `child`, so it can be called only once for each started process.
DWORD waitForExit(PROCESS_INFORMATION& child) {
    ::WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(child.hProcess, &code);
    ::CloseHandle(child.hProcess);
    ::CloseHandle(child.hThread);
    return code;
}

}  // namespace

ProcessRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProcessOptions& options) {
    if (options.onTerminal) throw std::runtime_error("no pseudo-terminal on Windows");
    return runCommandLine(program, commandLineOf(program, arguments, options.argument0));
}

ProcessRun runCommandLine(const std::string& program, const std::wstring& commandLine) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    // Both ends start out inheritable, and the read ends then lose that, so the child receives
    // only the ends it writes to.
    if (!::CreatePipe(&outRead, &outWrite, &inherited, 0) || !::CreatePipe(&errRead, &errWrite, &inherited, 0))
        fail("CreatePipe");
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    PROCESS_INFORMATION child = start(program, commandLine, outWrite, errWrite);
    ::CloseHandle(outWrite);
    ::CloseHandle(errWrite);

    ProcessRun run{};
    // Reads on these pipes block, so each stream needs its own thread: reading one to its end
    // first could leave the child stuck on the other, full one. The threads fill different members
    // of `run`, and the join comes before either is examined.
    std::thread outReader([&] { run.standardOutput = readToEnd(outRead); });
    run.standardError = readToEnd(errRead);
    outReader.join();
    ::CloseHandle(outRead);
    ::CloseHandle(errRead);
    DWORD code = waitForExit(child);
    // Only the low 8 bits are kept, as on POSIX: a program that exits with -1 gives 255, which
    // leaves -1 free to mean a crash.
    run.exitCode = crashed(run) ? -1 : static_cast<int>(code & 0xFF);
    return run;
}

int runWithStandardError(const std::string& program, const std::vector<std::string>& arguments, void* handle) {
    // The handle stays the caller's to close. Nothing is read from it here, so a pipe must have
    // room for all the output or be read by another thread, or the wait would not end.
    PROCESS_INFORMATION child = start(program, commandLineOf(program, arguments, nullptr), handle, handle);
    return static_cast<int>(waitForExit(child) & 0xFF);
}

TempDir::TempDir() {
    // The process ID separates test processes running at once, and the atomic counter separates
    // directories within one process, even when threads make them.
    static std::atomic<unsigned> made{0};
    fs::path base = fs::temp_directory_path();
    for (;;) {
        fs::path candidate = base / ("checker-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                     std::to_string(made++));
        // `create_directory` returns false when the directory already exists, perhaps left by an
        // earlier process with the same ID, and the loop moves on to the next number. Other errors
        // throw, so they cannot make it spin.
        if (fs::create_directory(candidate)) {
            path_ = candidate.string();
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A read-only file cannot be deleted until it may be written again.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    std::string file = path(name);
    // The wide form keeps the name from being read in the active code page.
    std::ofstream(fs::path(wide(file)), std::ios::binary) << bytes;
    return file;
}

std::string TempDir::read(const std::string& name, bool* exists) const {
    std::ifstream in(fs::path(wide(path(name))), std::ios::binary);
    // Records whether the file opened, before reading can change the stream's state.
    if (exists) *exists = static_cast<bool>(in);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string cp866(const std::string& utf8) {
    std::wstring text = wide(utf8);
    if (text.empty()) return {};
    BOOL lossy = FALSE;
    // Best-fit mapping is off, so a character without an exact form sets `lossy` instead of
    // turning into a similar one.
    int size = ::WideCharToMultiByte(866, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr,
                                     0, nullptr, &lossy);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(866, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), out.data(), size,
                          nullptr, &lossy);
    // The text is not empty here, so a size of 0 can only mean that the conversion failed.
    if (size == 0 || lossy) fail("no code page 866 form of " + utf8);
    return out;
}

}  // namespace testing_support
