/*
 * Keeps settings as one JSON object in memory, loaded from the writable folder at first use and
 * written back by flush. Getters and setters alike go through values(), which does the loading;
 * setters change memory only. blocked_ connects loading with flush: it is set when a file that
 * could not be used also could not be moved aside, and flush then refuses to write.
 */
#include "engine/services/Settings.h"

#include <json/json.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/base/JsonText.h"
#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeepAside.h"

namespace engine {

const char* Settings::kFileName = "UserDefault.json";

namespace {

// There in some form (a file, a link, a folder), readable or not.
bool present(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

Settings::Settings() = default;
Settings::~Settings() = default;

// A missing or empty file gives an empty object, and flush may write. Damaged text, or something
// present that cannot be read, such as a folder at that name, is moved aside first. The object
// exists in every case, so settings work in memory even while writing is blocked.
Json::Value& Settings::values() {
    if (!values_) {
        values_ = std::make_unique<Json::Value>(Json::objectValue);
        blocked_ = false;
        auto& files = Engine::get().files();
        const std::string path = files.getWritablePath() + kFileName;
        std::vector<uint8_t> bytes;
        const bool read = files.getDataFromFile(path, bytes);
        const std::string text(bytes.begin(), bytes.end());
        Json::Value parsed;
        if (!text.empty() && json::parse(text, parsed) && parsed.isObject()) {
            *values_ = parsed;
        } else if (!text.empty() || (!read && present(path))) {
            // Moved aside before a flush replaces it; one that cannot be moved is never written over.
            blocked_ = !keepAsideAndSay(path, "settings", text.empty() ? "unreadable" : "damaged");
        }
    }
    return *values_;
}

std::string Settings::getStringForKey(const std::string& key, const std::string& def) {
    // The const lookup returns null for a missing key; the non-const one would insert the key, and
    // the next flush would save it.
    const Json::Value& v = std::as_const(values())[key];
    return v.isString() ? v.asString() : def;
}

int Settings::getIntegerForKey(const std::string& key, int def) {
    // A value of another type gives the default instead of being converted: the text "3" or the
    // number 3.5 yields `def`.
    const Json::Value& v = std::as_const(values())[key];
    return v.isInt() ? v.asInt() : def;
}

bool Settings::getBoolForKey(const std::string& key, bool def) {
    const Json::Value& v = std::as_const(values())[key];
    return v.isBool() ? v.asBool() : def;
}

double Settings::getDoubleForKey(const std::string& key, double def) {
    const Json::Value& v = std::as_const(values())[key];
    // Whole numbers count as numeric, so a value stored by setIntegerForKey can be read here as
    // well.
    return v.isNumeric() ? v.asDouble() : def;
}

void Settings::setStringForKey(const std::string& key, const std::string& v) {
    values()[key] = v;
}
void Settings::setIntegerForKey(const std::string& key, int v) {
    values()[key] = v;
}
void Settings::setBoolForKey(const std::string& key, bool v) {
    values()[key] = v;
}
void Settings::setDoubleForKey(const std::string& key, double v) {
    values()[key] = v;
}
void Settings::deleteValueForKey(const std::string& key) {
    values().removeMember(key);
}

bool Settings::flush() {
    // Loads first if nothing has been read yet, because blocked_ is only known after loading.
    values();
    if (blocked_) return false;
    auto& files = Engine::get().files();
    Json::StyledWriter writer;
    return files.writeStringToFile(writer.write(values()), files.getWritablePath() + kFileName);
}

void Settings::reload() {
    // Changes not flushed are lost. The next access reads the file again and decides blocked_
    // anew.
    values_.reset();
}

}  // namespace engine
