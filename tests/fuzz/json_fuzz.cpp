// The JSON reader every outside document goes through.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value v;
    std::string error;
    engine::json::parse(text, v, &error);
    engine::json::nestingDepth(text);
    return 0;
}
