#ifndef FOUNDATION_COMMAND_LINE_H
#define FOUNDATION_COMMAND_LINE_H

#include <string>
#include <vector>

namespace foundation_test {

// An argc/argv pair built from words, the first being the command name.
class CommandLine {
  public:
    explicit CommandLine(std::vector<std::string> words) : words_(std::move(words)) {
        for (std::string& word : words_)
            pointers_.push_back(word.data());
        pointers_.push_back(nullptr);
    }
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return pointers_.data(); }

  private:
    std::vector<std::string> words_; // the command name and its arguments
    std::vector<char*> pointers_;    // argv: one pointer per word, then a null pointer
};

} // namespace foundation_test

#endif
