/*
 * Shifts the numbered copies of a file up by one and renames the file itself into the newest
 * place, optionally logging the outcome.
 */
#include "engine/services/KeepAside.h"

#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {

std::string keptAsideName(const std::string& path, int generation) {
    std::string name = path + kKeptAsideSuffix;
    if (generation > 1) name += "." + std::to_string(generation);
    return name;
}

bool keepAside(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the name itself, so even a link whose target is gone counts as
    // present and is moved.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return false;
    std::remove(keptAsideName(path, kKeptAsideCopies).c_str());
    // Goes from old to new, 2 to 3 and then 1 to 2; the other way round would overwrite copies. A
    // gap in the row only makes its rename fail, which is ignored.
    for (int g = kKeptAsideCopies - 1; g >= 1; --g)
        std::rename(keptAsideName(path, g).c_str(), keptAsideName(path, g + 1).c_str());
    return std::rename(path.c_str(), keptAsideName(path).c_str()) == 0;
}

bool keepAsideAndSay(const std::string& path, const char* tag, const char* why) {
    const bool moved = keepAside(path);
    const std::string name = std::filesystem::path(path).filename().string();
    if (moved)
        logLine(tag, "%s is %s; kept as %s%s", name.c_str(), why, name.c_str(), kKeptAsideSuffix);
    else
        logLine(tag, "%s is %s; left in place and not written", name.c_str(), why);
    return moved;
}

}  // namespace engine
