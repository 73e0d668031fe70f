// Property-list XML dictionaries (<plist><dict><key>…</key><string>…</string>…</dict></plist>) read
// as a map from key to text. Numbers and true/false become their text; nested arrays and dictionaries
// are left out.
#pragma once

#include <map>
#include <string>

namespace engine {

using ValueMap = std::map<std::string, std::string>;

struct PropertyListResult {
    ValueMap values;
    // False when the text was not well-formed XML (values then holds the pairs read before the fault)
    // or held no dictionary.
    bool complete = false;
};

PropertyListResult parsePropertyList(const std::string& xml);
// Four times the longest text we ship; laying out a much larger one takes seconds to minutes.
constexpr size_t kMaxPropertyListBytes = 64 * 1024;

// The file from the assets (or a full path); a missing file, or one larger than kMaxPropertyListBytes
// (said on stderr), gives an empty, incomplete result.
PropertyListResult readPropertyListFile(const std::string& name);

}  // namespace engine
