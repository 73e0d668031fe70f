// The JSON reader every outside document goes through: it never throws, and nothing it accepts is nested
// deeper than its limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/JsonText.h"

namespace {
int depthOf(const Json::Value& v) {
    if (!v.isArray() && !v.isObject()) return 0;
    int deepest = 0;
    for (const Json::Value& child : v) deepest = std::max(deepest, depthOf(child));
    return deepest + 1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value v;
    std::string error;
    if (engine::json::parse(text, v, &error) && depthOf(v) > engine::json::kMaxDepth) std::abort();
    engine::json::nestingDepth(text);
    return 0;
}
