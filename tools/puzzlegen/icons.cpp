/*
 * Reads the two text inputs of the generator, the tab-separated icon list and the lists of icon
 * names, into vectors in file order. Blank lines are skipped but still counted, so the line number
 * in an error message matches the file. Any error ends the program, so callers get a complete list
 * or none.
 */
#include "icons.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace celloma::puzzlegen {

std::vector<Icon> loadIcons(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the icon list\n", path.c_str());
        std::exit(1);
    }
    constexpr int kFields = 5;
    std::vector<Icon> icons;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::stringstream stream(line);
        // An empty field between tabs is kept, but nothing is added after a trailing tab, so a
        // line whose last field is empty counts four and is refused.
        for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
        if (fields.size() != kFields) {
            std::fprintf(stderr, "%s:%d: expected %d tab-separated fields, found %zu\n", path.c_str(),
                         lineNumber, kFields, fields.size());
            std::exit(1);
        }
        icons.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return icons;
}

std::vector<std::string> loadNameList(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the name list\n", path.c_str());
        std::exit(1);
    }
    std::vector<std::string> names;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        // Cuts the comment before the blanks are trimmed, so "mdi:car  # note" leaves "mdi:car".
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (line.empty()) continue;
        if (line.find(':') == std::string::npos) {
            std::fprintf(stderr, "%s:%d: expected set:name, found '%s'\n", path.c_str(), lineNumber,
                         line.c_str());
            std::exit(1);
        }
        names.push_back(line);
    }
    return names;
}

}  // namespace celloma::puzzlegen
