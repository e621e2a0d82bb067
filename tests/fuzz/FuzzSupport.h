#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "ProcessExit.h"

// What the fuzz targets share: an ending of the process (a refused input, the
// help) becomes an exception the target catches, and what the code writes to
// the standard streams is discarded, so that the harness keeps running and
// keeps its own output readable. Sanitizer reports go to file descriptor 2
// directly and stay visible.
namespace fuzz_support {

struct Ended {
    int status; // the status the process would have ended with
};

[[noreturn]] inline void throwEnded(int status) {
    throw Ended{status};
}

// A stream buffer that takes every character and keeps none.
class Discard : public std::streambuf {
  protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Whether an instance file could build node matrices beyond maxBytes: every
// node but the depot takes a window pair of its record, so the node count is at
// most half the numbers in the file, and its two node-by-node matrices take 9
// bytes a cell. Such files are left out: the allocation is the model's, and the
// harness's memory limit would report it.
inline bool mayBeTooLarge(const std::string& instance, double maxBytes) {
    std::istringstream in(instance);
    std::string word;
    double numbers = 0;
    while (in >> word)
        numbers++;
    const double nodes = numbers / 2 + 1;
    return nodes * nodes * 9 > maxBytes;
}

inline void setUp() {
    static Discard discard;
    std::cout.rdbuf(&discard);
    std::cerr.rdbuf(&discard);
    setEndHook(throwEnded);
}

} // namespace fuzz_support

#endif
