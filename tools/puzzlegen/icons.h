// The icon list written by extract_icons.mjs.
#pragma once

#include <string>
#include <vector>

namespace celloma::puzzlegen {

struct Icon {
    std::string set;       // icon set, e.g. "game-icons"
    std::string name;      // name within the set
    std::string category;  // the set's own category, empty where it has none
    std::string viewBox;   // "left top width height"
    std::string body;      // SVG elements inside the root
    std::string id() const { return set + ":" + name; }
};

// Reads the list; exits with a message naming the file and line on a malformed line.
std::vector<Icon> loadIcons(const std::string& path);
// Names ("set:name"), one a line, '#' starts a comment.
std::vector<std::string> loadNameList(const std::string& path);

}  // namespace celloma::puzzlegen
