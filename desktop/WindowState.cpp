/*
 * Reads and writes the window's state as a small JSON object, taking each value from the file only
 * after checking its type and range.
 */
#include "desktop/WindowState.h"

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/JsonText.h"
#include "engine/services/FileUtils.h"

namespace {
constexpr const char* kFile = "window.json";
constexpr int kSmallest = 100, kLargest = 16384;

bool plausible(const Json::Value& v) {
    // The type test must come first, as asInt throws on values it cannot convert, such as an
    // object.
    return v.isInt() && v.asInt() >= kSmallest && v.asInt() <= kLargest;
}
}  // namespace

WindowState loadWindowState(const std::string& dataFolder) {
    WindowState s;
    std::ifstream in(std::filesystem::path(dataFolder) / kFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json::Value v;
    if (!in || !engine::json::parse(text, v) || !v.isObject()) return s;
    // Both sides or neither: a width of 50 with a height of 800 leaves both at 0, so the launcher
    // picks its default size.
    if (plausible(v["width"]) && plausible(v["height"])) {
        s.width = v["width"].asInt();
        s.height = v["height"].asInt();
    }
    // Kept even when the sizes were refused.
    s.fullscreen = v["fullscreen"].isBool() && v["fullscreen"].asBool();
    return s;
}

bool saveWindowState(const std::string& dataFolder, const WindowState& state) {
    std::error_code ec;
    // The error is not looked at: without the folder the write below fails and reports it.
    std::filesystem::create_directories(dataFolder, ec);
    Json::Value v;
    v["width"] = state.width;
    v["height"] = state.height;
    v["fullscreen"] = state.fullscreen;
    return engine::FileUtils::writeStringToFile(Json::StyledWriter().write(v),
                                                (std::filesystem::path(dataFolder) / kFile).string());
}
