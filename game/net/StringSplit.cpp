/*
 * Scans once, cutting at any one delimiter character: with "|", "a||b|" gives "a" and "b", and
 * empty text gives no pieces.
 */
#include "game/net/StringSplit.h"

std::vector<std::string> stringSplit(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(delimiters, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}
