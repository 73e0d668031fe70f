// Reading a host log: one JSON object a line.
#pragma once

#include <json/json.h>

#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<Json::Value> readHostLog(const std::string& path) {
    std::vector<Json::Value> lines;
    std::ifstream in(path);
    Json::Reader reader;
    for (std::string line; std::getline(in, line);) {
        Json::Value v;
        if (reader.parse(line, v)) lines.push_back(v);
    }
    return lines;
}

// The lines whose `kind` member ("method", "entry", "host") is `name`.
inline std::vector<Json::Value> linesOf(const std::vector<Json::Value>& log, const std::string& kind,
                                        const std::string& name) {
    std::vector<Json::Value> out;
    for (auto& v : log)
        if (v.get(kind, "").asString() == name) out.push_back(v["args"]);
    return out;
}

// Whether a line of that kind and name is in the log, with `first` as its first argument when given.
inline bool hasLine(const std::vector<Json::Value>& log, const std::string& kind, const std::string& name,
                    const std::string& first = "") {
    for (auto& a : linesOf(log, kind, name))
        if (first.empty() || (a[0].isString() ? a[0].asString() : std::to_string(a[0].asInt())) == first)
            return true;
    return false;
}

}  // namespace testing_support
