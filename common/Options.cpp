#include "Options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

const OptionSpec* OptionTable::find(const std::string& name) const {
    for (const OptionSpec& spec : *this)
        if (name == spec.name)
            return &spec;
    return nullptr;
}

namespace options {

namespace {

// The end of a number's text once trailing blanks are skipped: trailing blanks
// do not change what is read, so they draw no warning.
bool onlyBlanksFrom(const char* rest) {
    // The cast matters because isspace is undefined for negative char values.
    while (*rest && std::isspace(static_cast<unsigned char>(*rest)))
        rest++;
    return *rest == '\0';
}

std::string lower(const std::string& text) {
    std::string result = text;
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Edits (insertion, deletion, substitution, swap of two neighbours) from a to b.
std::size_t editDistance(const std::string& a, const std::string& b) {
    // d[i][j] holds the edits between the first i characters of a and the first j of b.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); i++)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); j++)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); i++)
        for (std::size_t j = 1; j <= b.size(); j++) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap of neighbours costs one edit, so "-sl" is 1 away from "-ls" instead of 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

} // namespace

int toInt(const std::string& text) {
    errno = 0;
    // strtoll itself saturates at the long long limits, so even longer numbers still reach the int
    // clamps below.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double toDouble(const std::string& text) {
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    // ERANGE can also signal underflow, hence the infinity test. A typed "inf" sets no ERANGE and
    // stays infinite.
    if (errno == ERANGE && std::isinf(value))
        return std::copysign(DBL_MAX, value);
    return value;
}

std::string numberText(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string valueWarning(OptionKind kind, const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    bool overflow = false;
    std::string read;
    errno = 0;
    if (kind == OptionKind::Int) {
        const long long value = std::strtoll(start, &end, 10);
        // Must be settled before toInt runs, since that resets errno.
        overflow = errno == ERANGE || value > INT_MAX || value < INT_MIN;
        read = std::to_string(toInt(text));
    } else if (kind == OptionKind::Double) {
        const double value = std::strtod(start, &end);
        overflow = errno == ERANGE && std::isinf(value);
        read = numberText(toDouble(text));
    } else {
        return "";
    }
    // Tested first, because text without a number also leaves characters unread and would pass for
    // trailing ones.
    if (end == start)
        return "not a number (read as 0)";
    if (!onlyBlanksFrom(end))
        return "trailing characters after the number (read as " + read + ")";
    if (overflow)
        return "out of range (read as " + read + ")";
    return "";
}

std::string nearestName(const std::string& name, const std::vector<std::string>& known) {
    // Names of up to four characters, dash included, allow one edit, longer ones two.
    const std::size_t limit = name.size() <= 4 ? 1 : 2;
    std::size_t best = limit + 1;
    std::string choice;
    bool tie = false;
    for (const std::string& candidate : known) {
        const std::size_t distance = editDistance(lower(name), lower(candidate));
        if (distance < best) {
            best = distance;
            choice = candidate;
            // A closer candidate cancels a tie among farther ones.
            tie = false;
        } else if (distance == best) {
            // With "-s" and "-t" known, "-x" is one edit from both, so nothing is suggested.
            tie = true;
        }
    }
    return best <= limit && !tie ? choice : "";
}

void writeHelpLines(std::ostream& out, const OptionTable& table) {
    for (const OptionSpec& spec : table) {
        std::string head = std::string("  ") + spec.name + " " + spec.argument;
        // Meanings line up at column 20; a longer head pushes its own over by two blanks.
        if (head.size() < 20)
            head.resize(20, ' ');
        else
            head += "  ";
        const std::string fallback =
            spec.defaultText ? spec.defaultText : numberText(spec.fallback);
        out << head << spec.meaning << " (default: " << fallback << ")\n";
    }
}

} // namespace options
