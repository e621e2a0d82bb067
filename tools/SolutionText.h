#ifndef SOLUTION_TEXT_H
#define SOLUTION_TEXT_H

#include <optional>
#include <string>
#include <vector>

// The solution found in a checker input: either a program's whole output, whose
// sequence is the line after the last "#sequence of N customers and K depots:"
// header, a bare sequence of node numbers, or a VRPLIB solution ("Route #1: 3 1 4"
// lines; the depot left out, a further visit of a customer named by its node).
class SolutionText {
  public:
    // Reads the text. On malformed input it returns false and puts a one-line
    // reason into error.
    bool parse(const std::string& text, std::string& error);

    std::vector<int> nodes;               // the sequence, starting with the depot (0)
    bool hasHeader = false;               // the sequence followed a "#sequence of" header
    int headerNodes = 0;                  // N of that header: the node count, depot included
    int headerDepots = 0;                 // K of that header: the number of routes
    std::optional<std::string> finalCost; // cost of the last "Final solution:" line, as written
    std::optional<int> finalDepots;       // depot figure of that line
    bool vrplib = false;                  // the input held "Route #K:" lines

  private:
    bool readHeader(const std::string& line, int lineNumber, std::string& error);
    void readFinalLine(const std::string& line);
    bool readRoutes(const std::vector<std::string>& lines, std::string& error);
};

#endif
