#include "SolutionText.h"

#include <cctype>
#include <sstream>

#include "NumberText.h"

namespace {

const std::string HEADER_START = "#sequence of ";
const std::string FINAL_START = "Final solution: ";
const std::string ROUTE_START = "Route #";

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline cuts at the newline only, so CRLF input leaves a '\r' that would make an empty
        // line look non-blank to parse.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        result.push_back(line);
    }
    return result;
}

std::string where(int lineNumber) {
    return "line " + std::to_string(lineNumber) + ": ";
}

// Appends the node numbers of one line; fails on the first token that is not one.
bool readNodes(const std::string& line, int lineNumber, std::vector<int>& nodes,
               std::string& error) {
    std::istringstream in(line);
    std::string token;
    while (in >> token) {
        int node = 0;
        if (!parseInt(token, node)) {
            error = where(lineNumber) + "'" + token + "' is not a node number";
            return false;
        }
        nodes.push_back(node);
    }
    return true;
}

} // namespace

bool SolutionText::parse(const std::string& text, std::string& error) {
    const std::vector<std::string> lines = splitLines(text);
    for (const std::string& line : lines)
        if (line.compare(0, ROUTE_START.size(), ROUTE_START) == 0)
            return readRoutes(lines, error);
    int header = -1; // index of the last header line
    for (std::size_t k = 0; k < lines.size(); k++) {
        if (lines[k].compare(0, HEADER_START.size(), HEADER_START) == 0)
            header = static_cast<int>(k);
        if (lines[k].compare(0, FINAL_START.size(), FINAL_START) == 0)
            readFinalLine(lines[k]);
    }

    if (header >= 0) {
        hasHeader = true;
        if (!readHeader(lines[header], header + 1, error))
            return false;
        const std::size_t next = static_cast<std::size_t>(header) + 1;
        if (next >= lines.size() || lines[next].find_first_not_of(" \t") == std::string::npos) {
            error = where(header + 2) + "no sequence after the \"#sequence of\" header";
            return false;
        }
        if (lines[next].find('\t') != std::string::npos) {
            error =
                where(header + 2) +
                "expected the one-line sequence after the header (tabulated forms are not read)";
            return false;
        }
        if (!readNodes(lines[next], header + 2, nodes, error))
            return false;
    } else {
        for (std::size_t k = 0; k < lines.size(); k++)
            if (!readNodes(lines[k], static_cast<int>(k) + 1, nodes, error)) {
                error += " (and the input has no \"#sequence of\" header)";
                return false;
            }
        if (nodes.empty()) {
            error = "the input holds no node numbers";
            return false;
        }
    }

    // The sequence starts at the depot; a bare sequence may leave it out.
    if (nodes.front() != 0)
        nodes.insert(nodes.begin(), 0);
    return true;
}

namespace {

bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The non-blank word at from, or "" (and from unchanged) when there is none.
std::string wordAt(const std::string& line, std::size_t& from) {
    std::size_t end = from;
    while (end < line.size() && !isBlank(line[end]))
        end++;
    std::string word = line.substr(from, end - from);
    from = end;
    return word;
}

// Moves from only on a match, so it never passes the end of the line, where compare would throw.
bool literalAt(const std::string& line, std::size_t& from, const std::string& literal) {
    if (line.compare(from, literal.size(), literal) != 0)
        return false;
    from += literal.size();
    return true;
}

// "#sequence of N customers and K depots:" and trailing blanks, read by hand
// (a regular expression recurses once per character and overflows the stack
// on a long line).
bool splitHeader(const std::string& line, std::string& nodes, std::string& depots) {
    std::size_t at = 0;
    // The order matters, as each step starts where the previous one stopped. Blanks must be
    // single: a second one after "of" yields an empty word and fails.
    if (!literalAt(line, at, "#sequence of ") || (nodes = wordAt(line, at)).empty() ||
        !literalAt(line, at, " customers and ") || (depots = wordAt(line, at)).empty() ||
        !literalAt(line, at, " depots:"))
        return false;
    while (at < line.size() && isBlank(line[at]))
        at++;
    return at == line.size();
}

} // namespace

bool SolutionText::readHeader(const std::string& line, int lineNumber, std::string& error) {
    std::string nodesText, depotsText;
    if (!splitHeader(line, nodesText, depotsText) || !parseInt(nodesText, headerNodes) ||
        !parseInt(depotsText, headerDepots)) {
        error = where(lineNumber) +
                "malformed header, expected \"#sequence of N customers and K depots:\"";
        return false;
    }
    return true;
}

void SolutionText::readFinalLine(const std::string& line) {
    // "Final solution: COST Depots: K time: T"
    std::istringstream in(line.substr(FINAL_START.size()));
    std::string cost, depotsLabel, depots;
    int routes = 0;
    double value = 0;
    // The number in value only proves that cost is numeric; the text itself is kept. "Final
    // solution: 812.5 Depots: 4 time: 3" gives "812.5" and 4, and whatever follows the depot
    // figure is ignored.
    if (in >> cost >> depotsLabel >> depots && depotsLabel == "Depots:" &&
        parseDouble(cost, value) && parseInt(depots, routes)) {
        finalCost = cost;
        finalDepots = routes;
    } else {
        // A malformed later line wipes the figures of an earlier good one, so both describe the
        // last such line or are both absent.
        finalCost.reset();
        finalDepots.reset();
    }
}

namespace {

// A line of a VRPLIB solution other than a route: a key ("Cost", "Time:", ...) and
// its value, or blank.
bool isKeyLine(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos)
        return true;
    const std::size_t start = at;
    while (at < line.size() &&
           (std::isalpha(static_cast<unsigned char>(line[at])) || line[at] == '_'))
        at++;
    // A misspelt route line is an error, not a key.
    return at > start && line.compare(start, at - start, "Route") != 0 &&
           (at == line.size() || line[at] == ':' || isBlank(line[at]));
}

} // namespace

// "Route #1: 3 1 4" per route, numbered from 1 in order; the depot is left out of
// the routes, and the other lines hold a key and a value (the cost), not read.
bool SolutionText::readRoutes(const std::vector<std::string>& lines, std::string& error) {
    vrplib = true;
    nodes.assign(1, 0);
    int routes = 0;
    for (std::size_t k = 0; k < lines.size(); k++) {
        const std::string& line = lines[k];
        const int lineNumber = static_cast<int>(k) + 1;
        if (line.compare(0, ROUTE_START.size(), ROUTE_START) != 0) {
            if (isKeyLine(line))
                continue;
            error = where(lineNumber) + "expected \"Route #K: NODES\" or a \"KEY VALUE\" line";
            return false;
        }
        const std::size_t colon = line.find(':');
        int number = 0;
        if (colon == std::string::npos ||
            !parseInt(line.substr(ROUTE_START.size(), colon - ROUTE_START.size()), number) ||
            number != routes + 1) {
            error = where(lineNumber) + "expected \"Route #" + std::to_string(routes + 1) + ":\"";
            return false;
        }
        if (routes++ > 0)
            nodes.push_back(0);
        const std::size_t first = nodes.size();
        if (!readNodes(line.substr(colon + 1), lineNumber, nodes, error))
            return false;
        for (std::size_t p = first; p < nodes.size(); p++)
            if (nodes[p] == 0) {
                error = where(lineNumber) + "the depot (node 0) inside a route; a route lists "
                                            "its customers only";
                return false;
            }
    }
    return true;
}
