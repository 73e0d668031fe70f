// Reading what a driver run leaves behind: whole files, JSON files, and nodes of a scene-graph dump.
#pragma once

#include <json/json.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline Json::Value readJson(const std::string& path) {
    Json::Value v;
    Json::Reader().parse(readText(path), v);
    return v;
}

// The first node of a dump, in draw order, that `pred` accepts.
inline const Json::Value* findNode(const Json::Value& node,
                                   const std::function<bool(const Json::Value&)>& pred) {
    if (pred(node)) return &node;
    for (const auto& c : node["children"])
        if (auto* f = findNode(c, pred)) return f;
    return nullptr;
}
inline const Json::Value* findClass(const Json::Value& node, const std::string& cls) {
    return findNode(node, [&](const Json::Value& n) { return n["class"].asString() == cls; });
}

}  // namespace testing_support
