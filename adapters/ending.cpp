// The ending of every adapter, in place of the platform's: the result file stays in
// memory, and the exit hands what the run decided to the protocol's `report`.
#include "adapters/adapter.h"
#include "checker/readers.h"
#include "platform/platform.h"

#include <cstring>
#include <unistd.h>

namespace adapters {
namespace {

char resultLines[1024];   // the result file's three lines, as the checker wrote them
std::size_t resultLength; // bytes in `resultLines`; 0 until they are written
char console[1024];       // what the checker wrote to standard error, a failure's message

// Takes `label`, then the value up to the next CR LF, off the front of `rest`.
bool takeLine(std::string_view& rest, std::string_view label, std::string_view& value) {
    std::size_t end = rest.find("\r\n");
    if (!rest.starts_with(label) || end == std::string_view::npos) return false;
    value = rest.substr(label.size(), end - label.size());
    rest.remove_prefix(end + 2);
    return true;
}

// The verdict in the result file's lines. The comment is the last line, and may itself
// hold CR LF, so it runs to the final CR LF.
bool readResult(Outcome& outcome) {
    std::string_view rest(resultLines, resultLength), number;
    if (!takeLine(rest, ".Result Number = ", number) || !takeLine(rest, ".Result Description = ", outcome.description) ||
        !rest.starts_with(".Check Comments = ") || !rest.ends_with("\r\n"))
        return false;
    outcome.comment = rest.substr(18, rest.size() - 20);
    auto code = checker::parseLongInt(checker::makeText(number));
    outcome.code = code ? *code : checker::checkerFailure;
    return code.has_value();
}

// A failure's message as the checker's console wrote it: the verdict text, a blank,
// the comment, and a blank and CR LF unless the 255-byte line was cut before them.
Outcome readFailure() {
    std::size_t length = 0;
    for (ssize_t got; length < sizeof console && (got = ::read(keptError, console + length, sizeof console - length)) > 0;)
        length += static_cast<std::size_t>(got);
    std::string_view message(console, length);
    Outcome outcome = failure("");
    if (message.starts_with(outcome.description)) message.remove_prefix(outcome.description.size());
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.remove_suffix(1);
    while (message.starts_with(' ')) message.remove_prefix(1);
    outcome.comment = message;
    return outcome;
}

}  // namespace
}  // namespace adapters

bool platform::writeNewFile(const char*, std::string_view bytes) {
    if (bytes.size() > sizeof adapters::resultLines) return false;
    std::memcpy(adapters::resultLines, bytes.data(), bytes.size());
    adapters::resultLength = bytes.size();
    return true;
}

// The checker exits with 0 after writing the result file, and with 5 after a failure,
// which writes none; anything else is no verdict at all.
void platform::exitProcess(int code) {
    adapters::Outcome outcome{};
    if (code == 0 && adapters::resultLength > 0 && adapters::readResult(outcome)) adapters::report(outcome);
    adapters::report(adapters::readFailure());
}
