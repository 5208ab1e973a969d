// The readers over fuzzed bytes, called in a fuzzed order, against a model of the stream
// that takes one byte at a time: after every call the value, the look-ahead and the
// position in the file must be the model's, and a run that ends must end with the
// model's verdict and console, whatever sizes the reads deliver and wherever a read fails.
//
// Input: a count of calls, the read fault's settings and a read size, the calls, then the
// file's bytes.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/readers.h"
#include "checker/stream.h"
#include "checker/text.h"
#include "fuzz/properties.h"
#include "tests/support/in_process.h"

namespace {

using namespace checker;

constexpr CharSet nothing{};
constexpr CharSet odd{0, 26, 32, 'a', 'b', 255};  // holds 26, which the end stops short of
const CharSet* const sets[4] = {&nothing, &Blanks, &LineEnds, &odd};
const std::string_view setBytes[4] = {{}, {"\t\n\r ", 4}, {"\n\r", 2}, {"\0\x1a ab\xff", 6}};

constexpr Cp866 tooLong{"Слишком длинная строка во входном файле"};
constexpr Cp866 noInteger{"Неожиданный конец файла, ожидалось целое число"};
constexpr Cp866 insteadOf{"Вместо \""};
constexpr Cp866 integerExpected{"\" ожидалось целое число"};
constexpr Cp866 notInteger16{"Слишком большое число (ожидалось Integer)"};
constexpr Cp866 readFault{"Ошибка чтения файла"};
constexpr Cp866 pastEnd{"Чтение после конца файла"};
constexpr Cp866 presentationText{"PE Неверный формат вывода"};
constexpr Cp866 failureText{"ОШИБКА"};

// The integer syntax, from its description: sign, $ for hexadecimal, digits; at most 32
// significant hexadecimal bits; decimals within the 32-bit range.
std::optional<std::int32_t> referenceParse(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    bool hexadecimal = !s.empty() && s[0] == '$';
    if (hexadecimal) s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    const std::string_view allowed = hexadecimal ? "0123456789abcdefABCDEF" : "0123456789";
    if (s.find_first_not_of(allowed) != std::string_view::npos) return std::nullopt;
    s.remove_prefix(std::min(s.find_first_not_of('0'), s.size()));
    if (s.size() > (hexadecimal ? 8u : 10u)) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) value = value * (hexadecimal ? 16 : 10) + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    if (hexadecimal) {
        auto bits = static_cast<std::uint32_t>(value);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    if (value > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value));
}

std::string cut(std::string s) { return s.size() > MaxTextLength ? s.substr(0, MaxTextLength) : s; }

// The console of a run that ended with `code` (2 or 5, as the output's stream gives) and `message`.
std::string consoleOf(int code, const std::string& message) {
    std::string line = " ";
    line.append(cut(message)).append(" \r\n");
    line = cut(line);
    if (code == presentationError) return "{12}" + std::string(presentationText) + "{7}" + line;
    return "{12}" + std::string(failureText) + "{tone}{7}" + line;
}

struct ModelExit {
    int code;
    std::string message;
};

// The stream as a position in the bytes it can reach: those before the first 26, or
// before the read fault when that comes first. The look-ahead is read when it is looked
// at: a read fault is met by the first look at the place where it stands.
struct Model {
    std::string_view bytes;
    bool faulting;  // the end of `bytes` is a read fault
    std::size_t pos = 0;
    std::string trace;

    bool atEnd() const {
        if (pos == bytes.size() && faulting) throw ModelExit{checkerFailure, std::string(readFault)};
        return pos == bytes.size();
    }
    unsigned char look() const { return atEnd() ? EndMarker : static_cast<unsigned char>(bytes[pos]); }
    void take() { ++pos; }  // consumes the look-ahead, reading nothing after it
    void skip(std::string_view set) {
        while (!atEnd() && set.find(static_cast<char>(look())) != std::string_view::npos) take();
    }
    std::string token(std::string_view skipSet, std::string_view stopSet) {
        skip(skipSet);
        std::string t;
        while (!atEnd() && stopSet.find(static_cast<char>(look())) == std::string_view::npos) {
            if (t.size() == MaxTextLength) throw ModelExit{presentationError, std::string(tooLong)};
            t += static_cast<char>(look());
            take();
        }
        return t;
    }
    void skipLine() {
        while (!atEnd() && look() != '\r' && look() != '\n') take();
        if (!atEnd() && look() == '\r') take();
        if (!atEnd() && look() == '\n') take();
    }
    std::int32_t longInt() {
        skip(setBytes[1]);
        if (atEnd()) throw ModelExit{presentationError, std::string(noInteger)};
        std::string t = token({}, setBytes[1]);
        std::optional<std::int32_t> v = referenceParse(t);
        if (!v) throw ModelExit{presentationError, std::string(insteadOf) + cut(t) + std::string(integerExpected)};
        return *v;
    }
    void pastTheEnd() const {
        if (atEnd()) throw ModelExit{checkerFailure, std::string(pastEnd)};
    }
};

// One call: the model's result, or the real one, as text for the trace.
template <typename Stream>
std::string call(Stream& s, std::uint8_t op);

std::string show(std::string_view bytes) {
    std::string shown = "[";
    shown.append(bytes).append("]");
    return shown;
}

template <>
std::string call(Model& m, std::uint8_t op) {
    std::size_t a = op >> 4 & 3, b = op >> 6 & 3;
    switch (op % 9) {
    case 0: m.skipLine(); return "";
    case 1: return show(m.token(setBytes[a], setBytes[b]));
    case 2: {
        std::string line = m.token({}, setBytes[2]);
        m.skipLine();
        return show(line);
    }
    case 3: return std::to_string(m.longInt());
    case 4: {
        std::int32_t v = m.longInt();
        if (v < INT16_MIN || v > INT16_MAX) throw ModelExit{presentationError, std::string(notInteger16)};
        return std::to_string(v);
    }
    case 5: m.skip(setBytes[1]); return m.atEnd() ? "end" : "more";
    case 6: m.skip(setBytes[a]); return "";
    case 7: {
        m.pastTheEnd();
        unsigned char c = m.look();
        m.take();
        return std::to_string(c);
    }
    default: m.pastTheEnd(); return std::to_string(m.look());
    }
}

template <>
std::string call(CheckedStream& s, std::uint8_t op) {
    std::size_t a = op >> 4 & 3, b = op >> 6 & 3;
    switch (op % 9) {
    case 0: skipLine(s); return "";
    case 1: {
        Text t = readToken(s, *sets[a], *sets[b]);
        // Every token the readers give parses as the reference says.
        if (parseLongInt(t) != referenceParse(view(t))) __builtin_trap();
        return show(view(t));
    }
    case 2: return show(view(readLine(s)));
    case 3: {
        std::int32_t v = readLongInt(s);
        // A parsed integer prints back to a token that parses to the same value.
        Text printed{};
        appendDecimal(printed, v);
        if (parseLongInt(printed) != v) __builtin_trap();
        return std::to_string(v);
    }
    case 4: return std::to_string(readInteger(s));
    case 5: return seekEnd(s) ? "end" : "more";
    case 6: skipChars(s, *sets[a]); return "";
    case 7: return std::to_string(advance(s));
    default: return std::to_string(current(s));
    }
}

// Where the look-ahead stands: the byte and its place in the file, or the end.
std::string place(const Model& m) { return m.atEnd() ? "end" : std::to_string(m.look()) + "@" + std::to_string(m.pos); }
std::string place(CheckedStream& s) {
    if (isAtEnd(s)) return "end";
    return std::to_string(current(s)) + "@" + std::to_string(checker::detail::consumed(s));
}

// A scanner against its contract, at every alignment of the first 32 bytes, for each set
// and a set of the file's own first 32 bytes, members and the others: the count of the
// leading bytes whose membership, by the set's table of 256, is the one asked for, and
// those bytes copied.
void compareScanner(detail::RunScanner vector, std::string_view file) {
    CharSet own;
    for (std::size_t i = 0; i < sizeof own.bits && i < file.size(); ++i) own.bits[i] = static_cast<unsigned char>(file[i]);
    const CharSet* scanned[5] = {sets[0], sets[1], sets[2], sets[3], &own};
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    std::string fast(file.size(), '\0');
    for (std::size_t start = 0; start < 32 && start < file.size(); ++start)
        for (const CharSet* set : scanned) {
            bool in[256];
            for (int b = 0; b < 256; ++b) in[b] = set->contains(static_cast<unsigned char>(b));
            for (bool member : {true, false}) {
                std::size_t count = file.size() - start;
                std::size_t n = vector(bytes + start, count, *set, member, fast.data());
                std::size_t model = 0;
                while (model < count && in[bytes[start + model]] == member) ++model;
                if (n != model) __builtin_trap();
                if (fast.compare(0, n, file, start, n) != 0) __builtin_trap();
                if (vector(bytes + start, count, *set, member, nullptr) != n) __builtin_trap();
            }
        }
}

// Each scanner of the build that the processor runs, the plain one among them.
void compareScanners(std::string_view file) {
    const detail::RunScanner* scanners = detail::filledKernels().scanners;
    for (const detail::RunScanner* scanner = scanners; scanner != scanners + 3 && *scanner; ++scanner)
        compareScanner(*scanner, file);
}

// Each mapper, the plain one among them, against its contract, at every alignment of the
// first 64 bytes, over all whole 64-byte blocks of the file from there, for the line map's
// bound and a bound of the file's own: bit k set exactly when byte k is at most the bound.
void compareMappers(std::string_view file) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    std::string fast(file.size() / 8 + 1, '\0');
    const detail::ByteMapper* mappers = detail::filledKernels().mappers;
    for (const detail::ByteMapper* mapper = mappers; mapper != mappers + 4 && *mapper; ++mapper)
        for (std::size_t start = 0; start < 64 && start + 64 <= file.size(); ++start)
            for (unsigned char top : {EndMarker, static_cast<unsigned char>(file[0])}) {
                std::size_t count = (file.size() - start) & ~std::size_t{63};
                auto* f = reinterpret_cast<unsigned char*>(fast.data());
                (*mapper)(bytes + start, count, top, f);
                for (std::size_t k = 0; k < count; ++k)
                    if (((f[k / 8] >> (k % 8)) & 1) != (bytes[start + k] <= top)) __builtin_trap();
            }
}

// The vector comparison of texts against the bytes themselves, over texts filled from the
// file with lengths of its choosing: the same length and the same bytes up to it, whatever
// stands past the length (which a reader leaves as it found it), for a difference at each
// place the file's first bytes name, inside the texts and past their ends.
void compareTexts(std::string_view file) {
    if (file.size() < 4) return;
    Text a, b;
    for (std::size_t k = 0; k < MaxTextLength; ++k) a.bytes[k] = file[k % file.size()];
    b = a;
    a.length = static_cast<std::uint8_t>(std::min<std::size_t>(static_cast<unsigned char>(file[0]), MaxTextLength));
    for (std::size_t k = 1; k < 4; ++k) {
        auto at = static_cast<unsigned char>(file[k]) % MaxTextLength;
        for (std::uint8_t length : {a.length, static_cast<std::uint8_t>(at), static_cast<std::uint8_t>(at + 1),
                                    static_cast<std::uint8_t>(MaxTextLength)}) {
            b.length = std::min<std::uint8_t>(length, MaxTextLength);
            for (char change : {'\0', '\x01', '\x80'}) {
                Text c = b;
                c.bytes[at] = static_cast<char>(c.bytes[at] ^ change);
                for (const Text* other : {&b, &c}) {
                    bool plain = view(a) == view(*other);
                    if ((a == *other) != plain || (*other == a) != plain) __builtin_trap();
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Input in{data, size};
    std::size_t calls = in.take() % 33;
    std::uint8_t faults = in.take();
    std::size_t faultAt = faults & 1 ? in.take16() : fake::NoFault;
    bool faultAtEnd = (faults & 2) != 0;
    // Besides the sizes every test uses, reads of a size that puts the buffer's end inside
    // runs that the vector scan takes 32 and 64 bytes at a time.
    std::size_t readSize = faults >> 2 == 0 ? 0 : (faults >> 2) * 7u + 4u;
    std::string_view ops = in.rest(calls);
    std::string file(in.rest(in.size));

    std::size_t first26 = std::min(file.find('\x1a'), file.size());
    std::size_t fault = std::min(faultAt, faultAtEnd ? file.size() : fake::NoFault);
    Model model{std::string_view(file).substr(0, std::min(first26, fault)), fault <= first26, 0, {}};
    ModelExit expected{-1, ""};
    try {
        if (model.bytes.empty() && model.faulting) throw ModelExit{checkerFailure, std::string(readFault)};
        for (char op : ops) model.trace += call(model, static_cast<std::uint8_t>(op)) + " " + place(model) + "\n";
    } catch (const ModelExit& e) {
        expected = e;
    }
    const std::string expectedConsole = expected.code < 0 ? "" : consoleOf(expected.code, expected.message);
    compareScanners(file);
    compareMappers(file);
    compareTexts(file);

    std::vector<std::vector<std::size_t>> schedules;
    for (const fake::ReadSizes& reads : fake::readSchedules()) schedules.push_back(reads.sizes);
    if (readSize != 0) schedules.push_back({readSize});
    for (const std::vector<std::size_t>& sizes : schedules) {
        fake::reset({"check"});
        fake::addFile("out", {file, faultAtEnd, false, faultAt});
        fake::setReadSizes(sizes);
        std::string trace;
        testing_support::InProcessRun run = testing_support::runInProcess([&] {
            open(outputStream, "out", output);
            for (char op : ops) trace += call(outputStream, static_cast<std::uint8_t>(op)) + " " + place(outputStream) + "\n";
        });
        // Every value, look-ahead and position so far is the model's, for every schedule of
        // read sizes.
        if (trace != model.trace) __builtin_trap();
        // The run ends where the model ends, with its exit code and its console.
        if (run.exitCode != expected.code || run.console != expectedConsole) __builtin_trap();
        // What a terminal would show of it cannot act on the terminal.
        if (!fuzzing::harmlessOnTerminal(run.terminal)) __builtin_trap();
    }
    return 0;
}
