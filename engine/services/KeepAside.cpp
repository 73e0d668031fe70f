#include "engine/services/KeepAside.h"

#include <cstdio>
#include <filesystem>

namespace engine {

std::string keptAsideName(const std::string& path, int generation) {
    std::string name = path + kKeptAsideSuffix;
    if (generation > 1) name += "." + std::to_string(generation);
    return name;
}

bool keepAside(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return false;
    std::remove(keptAsideName(path, kKeptAsideCopies).c_str());
    for (int g = kKeptAsideCopies - 1; g >= 1; --g)
        std::rename(keptAsideName(path, g).c_str(), keptAsideName(path, g + 1).c_str());
    return std::rename(path.c_str(), keptAsideName(path).c_str()) == 0;
}

}  // namespace engine
