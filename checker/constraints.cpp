// The constraints report: what each check of a validator saw, written on acceptance.
#include <algorithm>
#include <cstring>

#include "checker/detail/validate.h"

namespace checker::validate::detail {

// Keeps one record per check in a validator's source, with the extremes of the values read there
// and the bounds given, and turns the records into lines of text. noteValues and noteReal reach a
// record through checkAt, which looks up file, line and column in a hash table; a real's texts lie
// in a second array that the record indexes. formatReport walks the records in the order they were
// first met. All of this is shared static state of fixed size, so reset must come before the
// values of another run, or the two would merge.
const char* reportPath = nullptr;

// One record per check, found by its place in the source.
namespace {

constexpr std::size_t RealRoom = 100;  // a real's text, as read; longer texts are cut
struct RealText {
    char bytes[RealRoom];
    std::uint8_t length;
};

struct Check {
    const char* file;     // the source file of the check, null while the slot is free
    std::uint32_t line;   // and its line and column there
    std::uint32_t column;
    char name[48];        // the jury's name, cut
    std::uint8_t nameLength;
    Kind kind;
    Reach reach;
    bool seen;            // a value was read
    // The extremes mean nothing until `seen` is set; checkAt leaves them as they were.
    std::int64_t least, greatest, low, high;  // integers and lengths
    std::int32_t real;    // the index in `reals` of a real's texts
};

struct RealCheck {
    RealText least, greatest, low, high;
};

constexpr std::size_t MaxChecks = 512;
constexpr std::size_t MaxRealChecks = 64;
constinit Check checks[MaxChecks]{};
constinit RealCheck reals[MaxRealChecks]{};
constinit std::size_t checkCount = 0;
constinit std::size_t realCount = 0;
// Twice MaxChecks, so at least half the slots stay free and a probe for a new place always meets
// one; in a full table the loop in checkAt would not end.
constexpr std::size_t Slots = 1024;  // the hash table over `checks`, 0 for a free slot
constinit std::uint16_t slots[Slots]{};

// Finds the record by linear probing, or claims the first free slot for a new one. Name, kind and
// reach are taken from the first call for a place; later calls leave them unchanged.
Check& checkAt(const Where& where, std::string_view name, Kind kind, Reach reach) {
    std::size_t hash = (reinterpret_cast<std::uintptr_t>(where.file) >> 3) * 31 + where.line * 131 +
                       where.column;
    for (std::size_t probe = 0;; ++probe) {
        std::size_t slot = (hash + probe) % Slots;
        if (slots[slot] == 0) {
            if (checkCount == MaxChecks) fault("more checks than the constraints report holds (512)");
            Check& c = checks[checkCount++];
            // The count after the increment is the index plus one, which keeps 0 for a free slot:
            // the first check is stored as 1 and read back as checks[0].
            slots[slot] = static_cast<std::uint16_t>(checkCount);
            c.file = where.file;
            c.line = where.line;
            c.column = where.column;
            c.nameLength = static_cast<std::uint8_t>(std::min(name.size(), sizeof c.name));
            std::memcpy(c.name, name.data(), c.nameLength);
            c.kind = kind;
            c.reach = reach;
            c.seen = false;
            c.real = -1;
            return c;
        }
        Check& c = checks[slots[slot] - 1];
        if (c.line == where.line && c.column == where.column && std::strcmp(c.file, where.file) == 0)
            return c;
    }
}

void setText(RealText& to, std::string_view text) {
    to.length = static_cast<std::uint8_t>(std::min(text.size(), RealRoom));
    std::memcpy(to.bytes, text.data(), to.length);
}

}  // namespace

// The records themselves need no clearing, since checkAt sets `seen` and `real` afresh when it
// claims one.
void reset() {
    position = {1, 0};
    ending = Ending::none;
    checkCount = realCount = 0;
    std::memset(slots, 0, sizeof slots);
}

// Records the values read by one check: integers and lengths.
void noteValues(const Where& where, std::string_view name, Kind kind, Reach reach, std::int64_t low,
                std::int64_t high, std::int64_t least, std::int64_t greatest) {
    Check& c = checkAt(where, name, kind, reach);
    // The bounds are those of the latest call, while the extremes gather over all calls since the
    // reset.
    c.low = low;
    c.high = high;
    if (!c.seen || least < c.least) c.least = least;
    if (!c.seen || greatest > c.greatest) c.greatest = greatest;
    c.seen = true;
}

void noteReal(const Where& where, std::string_view name, Reach reach, std::string_view low, std::string_view high,
              std::string_view value) {
    Check& c = checkAt(where, name, Kind::real, reach);
    if (c.real < 0) {
        if (realCount == MaxRealChecks) fault("more reals than the constraints report holds (64)");
        c.real = static_cast<std::int32_t>(realCount++);
    }
    RealCheck& r = reals[c.real];
    setText(r.low, low);
    setText(r.high, high);
    // `seen` is tested first, so that a text left from before a reset is never compared.
    if (!c.seen || compareReals(value, {r.least.bytes, r.least.length}) < 0) setText(r.least, value);
    if (!c.seen || compareReals(value, {r.greatest.bytes, r.greatest.length}) > 0) setText(r.greatest, value);
    c.seen = true;
}

std::size_t formatReport(char* to, std::size_t room) {
    std::size_t n = 0;
    auto put = [&](std::string_view piece) {
        if (n + piece.size() > room) {
            // One past `room` makes every later put fail too, even of a shorter piece, and ends
            // the loop over the checks.
            n = room + 1;
            return;
        }
        std::memcpy(to + n, piece.data(), piece.size());
        n += piece.size();
    };
    auto number = [&](std::int64_t value) {
        Message m{};
        m.addNumber(value);
        put(m.text());
    };
    for (std::size_t i = 0; i < checkCount && n <= room; ++i) {
        const Check& c = checks[i];
        std::string_view path = c.file;
        std::size_t slash = path.find_last_of("/\\");
        if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
        // The key and the name are one field each: a blank in either becomes `_`.
        char field[160];
        // The 24 bytes kept back hold two colons and two 32-bit numbers of up to 10 digits, 22 in
        // all.
        std::size_t k = std::min(path.size(), sizeof field - 24);
        std::memcpy(field, path.data(), k);
        field[k++] = ':';
        appendDigits(field, k, c.line);
        field[k++] = ':';
        appendDigits(field, k, c.column);
        for (std::size_t j = 0; j < k; ++j)
            if (field[j] == ' ') field[j] = '_';
        put({field, k});
        put(" ");
        k = 0;
        for (std::size_t j = 0; j < c.nameLength; ++j) field[k++] = c.name[j] == ' ' ? '_' : c.name[j];
        if (c.kind == Kind::length) {
            std::memcpy(field + k, ".length", 7);
            k += 7;
        }
        put({field, k});
        // A bound that its reach excuses counts as met, whatever values were read.
        bool lowNeedless = c.reach == Reach::notLow || c.reach == Reach::neither;
        bool highNeedless = c.reach == Reach::notHigh || c.reach == Reach::neither;
        if (c.kind == Kind::real) {
            const RealCheck& r = reals[c.real];
            std::string_view least{r.least.bytes, r.least.length}, greatest{r.greatest.bytes, r.greatest.length};
            std::string_view low{r.low.bytes, r.low.length}, high{r.high.bytes, r.high.length};
            put(lowNeedless || compareReals(least, low) == 0 ? " 1 " : " 0 ");
            put(highNeedless || compareReals(greatest, high) == 0 ? "1 " : "0 ");
            put(least), put(" "), put(greatest), put(" "), put(low), put(" "), put(high);
        } else {
            // With bounds 1 to 10 and values from 1 to 7 the line ends in "1 0 1 7 1 10": low met,
            // high not, then the extremes and the bounds.
            put(lowNeedless || c.least == c.low ? " 1 " : " 0 ");
            put(highNeedless || c.greatest == c.high ? "1 " : "0 ");
            number(c.least), put(" "), number(c.greatest), put(" "), number(c.low), put(" "), number(c.high);
        }
        put("\n");
    }
    return n > room ? room : n;
}

}  // namespace checker::validate::detail
