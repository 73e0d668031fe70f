/*
 * Writes and reads one snapshot file in the opened folder; an empty folder name turns both off.
 */
#include "host/CloudSave.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"

std::string CloudSave::path() const {
    return (std::filesystem::path(folder_) / kFileName).string();
}

bool CloudSave::keep(const std::string& snapshot) const {
    if (folder_.empty()) return false;
    std::error_code ec;
    // With ec a failure does not throw here; the result of the write below is what the caller
    // gets.
    std::filesystem::create_directories(folder_, ec);
    return engine::Engine::get().files().writeStringToFile(snapshot, path());
}

std::optional<std::string> CloudSave::kept() const {
    if (folder_.empty()) return std::nullopt;
    std::string text = engine::Engine::get().files().getStringFromFile(path());
    if (text.empty()) return std::nullopt;
    return text;
}
