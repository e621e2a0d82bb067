/*
 * Converts a whole token to an int or a double, leaving value untouched when the token is refused.
 */
#include "NumberText.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Needed because strtol and strtod skip leading blanks, and an empty text would pass the end test
// as 0.
bool startsCleanly(const std::string& text) {
    return !text.empty() && !std::isspace(static_cast<unsigned char>(text[0]));
}

} // namespace

bool parseInt(const std::string& text, int& value) {
    if (!startsCleanly(text))
        return false;
    char* end = nullptr;
    // The C functions set errno on overflow but do not clear it on success.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parseDouble(const std::string& text, double& value) {
    if (!startsCleanly(text))
        return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", hence the finite test.
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}
