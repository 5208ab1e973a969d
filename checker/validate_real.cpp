// The validators' reals: read as text and checked against their bounds in exact decimal.
#include <algorithm>
#include <cstring>

#include "checker/detail/validate.h"

namespace checker::validate {

// Reals: the text read, checked in exact decimal.

namespace {

// The readers' shared parts (checker/detail/validate.h), and the stream's own.
using namespace detail;
using checker::detail::consumed;

// A real in a canonical form: its significant digits, with no leading nor trailing zero,
// and where the point stands among them (digits before it, negative when zeros follow
// the point first). Zero has no digits.
struct Canonical {
    bool negative;
    const char* intDigits;   // the digits before the point, as written
    std::size_t intCount;
    const char* fracDigits;  // after it
    std::size_t fracCount;
    std::int64_t exponent;   // the power of ten written after them
};

// The digit at index i of the written digits, int part then fraction.
char digitOf(const Canonical& c, std::size_t i) {
    return i < c.intCount ? c.intDigits[i] : c.fracDigits[i - c.intCount];
}

// The significant digits' span and the point's place: first significant digit index,
// count, and the power of ten of the first (1 for 1.5, 0 for 0.5, -1 for 0.05).
struct Significant {
    std::size_t first;
    std::size_t count;
    std::int64_t power;
};

Significant significant(const Canonical& c) {
    std::size_t total = c.intCount + c.fracCount;
    std::size_t first = 0;
    while (first < total && digitOf(c, first) == '0') ++first;
    std::size_t last = total;
    while (last > first && digitOf(c, last - 1) == '0') --last;
    if (first == last) return {0, 0, 0};
    return {first, last - first,
            static_cast<std::int64_t>(c.intCount) - static_cast<std::int64_t>(first) + c.exponent};
}

int compareCanonical(const Canonical& a, const Canonical& b) {
    Significant sa = significant(a), sb = significant(b);
    int signA = sa.count == 0 ? 0 : (a.negative ? -1 : 1);
    int signB = sb.count == 0 ? 0 : (b.negative ? -1 : 1);
    if (signA != signB) return signA < signB ? -1 : 1;
    if (signA == 0) return 0;
    int magnitude = 0;
    if (sa.power != sb.power) {
        magnitude = sa.power < sb.power ? -1 : 1;
    } else {
        std::size_t n = std::min(sa.count, sb.count);
        for (std::size_t i = 0; i < n && magnitude == 0; ++i) {
            char da = digitOf(a, sa.first + i), db = digitOf(b, sb.first + i);
            if (da != db) magnitude = da < db ? -1 : 1;
        }
        if (magnitude == 0 && sa.count != sb.count) magnitude = sa.count < sb.count ? -1 : 1;
    }
    return signA * magnitude;
}

// What is wrong with a real's text, or `none`.
enum class RealFault { none, malformed, negativeZero, exponent, leadingPoint, trailingPoint, leadingZero };

// Splits `text` into a canonical real, by the forms allowed; the exponent saturates far
// beyond any bound, which keeps the comparison right.
RealFault parseReal(std::string_view text, const RealForms& forms, Canonical& c, bool& hasPoint) {
    std::size_t i = 0, n = text.size();
    c = {};
    c.negative = i < n && text[i] == '-';
    i += c.negative;
    std::size_t intStart = i;
    while (i < n && isDigit(static_cast<unsigned char>(text[i]))) ++i;
    c.intDigits = text.data() + intStart;
    c.intCount = i - intStart;
    hasPoint = i < n && text[i] == '.';
    if (hasPoint) {
        ++i;
        std::size_t fracStart = i;
        while (i < n && isDigit(static_cast<unsigned char>(text[i]))) ++i;
        c.fracDigits = text.data() + fracStart;
        c.fracCount = i - fracStart;
    }
    if (c.intCount == 0 && c.fracCount == 0) return RealFault::malformed;
    bool withExponent = i < n && (text[i] == 'e' || text[i] == 'E');
    if (withExponent) {
        ++i;
        bool negative = i < n && text[i] == '-';
        if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
        std::size_t start = i;
        std::int64_t e = 0;
        for (; i < n && isDigit(static_cast<unsigned char>(text[i])); ++i)
            if (e < 1'000'000'000'000) e = e * 10 + (text[i] - '0');
        if (i == start) return RealFault::malformed;
        c.exponent = negative ? -e : e;
    }
    if (i != n) return RealFault::malformed;
    if (withExponent && !forms.exponent) return RealFault::exponent;
    if (c.intCount == 0 && !forms.leadingPoint) return RealFault::leadingPoint;
    if (hasPoint && c.fracCount == 0 && !forms.trailingPoint) return RealFault::trailingPoint;
    if (c.intCount > 1 && c.intDigits[0] == '0') return RealFault::leadingZero;
    if (c.negative && significant(c).count == 0 && !(hasPoint ? forms.negativeZeroDecimals : forms.negativeZero))
        return RealFault::negativeZero;
    return RealFault::none;
}

// A bound given by the validator: a real of the plain form.
Canonical boundOf(std::string_view name, std::string_view text) {
    Canonical c{};
    bool point = false;
    if (parseReal(text, RealForms{.negativeZero = true, .negativeZeroDecimals = true}, c, point) != RealFault::none || c.intCount > 40) {
        Message m{};
        m.add("a bound of ");
        m.add(name);
        m.add(" is no plain real of at most 40 digits before its point: ");
        m.addQuoted(text);
        fault(m.text());
    }
    return c;
}

}  // namespace

int detail::compareReals(std::string_view a, std::string_view b) {
    Canonical ca{}, cb{};
    bool point = false;
    RealForms any{true, true, true, true, true};
    parseReal(a, any, ca, point);
    parseReal(b, any, cb, point);
    return compareCanonical(ca, cb);
}

std::size_t real(std::string_view name, std::string_view low, std::string_view high, int minDecimals,
                 int maxDecimals, RealForms forms, char* into, Reach reach, Where where) {
    Canonical lowValue = boundOf(name, low), highValue = boundOf(name, high);
    checkOrder(name, compareCanonical(lowValue, highValue) <= 0);
    if (minDecimals < 0 || maxDecimals > 40 || minDecimals > maxDecimals)
        fault("the decimals of a real must range within 0 to 40, in order");
    std::uint64_t at = consumed(file);
    int first = lookAhead();
    if (first < 0 || !inToken(static_cast<unsigned char>(first))) expected(name, "a real");
    gather();
    std::string_view text = token.kept();
    bool complete = token.length <= TokenRoom;
    Canonical value{};
    bool hasPoint = false;
    RealFault form = complete ? parseReal(text, forms, value, hasPoint) : RealFault::malformed;
    if (form != RealFault::none) {
        Message m{};
        m.add(name);
        m.add(": a real expected, ");
        m.addQuoted(text, !complete);
        m.add(" found");
        switch (form) {
        case RealFault::negativeZero: m.add(" (a negative zero)"); break;
        case RealFault::exponent: m.add(" (an exponent)"); break;
        case RealFault::leadingPoint: m.add(" (no digit before the point)"); break;
        case RealFault::trailingPoint: m.add(" (no digit after the point)"); break;
        case RealFault::leadingZero: m.add(" (a leading zero)"); break;
        default: break;
        }
        detail::rejectAt(at, m.text());
    }
    int above = compareCanonical(value, highValue) > 0;
    if (above || compareCanonical(value, lowValue) < 0) {
        Message m{};
        m.add(name);
        m.add(" = ");
        m.add(text.substr(0, 60));
        if (text.size() > 60) m.add("...");
        m.add(above ? " is above " : " is below ");
        m.add(above ? high : low);
        detail::rejectAt(at, m.text());
    }
    if (value.fracCount < static_cast<std::size_t>(minDecimals) || value.fracCount > static_cast<std::size_t>(maxDecimals)) {
        Message m{};
        m.add(name);
        m.add(" = ");
        m.add(text.substr(0, 60));
        if (text.size() > 60) m.add("...");
        m.add(" has ");
        m.addNumber(static_cast<std::int64_t>(value.fracCount));
        m.add(value.fracCount == 1 ? " decimal, " : " decimals, ");
        m.addNumber(minDecimals);
        if (maxDecimals != minDecimals) m.add(" to "), m.addNumber(maxDecimals);
        m.add(" expected");
        detail::rejectAt(at, m.text());
    }
    if (into) std::memcpy(into, text.data(), std::min<std::size_t>(text.size(), 128));
    if (detail::reportPath) detail::noteReal(where, name, reach, low, high, text);
    return text.size();
}

}  // namespace checker::validate
