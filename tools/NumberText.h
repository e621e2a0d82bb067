#ifndef NUMBER_TEXT_H
#define NUMBER_TEXT_H

#include <string>

// Strict conversions of a whole token: no blanks, no trailing characters, no overflow.
bool parseInt(const std::string& text, int& value);
// Accepts finite reals only.
bool parseDouble(const std::string& text, double& value);

#endif
