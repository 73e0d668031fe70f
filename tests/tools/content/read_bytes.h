// Whole-file reads for the content checks.
#pragma once

#include <optional>
#include <string>

namespace content_test {

// The file's bytes, or nothing when it cannot be opened.
std::optional<std::string> readBytes(const std::string& path);

inline std::string assetPath(const std::string& relative) {
    return std::string(CELLOMA_ASSETS_DIR) + "/" + relative;
}

}  // namespace content_test
