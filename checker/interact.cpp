#include "checker/interact.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "checker/stream.h"
#include "checker/verdict.h"

namespace checker {
namespace {

constexpr std::string_view interactorSynopsis = " <input file> <answer file> [<result file>]";
constexpr Cp866 interactorUsage{"Тестирующая программа должна вызываться со следующими параметрами:"};
constexpr Cp866 interactorNoVerdict{"Программа проверки завершилась без вердикта"};
constexpr Cp866 notInteractive{"Запись решению в запуске без взаимодействия"};
constexpr Cp866 noPasses{"Следующий проход в протоколе без проходов"};
constexpr Cp866 badDecimals{"Число знаков после точки вне пределов от 0 до 30: "};

// What is held goes out in one write. A solution that has closed its input or exited
// takes nothing more: its verdict follows from what it wrote, and what is sent to it now
// is lost to no one. `waiting` false sends only what the pipe takes at once, for a
// verdict decided already, which nothing the solution reads can change.
void send(SolutionStream& stream, bool waiting = true) {
    std::uint32_t count = stream.held;
    stream.held = 0;
    if (count == 0 || stream.gone) return;
    bool sent = waiting ? platform::writeFile(stream.file, stream.bytes, count)
                        : platform::writeFileNow(stream.file, stream.bytes, count);
    if (!sent) stream.gone = true;
}

// Called before every read of the solution's output.
void sendHeld() { flush(toSolution); }

// Called by every `quit`: an acceptance waits for the solution's end anyway, so what is
// left is sent whole; any other verdict is reported without waiting for a solution that
// no longer reads.
void finishSending(ResultCode code) {
    if (!toSolution.opened) return;
    send(toSolution, code == ok);
    close(toSolution);
}

// Fixed-point reals, exact: the double is m * 2^e, so m * 2^e * 10^d rounded to an
// integer, half to even as printf rounds, is the number's digits with d after the point.
// The integer is held in 32-bit words, least significant first: 2^1024 * 10^30 needs
// fewer than 1,130 bits.
constexpr std::size_t RealRoom = 309 + 1 + 1 + MaxDecimals + 8;  // sign, digits, point
struct Wide {
    std::uint32_t words[40];
    int used;  // words in use; the value is 0 when none is
};

void multiplySmall(Wide& n, std::uint32_t by) {
    std::uint64_t carry = 0;
    for (int i = 0; i < n.used; ++i) {
        std::uint64_t product = std::uint64_t{n.words[i]} * by + carry;
        n.words[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry) n.words[n.used++] = static_cast<std::uint32_t>(carry);
}

void shiftLeft(Wide& n, int bits) {
    for (; bits >= 32; bits -= 32) {
        for (int i = n.used; i > 0; --i) n.words[i] = n.words[i - 1];
        n.words[0] = 0;
        ++n.used;
    }
    if (bits == 0) return;
    std::uint32_t carry = 0;
    for (int i = 0; i < n.used; ++i) {
        std::uint32_t word = n.words[i];
        n.words[i] = (word << bits) | carry;
        carry = word >> (32 - bits);
    }
    if (carry) n.words[n.used++] = carry;
}

bool bitOf(const Wide& n, int bit) { return bit / 32 < n.used && (n.words[bit / 32] >> (bit % 32) & 1) != 0; }

bool anyBitBelow(const Wide& n, int bit) {
    for (int i = 0; i < n.used && i * 32 < bit; ++i) {
        std::uint32_t mask = bit - i * 32 >= 32 ? ~0u : (1u << (bit - i * 32)) - 1;
        if (n.words[i] & mask) return true;
    }
    return false;
}

// n / 2^bits, rounded half to even.
void shiftRightRounded(Wide& n, int bits) {
    bool half = bits > 0 && bitOf(n, bits - 1);
    bool below = bits > 1 && anyBitBelow(n, bits - 1);
    Wide kept{};
    for (int bit = bits, i = 0; bit < n.used * 32; bit += 32, ++i) {
        std::uint64_t low = n.words[bit / 32] >> (bit % 32);
        std::uint64_t high = bit % 32 && bit / 32 + 1 < n.used ? std::uint64_t{n.words[bit / 32 + 1]} << (32 - bit % 32) : 0;
        kept.words[i] = static_cast<std::uint32_t>(low | high);
        kept.used = i + 1;
    }
    while (kept.used > 0 && kept.words[kept.used - 1] == 0) --kept.used;
    n = kept;
    if (!half || (!below && !bitOf(n, 0))) return;
    for (int i = 0;; ++i) {
        if (i == n.used) {
            n.words[n.used++] = 1;
            return;
        }
        if (++n.words[i] != 0) return;
    }
}

// The decimal digits of n, most significant first, into `to`; returns their count.
std::size_t decimalDigits(Wide n, char* to) {
    char reversed[RealRoom];
    std::size_t count = 0;
    do {
        std::uint64_t rest = 0;
        for (int i = n.used - 1; i >= 0; --i) {
            std::uint64_t part = (rest << 32) | n.words[i];
            n.words[i] = static_cast<std::uint32_t>(part / 1000000000u);
            rest = part % 1000000000u;
        }
        while (n.used > 0 && n.words[n.used - 1] == 0) --n.used;
        for (int k = 0; k < 9 && (n.used > 0 || rest > 0 || k == 0); ++k, rest /= 10)
            reversed[count++] = static_cast<char>('0' + rest % 10);
    } while (n.used > 0);
    for (std::size_t i = 0; i < count; ++i) to[i] = reversed[count - 1 - i];
    return count;
}

std::size_t fixedDecimal(double value, int decimals, char* to) {
    std::size_t length = 0;
    if (value != value) {
        std::memcpy(to, "nan", 3);
        return 3;
    }
    if (std::signbit(value)) {
        to[length++] = '-';
        value = -value;
    }
    if (value > 1.7976931348623157e308) {
        std::memcpy(to + length, "inf", 3);
        return length + 3;
    }
    int exponent;
    double fraction = std::frexp(value, &exponent);  // value = fraction * 2^exponent
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    Wide n{{static_cast<std::uint32_t>(mantissa), static_cast<std::uint32_t>(mantissa >> 32)}, 2};
    while (n.used > 0 && n.words[n.used - 1] == 0) --n.used;
    for (int i = 0; i < decimals; ++i) multiplySmall(n, 10);
    if (exponent >= 0)
        shiftLeft(n, exponent);
    else
        shiftRightRounded(n, -exponent);
    // The digits, with zeros before them so that one stands before the point.
    char digits[MaxDecimals + 1 + RealRoom];
    char* first = digits + MaxDecimals + 1;
    std::size_t count = decimalDigits(n, first);
    auto places = static_cast<std::size_t>(decimals);
    while (count < places + 1) {
        *--first = '0';
        ++count;
    }
    std::size_t before = count - places;
    std::memcpy(to + length, first, before);
    length += before;
    if (places == 0) return length;
    to[length++] = '.';
    std::memcpy(to + length, first + before, places);
    return length + places;
}

[[noreturn]] void interactorUsageFailure() {
    std::string_view path = platform::shownName(platform::argument(0));
    std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) path.remove_prefix(separator + 1);
    Text comment = makeText(interactorUsage);
    append(comment, "\r\n");
    append(comment, path);
    append(comment, interactorSynopsis);
    quit(checkerFailure, comment);
}

}  // namespace

constinit SolutionStream toSolution{};
constinit std::int32_t currentPass = 1;
constinit detail::NextPass detail::nextPass{};

void acceptWithNextPass(std::string_view nextInput, Bytes comment) {
    if (!detail::nextPass.supported) quit(checkerFailure, noPasses);
    detail::nextPass.requested = true;
    detail::nextPass.input = nextInput;
    quit(ok, comment);
}

void write(SolutionStream& stream, Bytes text) {
    if (!stream.opened) quit(checkerFailure, notInteractive);
    std::string_view rest = text;
    while (!rest.empty()) {
        if (stream.held == SendBufferSize) send(stream);
        std::size_t room = SendBufferSize - stream.held;
        std::size_t taken = rest.size() < room ? rest.size() : room;
        std::memcpy(stream.bytes + stream.held, rest.data(), taken);
        stream.held += static_cast<std::uint32_t>(taken);
        rest.remove_prefix(taken);
    }
}

void writeChar(SolutionStream& stream, char c) { write(stream, Bytes{&c, 1}); }

void writeInteger(SolutionStream& stream, long long value) {
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    write(stream, Bytes{digits, static_cast<std::size_t>(end.ptr - digits)});
}

void writeReal(SolutionStream& stream, double value, int decimals) {
    if (decimals < 0 || decimals > MaxDecimals) {
        Text comment = makeText(badDecimals);
        appendDecimal(comment, decimals);
        quit(checkerFailure, comment);
    }
    char digits[RealRoom];
    write(stream, Bytes{digits, fixedDecimal(value, decimals, digits)});
}

void endLine(SolutionStream& stream) { writeChar(stream, '\n'); }

void writeLine(SolutionStream& stream, Bytes text) {
    write(stream, text);
    endLine(stream);
}

void flush(SolutionStream& stream) {
    if (stream.opened) send(stream);
}

void close(SolutionStream& stream) {
    if (!stream.opened) return;
    send(stream);
    platform::closeFile(stream.file);
    stream.opened = false;
}

void openToSolution(SolutionStream& stream, platform::File file) {
    stream.file = file;
    stream.held = 0;
    stream.gone = false;
    stream.opened = true;
    detail::beforePeerRead = sendHeld;
    detail::beforeSettling = finishSending;
}

void runInteraction(CheckerRoutine routine) {
    routine();
    quit(checkerFailure, interactorNoVerdict);
}

void runInteractor(int argc, char** argv, CheckerRoutine routine) {
    platform::initialise(argc, argv);
    int count = platform::argumentCount();
    if (count != 2 && count != 3) interactorUsageFailure();
    resultFileName = count == 3 ? platform::argument(3) : nullptr;
    open(inputStream, platform::argument(1), input);
    openPipe(outputStream, platform::standardInputFile(), "stdin", output, true);
    open(answerStream, platform::argument(2), answer);
    openToSolution(toSolution, platform::standardOutputFile());
    runInteraction(routine);
}

}  // namespace checker
