// Programs run side by side, for the local runner of interactors: CreateProcessW with the
// pipes as standard handles, and one wait for whichever comes first of a program's end,
// bytes on a pipe and a deadline. An anonymous pipe cannot be waited on, so while pipes
// are watched the wait looks at them every millisecond. Process handles stay open to the
// runner's end, so that killProgram after a program's end never reaches another process.
#include "platform/platform.h"
#include "platform/windows/calls.h"

#include <cstring>

namespace platform {
namespace {

HANDLE pipeHandleOf(const File& file) { return reinterpret_cast<HANDLE>(file.handle); }

// The command line of `arguments`, quoted as the C runtime divides it again: a blank or a
// quote makes an argument quoted, backslashes before a quote are doubled.
bool commandLine(const char* const* arguments, wchar_t* line, std::size_t room) {
    static char joined[32768];
    std::size_t length = 0;
    auto put = [&](char c) {
        if (length + 1 < sizeof joined) joined[length++] = c;
    };
    for (int k = 0; arguments[k] != nullptr; ++k) {
        const char* a = arguments[k];
        if (k > 0) put(' ');
        bool quoted = *a == '\0' || std::strpbrk(a, " \t\"") != nullptr;
        if (quoted) put('"');
        std::size_t slashes = 0;
        for (; *a != '\0'; ++a) {
            if (*a == '\\') {
                ++slashes;
            } else {
                if (*a == '"')
                    for (std::size_t s = 0; s <= slashes; ++s) put('\\');
                slashes = 0;
            }
            put(*a);
        }
        // Backslashes before the closing quote are doubled, so that it stays a quote.
        if (quoted)
            for (std::size_t s = 0; s < slashes; ++s) put('\\');
        if (quoted) put('"');
    }
    joined[length] = '\0';
    return ::MultiByteToWideChar(CP_UTF8, 0, joined, -1, line, static_cast<int>(room)) > 0;
}

void inherit(HANDLE handle, bool on) { ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, on ? HANDLE_FLAG_INHERIT : 0); }

}  // namespace

bool makePipe(File& readEnd, File& writeEnd) {
    HANDLE r, w;
    if (!::CreatePipe(&r, &w, nullptr, 0)) return false;
    readEnd.handle = reinterpret_cast<std::intptr_t>(r);
    writeEnd.handle = reinterpret_cast<std::intptr_t>(w);
    return true;
}

// Windows has named pipes, which are not FIFOs of the file system: CMS, whose FIFOs these
// are, runs on Linux.
bool makeFifo(const char*) { return false; }

bool openFifo(File&, const char*, bool, std::int64_t, const Program&) { return false; }

bool sameFile(const char* one, const char* other) {
    BY_HANDLE_FILE_INFORMATION info[2];
    const char* names[2] = {one, other};
    for (int i = 0; i < 2; ++i) {
        const wchar_t* wide = windows::systemName(names[i]);
        if (wide == nullptr) return false;
        HANDLE h = ::CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        bool got = ::GetFileInformationByHandle(h, &info[i]) != 0;
        ::CloseHandle(h);
        if (!got) return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

bool makeTemporaryFolder(char* path, std::size_t room) {
    wchar_t base[MAX_PATH + 1];  // GetTempPathW reads TMP and TEMP
    DWORD length = ::GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH - 32) return false;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        wchar_t folder[MAX_PATH + 1];
        unsigned tag = ::GetCurrentProcessId() * 131u + ::GetTickCount() + attempt * 7919u;
        std::memcpy(folder, base, length * sizeof(wchar_t));
        std::size_t at = length;
        for (const wchar_t* p = L"interaction-"; *p; ++p) folder[at++] = *p;
        for (int digit = 0; digit < 8; ++digit, tag >>= 4) folder[at++] = L"0123456789abcdef"[tag & 15];
        folder[at] = L'\0';
        if (::CreateDirectoryW(folder, nullptr)) return windows::libraryName(folder, path, room) >= 0;
        if (::GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

void removeFolder(const char* name) {
    const wchar_t* wide = windows::systemName(name);
    if (wide != nullptr) ::RemoveDirectoryW(wide);
}

// Each program runs in a job object of its own, which ends with the runner's last handle
// to it (so nothing outlives the runner) and which killProgram ends whole. The program
// starts suspended until it is in its job, so that nothing it starts escapes. The name
// is looked for along PATH, as CreateProcessW does for a command line's first word.
bool startProgram(Program& program, const char* const* arguments, File input, File output) {
    static wchar_t line[32768];
    if (!commandLine(arguments, line, sizeof line / sizeof line[0])) return false;
    HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) return false;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    HANDLE handed[] = {pipeHandleOf(input), pipeHandleOf(output), error};
    for (HANDLE h : handed) inherit(h, true);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = pipeHandleOf(input);
    startup.hStdOutput = pipeHandleOf(output);
    startup.hStdError = error;
    PROCESS_INFORMATION started{};
    bool ok = ::CreateProcessW(nullptr, line, nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                               &started) != 0;
    for (HANDLE h : handed) inherit(h, false);
    if (!ok) {
        ::CloseHandle(job);
        return false;
    }
    // A system that refuses the job (a runner itself in a job that forbids it) still runs
    // the program; killProgram then ends the program alone.
    if (!::AssignProcessToJobObject(job, started.hProcess)) {
        ::CloseHandle(job);
        job = nullptr;
    }
    ::ResumeThread(started.hThread);
    ::CloseHandle(started.hThread);
    program.handle = reinterpret_cast<std::intptr_t>(started.hProcess);
    program.group = reinterpret_cast<std::intptr_t>(job);
    return true;
}

std::int64_t clockMicroseconds() {
    LARGE_INTEGER now, frequency;
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<std::int64_t>(now.QuadPart / frequency.QuadPart * 1000000 +
                                     now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart);
}

void waitForAny(Program* programs, bool* running, Ending* found, int count, Watched* files, int fileCount,
                std::int64_t deadline) {
    for (;;) {
        bool any = false;
        for (int j = 0; j < fileCount; ++j) {
            // A pipe cannot be written without waiting here: a write end is always ready.
            if (files[j].forWriting) {
                files[j].ready = true;
                any = true;
                continue;
            }
            DWORD available = 0;
            // A pipe with bytes, or whose writer has gone (its end), can be read at once.
            if (!::PeekNamedPipe(pipeHandleOf(files[j].file), nullptr, 0, nullptr, &available, nullptr) || available > 0) {
                files[j].ready = true;
                any = true;
            }
        }
        HANDLE waited[8];
        int index[8];
        int n = 0;
        for (int i = 0; i < count && n < 8; ++i)
            if (running[i]) {
                index[n] = i;
                waited[n++] = reinterpret_cast<HANDLE>(programs[i].handle);
            }
        std::int64_t left = deadline - clockMicroseconds();
        DWORD timeout = any || left <= 0 ? 0 : fileCount > 0 ? 1 : static_cast<DWORD>(left / 1000 + 1);
        DWORD woke = n > 0 ? ::WaitForMultipleObjects(static_cast<DWORD>(n), waited, FALSE, timeout) : WAIT_TIMEOUT;
        if (n == 0 && !any && timeout > 0) ::Sleep(timeout);
        if (woke < WAIT_OBJECT_0 + static_cast<DWORD>(n)) {
            int i = index[woke - WAIT_OBJECT_0];
            DWORD code = 0;
            ::GetExitCodeProcess(waited[woke - WAIT_OBJECT_0], &code);
            running[i] = false;
            // An exception's code (0xC0000005 and the like) stands for a signal.
            found[i] = code >= 0xC0000000u ? Ending{true, static_cast<int>(code & 0xFFFF)} : Ending{false, static_cast<int>(code & 0xFF)};
            any = true;
        }
        if (any || clockMicroseconds() >= deadline) return;
    }
}

// An anonymous pipe is a named pipe underneath: in its non-blocking mode a write takes
// what fits and returns. Where the mode cannot be set, the write waits for its reader.
std::ptrdiff_t writeWithoutWaiting(File& file, const unsigned char* bytes, std::size_t count) {
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    if (!::SetNamedPipeHandleState(pipeHandleOf(file), &mode, nullptr, nullptr))
        return writeFile(file, bytes, count) ? static_cast<std::ptrdiff_t>(count) : -1;
    DWORD asked = count > 65536 ? 65536 : static_cast<DWORD>(count), put = 0;
    if (!::WriteFile(pipeHandleOf(file), bytes, asked, &put, nullptr)) return -1;
    return static_cast<std::ptrdiff_t>(put);
}

// The job ends whatever the program started; its handle stays open, so that the job's
// members, and the process handle, outlive nothing but the runner.
void killProgram(Program& program) {
    HANDLE job = reinterpret_cast<HANDLE>(program.group);
    if (job != nullptr) ::TerminateJobObject(job, 1);
    ::TerminateProcess(reinterpret_cast<HANDLE>(program.handle), 1);
}

namespace {
void (*requestedCleanUp)();

BOOL WINAPI endAsAsked(DWORD) {
    if (requestedCleanUp) requestedCleanUp();
    ::ExitProcess(STATUS_CONTROL_C_EXIT);
}
}  // namespace

bool onEndRequest(void (*cleanUp)()) {
    requestedCleanUp = cleanUp;
    return ::SetConsoleCtrlHandler(endAsAsked, TRUE) != 0;
}

}  // namespace platform
