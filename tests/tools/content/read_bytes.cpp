/*
 * Copies a file's bytes unchanged into a string; an empty file gives an empty string, not nullopt.
 */
#include "read_bytes.h"

#include <fstream>
#include <sstream>

namespace content_test {

std::optional<std::string> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace content_test
