// The property-list XML reader (the terms texts) on any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/services/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::parsePropertyList(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
