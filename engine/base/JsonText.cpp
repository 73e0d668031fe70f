/*
 * Measures bracket depth in one pass without recursion, then lets jsoncpp parse only text that is
 * shallow enough. The scan has to step over strings and comments, or the brackets inside them
 * would be counted.
 */
#include "engine/base/JsonText.h"

#include <exception>

namespace engine::json {

namespace {
const char kBom[] = "\xEF\xBB\xBF";
constexpr std::size_t kBomLength = 3;
}  // namespace

// Stops at limit + 1, which is enough to tell that the limit is passed. The text [{"a":[]}] gives
// 3.
int nestingDepth(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote doesn't end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '/' && next == '/') {  // a comment to the line's end: a line feed or a carriage return
            i = text.find_first_of("\r\n", i);
            if (i == std::string::npos) break;
        } else if (c == '/' && next == '*') {  // a comment to "*/"
            // Searching from i + 2 keeps the opening's own star from serving as the closing one.
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            // Moves onto the closing slash; the loop's own step then passes it.
            ++i;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest && (deepest = depth) > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closing brackets are ignored, since a negative depth would hide later openings
            // from the count.
            --depth;
        }
    }
    return deepest;
}

bool parse(const std::string& text, Json::Value& out, std::string* error) {
    out = Json::Value();
    // A text shorter than the mark simply doesn't match.
    const bool bom = text.compare(0, kBomLength, kBom) == 0;
    const std::string body = bom ? text.substr(kBomLength) : text;
    if (nestingDepth(body) > kMaxDepth) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        Json::Reader reader;
        if (reader.parse(body, out, true)) return true;
        if (error) *error = reader.getFormattedErrorMessages();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    // The parser may have filled out in part before it failed.
    out = Json::Value();
    return false;
}

}  // namespace engine::json
