// The Windows platform layer over the real system: how the command line is divided, names
// that are long or not in the ANSI code page, files that others hold open, directories,
// pipes and lengths, in real runs of the checker and the probe.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winioctl.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/windows/calls.h"
#include "tests/support/process.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

std::wstring wide(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())).wstring(); }

std::wstring quoted(const std::string& utf8) { return L"\"" + wide(utf8) + L"\""; }

const std::string wa = cp866("WA Неверный ответ");
const std::string notYes = cp866("WA Неверный ответ \"NO\" вместо \"YES\" \r\n");

// A quoted name with blanks is one argument: read as four, the jury's answer file would
// be overwritten as the result file.
TEST(WindowsRun, AQuotedNameWithBlanksIsOneArgument) {
    TempDir dir;
    dir.write("in", "");
    dir.write("my out.txt", "NO\n");
    dir.write("my ans.txt", "YES\n1\n");
    ProcessRun run = runCommandLine(CHECK_PROGRAM, L"check " + quoted(dir.path("in")) + L" " +
                                                       quoted(dir.path("my out.txt")) + L" " +
                                                       quoted(dir.path("my ans.txt")));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError, notYes);
    EXPECT_EQ(dir.read("my ans.txt"), "YES\n1\n");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left.size(), 3u);

    ProcessRun toFile = runCommandLine(CHECK_PROGRAM, L"check " + quoted(dir.path("in")) + L" " +
                                                          quoted(dir.path("my out.txt")) + L" " +
                                                          quoted(dir.path("my ans.txt")) + L" " +
                                                          quoted(dir.path("my res.txt")));
    EXPECT_EQ(toFile.exitCode, 0);
    EXPECT_EQ(dir.read("my res.txt"), resultLines("1", wa, cp866("\"NO\" вместо \"YES\"")));

    // Argument 0 between quotes, blanks and all, is the program's path.
    ProcessRun usage = runCommandLine(CHECK_PROGRAM, L"\"C:\\Program Files\\judge\\check.exe\" " + quoted(dir.path("in")));
    EXPECT_EQ(usage.exitCode, 5);
    EXPECT_EQ(usage.standardError,
              cp866("ОШИБКА Тестирующая программа должна вызываться со следующими параметрами:") +
                  "\r\ncheck.exe <input file> <output file> <answer file> [<result file>] \r\n");
}

// The long-path form, which the standard library does not use for itself; it takes
// backslashes only.
std::wstring longForm(const std::string& path) {
    std::wstring form = L"\\\\?\\" + wide(path);
    for (wchar_t& c : form)
        if (c == L'/') c = L'\\';
    return form;
}

void writeLong(const std::string& path, const std::string& bytes) {
    HANDLE file = ::CreateFileW(longForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    ::CloseHandle(file);
}

std::string readLong(const std::string& path) {
    HANDLE file = ::CreateFileW(longForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(missing)";
    char buffer[4096];
    DWORD got = 0;
    ::ReadFile(file, buffer, sizeof buffer, &got, nullptr);
    ::CloseHandle(file);
    return {buffer, got};
}

TEST(WindowsRun, NamesPastTheLegacyLimitOpen) {
    TempDir dir;
    const std::string folder = dir.path(std::string(150, 'a'));
    const std::string deep = folder + "\\" + std::string(150, 'b');
    ASSERT_GT(deep.size(), 300u);
    ASSERT_TRUE(::CreateDirectoryW(longForm(folder).c_str(), nullptr));
    writeLong(deep + ".in", "1\nfound");
    writeLong(deep + ".out", "");
    ProcessRun run = runProgram(PROBE_PROGRAM, {deep + ".in", deep + ".out", deep + ".ans", deep + ".res"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(readLong(deep + ".res"), resultLines("1", wa, "found"));
    for (const char* end : {".in", ".out", ".res"}) ::DeleteFileW(longForm(deep + end).c_str());
    ::RemoveDirectoryW(longForm(folder).c_str());
}

// Names reach the file system in UTF-16 whatever the ANSI code page; texts show them
// as code page 866, `?` for each character it lacks.
TEST(WindowsRun, NamesOutsideTheAnsiCodePageOpenAndShowAsCodePage866) {
    TempDir dir;
    dir.write("вывод.txt", "YES\n7\n");
    dir.write("ответ.txt", "YES\n");
    ProcessRun run = runProgram(CHECK_PROGRAM, {dir.path("in"), dir.path("вывод.txt"), dir.path("ответ.txt")});
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_EQ(run.standardError, cp866("ОШИБКА Неожиданный конец файла, ожидалось целое число (" +
                                       dir.path("ответ.txt") + ") \r\n"));

    ProcessRun missing = runProgram(CHECK_PROGRAM, {dir.path("in"), dir.path("нет-é-日-😀.txt"), dir.path("ответ.txt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.standardError,
              cp866("PE Неверный формат вывода Отсутствует файл " + dir.path("нет-")) + "?-?-?.txt \r\n");

    dir.write("Жук é.txt", "NO\n");
    dir.write("ans", "YES\n1\n");
    ProcessRun toFile = runProgram(CHECK_PROGRAM, {dir.path("in"), dir.path("Жук é.txt"), dir.path("ans"),
                                                   dir.path("итог 日.txt")});
    EXPECT_EQ(toFile.exitCode, 0);
    EXPECT_EQ(dir.read("итог 日.txt"), resultLines("1", wa, cp866("\"NO\" вместо \"YES\"")));
}

// A writer that shares reading only: an opener that did not share writing would be refused.
TEST(WindowsRun, AFileHeldOpenForWritingIsRead) {
    TempDir dir;
    dir.write("answer", "YES\n1\n");
    for (const char* held : {"output", "answer"}) {
        SCOPED_TRACE(held);
        HANDLE writer = ::CreateFileW(wide(dir.path(held)).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      std::string(held) == "output" ? CREATE_ALWAYS : OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(writer, INVALID_HANDLE_VALUE);
        DWORD put = 0;
        if (std::string(held) == "output") ::WriteFile(writer, "NO\n", 3, &put, nullptr);
        ProcessRun run = runProgram(CHECK_PROGRAM, {dir.path("in"), dir.path("output"), dir.path("answer")});
        ::CloseHandle(writer);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError, notYes);
    }
}

TEST(WindowsRun, ADirectoryAsEachFile) {
    TempDir dir;
    fs::create_directory(dir.path("folder"));
    const std::string folder = dir.path("folder");
    dir.write("no", "NO\n");
    dir.write("yes", "YES\n1\n");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        std::string console;
    } cases[] = {
        {"input: read as empty, never read", {folder, dir.path("no"), dir.path("no")}, 0, "ok  \r\n"},
        {"output: missing", {dir.path("no"), folder, dir.path("yes")}, 2,
         cp866("PE Неверный формат вывода Отсутствует файл ") + folder + " \r\n"},
        {"answer: read as empty", {dir.path("no"), dir.path("no"), folder}, 1,
         cp866("WA Неверный ответ \"NO\" вместо \"\" \r\n")},
        {"result file: cannot be written", {dir.path("no"), dir.path("no"), dir.path("yes"), folder}, 5,
         cp866("ОШИБКА Невозможно создать файл с результатом проверки ") + folder + " \r\n"},
        {"result file in a missing folder", {dir.path("no"), dir.path("no"), dir.path("yes"), dir.path("none\\res")}, 5,
         cp866("ОШИБКА Невозможно создать файл с результатом проверки ") + dir.path("none\\res") + " \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessRun run = runProgram(CHECK_PROGRAM, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.standardError, c.console);
        EXPECT_EQ(run.standardOutput, "");
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(dir.path("none")));
}

// A named pipe has no length: it is read as it comes, and its writer's close is its end.
TEST(WindowsRun, APipeIsReadToItsEnd) {
    TempDir dir;
    dir.write("answer", "YES\n1\n");
    const std::wstring name = L"\\\\.\\pipe\\checker-test-" + std::to_wstring(::GetCurrentProcessId());
    HANDLE pipe = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 1 << 16, 0, 0,
                                     nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    std::thread writer([pipe] {
        if (::ConnectNamedPipe(pipe, nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED) {
            DWORD put = 0;
            ::WriteFile(pipe, "YES\n", 4, &put, nullptr);
            ::WriteFile(pipe, "  1 \r\n", 6, &put, nullptr);
            ::FlushFileBuffers(pipe);
        }
        ::CloseHandle(pipe);
    });
    ProcessRun run = runProgram(CHECK_PROGRAM, {dir.path("in"), fs::path(name).string(), dir.path("answer")});
    writer.join();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, "ok  \r\n");
}

// A judging system that closed its end of standard error: every write there fails, and
// the verdict still reaches the exit code.
TEST(WindowsRun, AVerdictSurvivesAStandardErrorNobodyReads) {
    TempDir dir;
    dir.write("out", "NO\n");
    dir.write("ans", "YES\n1\n");
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    ASSERT_TRUE(::CreatePipe(&readEnd, &writeEnd, &inherited, 0));
    ::CloseHandle(readEnd);
    EXPECT_EQ(runWithStandardError(CHECK_PROGRAM, {dir.path("in"), dir.path("out"), dir.path("ans")}, writeEnd), 1);
    EXPECT_EQ(runWithStandardError(CHECK_PROGRAM, {dir.path("in")}, writeEnd), 5);
    ::CloseHandle(writeEnd);
}

// What a run leaves on a console: the text and colour of each cell of a fresh screen
// buffer, read back after the run. Wine gives a program a console only on a terminal, so
// under Wine these cases run through windows_console.sh, which asks for them not to be
// skipped; without a console they are skipped.
struct ConsoleText {
    std::wstring text;
    WORD colour;  // the cells' attributes: foreground and background bits
};

// A fresh screen buffer that a child can inherit; INVALID_HANDLE_VALUE without a console.
HANDLE newScreen() {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                       CONSOLE_TEXTMODE_BUFFER, nullptr);
}

// The first rows of the screen buffer, each as many cells as `expected` gives it.
void expectRows(HANDLE screen, const std::vector<std::vector<ConsoleText>>& expected) {
    for (std::size_t row = 0; row < expected.size(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        std::wstring text, shownText;
        std::vector<WORD> colours, shownColours;
        for (const ConsoleText& part : expected[row]) {
            text += part.text;
            colours.insert(colours.end(), part.text.size(), part.colour);
        }
        std::vector<CHAR_INFO> cells(text.size());
        auto width = static_cast<SHORT>(text.size()), top = static_cast<SHORT>(row);
        SMALL_RECT area{0, top, static_cast<SHORT>(width - 1), top};
        ASSERT_TRUE(::ReadConsoleOutputW(screen, cells.data(), {width, 1}, {0, 0}, &area));
        for (const CHAR_INFO& cell : cells) {
            shownText += cell.Char.UnicodeChar;
            shownColours.push_back(cell.Attributes & 0xFF);
        }
        EXPECT_EQ(shownText, text);
        EXPECT_EQ(shownColours, colours);
    }
}

// The verdict in its DOS colour over the console's background, the comment in the colour
// the console had, which light grey stands for; every byte its code page 866 character or
// its DOS picture, and only CR and LF acting.
TEST(WindowsConsole, ShowsTheDosScreen) {
    HANDLE trial = newScreen();
    if (trial == INVALID_HANDLE_VALUE) {
        const char* need = std::getenv("CHECKER_TEST_CONSOLE");
        if (need != nullptr && std::string(need) == "required") FAIL() << "no console: error " << ::GetLastError();
        GTEST_SKIP() << "no console here";
    }
    ::CloseHandle(trial);

    struct Case {
        const char* name;
        WORD atStart;  // the screen buffer's colours before the run
        std::string input, output;
        int exitCode;
        std::vector<std::vector<ConsoleText>> rows;
    } cases[] = {
        {"ok, white on blue", 0x1F, "0\n", "", 0, {{{L"ok", 0x1A}, {L"  ", 0x1F}}}},
        {"ok, black on light grey", 0x70, "0\n", "", 0, {{{L"ok", 0x7A}, {L"  ", 0x70}}}},
        {"extra output", 0x1F, "0\n", "x", 2,
         {{{L"PE Неверный формат вывода", 0x1B}, {L" Лишняя информация в выходном файле ", 0x1F}}}},
        {"partial credit", 0x1F, "7\nc", "", 7, {{{L"PC1 Частично верный ответ", 0x1E}, {L" c ", 0x1F}}}},
        {"checker failure", 0x1F, "5\nc", "", 5, {{{L"ОШИБКА", 0x1C}, {L" c ", 0x1F}}}},
        {"control bytes and code page 866", 0x1F, "1\n" + std::string("\x1b[31m\x07\x01\x7f\0\x09|\xb0\xc5\xf8\xfc", 15), "",
         1, {{{L"WA Неверный ответ", 0x1C}, {L" ←[31m•☺⌂ ○|░┼°№ ", 0x1F}}}},
        {"CR and LF act", 0x1F, "1\na\r\nb", "", 1, {{{L"WA Неверный ответ", 0x1C}, {L" a", 0x1F}}, {{L"b ", 0x1F}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE screen = newScreen();
        ASSERT_NE(screen, INVALID_HANDLE_VALUE);
        ASSERT_TRUE(::SetConsoleTextAttribute(screen, c.atStart));
        TempDir dir;
        int exitCode = runWithStandardError(
            PROBE_PROGRAM, {dir.write("in", c.input), dir.write("out", c.output), dir.path("ans")}, screen);
        EXPECT_EQ(exitCode, c.exitCode);
        expectRows(screen, c.rows);
        ::CloseHandle(screen);
    }
}

// A 32-bit length would wrap past 4 GiB; a sparse file makes a large one cheaply, and a
// read-only file must be enough to measure it.
TEST(WindowsPlatform, LengthsPast4GiBAreWhole) {
    TempDir dir;
    const std::int64_t size = (std::int64_t{5} << 30) + 7;
    const std::string path = dir.write("large", "");
    HANDLE file = ::CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD ignored = 0;
    ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    bool grown = ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
    ::CloseHandle(file);
    if (!grown) GTEST_SKIP() << "no file of 5 GiB here";
    ::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY);
    platform::File opened{};
    ASSERT_TRUE(platform::openForReading(opened, path.c_str()));
    std::int64_t length = 0;
    EXPECT_TRUE(platform::fileSize(opened, length));
    EXPECT_EQ(length, size);
    platform::closeFile(opened);
}

// Wine takes names of any length as they come, so runs alone cannot show that a long
// name is handed to the system in the form that a real Windows needs.
TEST(WindowsPlatform, NamesReachTheSystemInTheFormItNeeds) {
    wchar_t current[MAX_PATH];
    ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, current), 0u);
    std::wstring here = current;
    if (here.back() != L'\\') here += L'\\';
    const std::string longName(300, 'n');
    struct Case {
        std::string name;
        std::wstring system;
    } cases[] = {
        {"short.txt", L"short.txt"},
        {"NUL", L"NUL"},
        {"C:/a/" + longName, L"\\\\?\\C:\\a\\" + wide(longName)},
        {longName, L"\\\\?\\" + here + wide(longName)},
        {"\\\\server\\share\\" + longName, L"\\\\?\\UNC\\server\\share\\" + wide(longName)},
        {"\\\\?\\C:\\" + longName, L"\\\\?\\C:\\" + wide(longName)},
        {"ё-日-😀", L"ё-日-😀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wchar_t* system = platform::windows::systemName(c.name.c_str());
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(std::wstring(system), c.system);
    }
    EXPECT_EQ(platform::windows::systemName(std::string(40000, 'n').c_str()), nullptr);
}

// The library holds a wide argument as bytes and hands them back for every system call:
// every unit must come back as it was, a lone surrogate too.
TEST(WindowsPlatform, ArgumentsComeBackWhole) {
    const wchar_t* names[] = {L"plain", L"ответ é 日", L"\xD83D\xDE00", L"a\xD800" L"b", L"\xDC00", L""};
    for (const wchar_t* name : names) {
        char bytes[64];
        ASSERT_GE(platform::windows::libraryName(name, bytes, sizeof bytes), 0);
        EXPECT_EQ(std::wstring(platform::windows::systemName(bytes)), name);
    }
    char small[4];
    EXPECT_EQ(platform::windows::libraryName(L"ответ", small, sizeof small), -1);
    // ж, é, an emoji, a no-break space, №, a stray byte.
    EXPECT_EQ(platform::shownName("\xD0\xB6\xC3\xA9\xF0\x9F\x98\x80\xC2\xA0\xE2\x84\x96\xFF."),
              std::string_view("\xA6??\xFF\xFC?."));
}

}  // namespace
