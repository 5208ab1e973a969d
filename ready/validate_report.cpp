// validate-report REPORT...: merges the constraints reports of a test set, each file given
// or every file in the folders given (and their folders), and prints the merged report on
// standard output in the same line form:
//   KEY NAME MIN_REACHED MAX_REACHED MIN_SEEN MAX_SEEN LOW HIGH
// For each test group (the folder a report lies in) and then for all tests together, it
// lists on standard error every bound that no test of the group reaches. Exit 0 when the
// reports were read, 1 when one cannot be read or holds a line of another form.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A number of a report: an integer or a real, as its exact decimal text, with an exponent
// where the validator allowed one.
struct Decimal {
    bool negative = false;
    std::string digits;     // significant digits, no leading nor trailing zero; empty for 0
    long long power = 0;    // the power of ten of the first digit
};

bool parseDecimal(const std::string& text, Decimal& d) {
    std::size_t i = 0, n = text.size();
    d = {};
    d.negative = i < n && text[i] == '-';
    i += d.negative;
    std::string whole, fraction;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) whole += text[i++];
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) fraction += text[i++];
    }
    if (whole.empty() && fraction.empty()) return false;
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool minus = i < n && text[i] == '-';
        if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
        std::size_t start = i;
        for (; i < n && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            if (exponent < 1'000'000'000'000LL) exponent = exponent * 10 + (text[i] - '0');
        if (i == start) return false;
        if (minus) exponent = -exponent;
    }
    if (i != n) return false;
    std::string all = whole + fraction;
    std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) return true;
    std::size_t last = all.find_last_not_of('0');
    d.digits = all.substr(first, last - first + 1);
    d.power = static_cast<long long>(whole.size()) - static_cast<long long>(first) + exponent;
    return true;
}

int compare(const Decimal& a, const Decimal& b) {
    int sa = a.digits.empty() ? 0 : (a.negative ? -1 : 1);
    int sb = b.digits.empty() ? 0 : (b.negative ? -1 : 1);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    int magnitude = a.power != b.power ? (a.power < b.power ? -1 : 1) : a.digits.compare(b.digits);
    magnitude = magnitude < 0 ? -1 : magnitude > 0 ? 1 : 0;
    return sa * magnitude;
}

// One check's line, merged over reports.
struct Check {
    std::string name;
    bool lowReached = false, highReached = false;
    std::string least, greatest, low, high;  // texts as read
};

struct Merge {
    std::map<std::string, Check> checks;  // by key
    std::vector<std::string> order;       // keys in the order first seen
};

bool number(const std::string& text, Decimal& d) { return parseDecimal(text, d); }

void mergeLine(Merge& merge, const std::string& key, const Check& line) {
    auto found = merge.checks.find(key);
    if (found == merge.checks.end()) {
        merge.checks.emplace(key, line);
        merge.order.push_back(key);
        return;
    }
    Check& c = found->second;
    Decimal a, b;
    c.lowReached = c.lowReached || line.lowReached;
    c.highReached = c.highReached || line.highReached;
    // The least of the least and the greatest of the greatest.
    number(line.least, a), number(c.least, b);
    if (compare(a, b) < 0) c.least = line.least;
    number(line.greatest, a), number(c.greatest, b);
    if (compare(a, b) > 0) c.greatest = line.greatest;
    // A check whose bounds differ between runs (a group's flags) keeps the widest.
    number(line.low, a), number(c.low, b);
    if (compare(a, b) < 0) c.low = line.low;
    number(line.high, a), number(c.high, b);
    if (compare(a, b) > 0) c.high = line.high;
}

bool readReport(const std::filesystem::path& path, Merge& group, Merge& all) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "validate-report: cannot read " << path.string() << "\n";
        return false;
    }
    std::string text;
    for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
        if (text.empty()) continue;
        std::istringstream fields(text);
        std::string key, lowFlag, highFlag, rest;
        Check c;
        Decimal d;
        bool good = static_cast<bool>(fields >> key >> c.name >> lowFlag >> highFlag >> c.least >> c.greatest >>
                                      c.low >> c.high) &&
                    !(fields >> rest) && (lowFlag == "0" || lowFlag == "1") && (highFlag == "0" || highFlag == "1") &&
                    number(c.least, d) && number(c.greatest, d) && number(c.low, d) && number(c.high, d);
        if (!good) {
            std::cerr << "validate-report: " << path.string() << ":" << lineNumber
                      << ": not KEY NAME MIN_REACHED MAX_REACHED MIN_SEEN MAX_SEEN LOW HIGH\n";
            return false;
        }
        c.lowReached = lowFlag == "1";
        c.highReached = highFlag == "1";
        mergeLine(group, key, c);
        mergeLine(all, key, c);
    }
    return true;
}

void listUnreached(const std::string& group, const Merge& merge) {
    for (const std::string& key : merge.order) {
        const Check& c = merge.checks.at(key);
        if (!c.lowReached)
            std::cerr << group << ": " << c.name << " (" << key << ") never reaches its lower bound " << c.low
                      << "; least seen " << c.least << "\n";
        if (!c.highReached)
            std::cerr << group << ": " << c.name << " (" << key << ") never reaches its upper bound " << c.high
                      << "; greatest seen " << c.greatest << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: validate-report REPORT_OR_FOLDER...\n";
        return 1;
    }
    std::vector<std::filesystem::path> files;
    for (int k = 1; k < argc; ++k) {
        std::filesystem::path path = argv[k];
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
                if (entry.is_regular_file()) found.push_back(entry.path());
            if (error) {
                std::cerr << "validate-report: cannot list " << path.string() << "\n";
                return 1;
            }
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else {
            files.push_back(path);
        }
    }
    std::map<std::string, Merge> groups;
    std::vector<std::string> groupOrder;
    Merge all;
    for (const auto& file : files) {
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        const std::string group = folder.string();
        if (!groups.count(group)) groupOrder.push_back(group);
        if (!readReport(file, groups[group], all)) return 1;
    }
    for (const std::string& key : all.order) {
        const Check& c = all.checks.at(key);
        std::cout << key << ' ' << c.name << ' ' << c.lowReached << ' ' << c.highReached << ' ' << c.least << ' '
                  << c.greatest << ' ' << c.low << ' ' << c.high << '\n';
    }
    for (const std::string& group : groupOrder) listUnreached(group, groups[group]);
    listUnreached("all tests", all);
    std::cout.flush();
    return std::cout ? 0 : 1;
}
