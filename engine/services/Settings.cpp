#include "engine/services/Settings.h"

#include <json/json.h>

#include <utility>

#include "engine/base/JsonText.h"
#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"

namespace engine {

const char* Settings::kFileName = "UserDefault.json";

Settings::Settings() = default;
Settings::~Settings() = default;

Json::Value& Settings::values() {
    if (!values_) {
        values_ = std::make_unique<Json::Value>(Json::objectValue);
        auto& files = Engine::get().files();
        const std::string path = files.getWritablePath() + kFileName;
        std::string text = files.getStringFromFile(path);
        Json::Value parsed;
        if (!text.empty() && json::parse(text, parsed) && parsed.isObject())
            *values_ = parsed;
        else if (!text.empty())
            files.writeStringToFile(text, path + ".corrupt");  // kept aside before a flush replaces it
    }
    return *values_;
}

std::string Settings::getStringForKey(const std::string& key, const std::string& def) {
    const Json::Value& v = std::as_const(values())[key];
    return v.isString() ? v.asString() : def;
}

int Settings::getIntegerForKey(const std::string& key, int def) {
    const Json::Value& v = std::as_const(values())[key];
    return v.isInt() ? v.asInt() : def;
}

bool Settings::getBoolForKey(const std::string& key, bool def) {
    const Json::Value& v = std::as_const(values())[key];
    return v.isBool() ? v.asBool() : def;
}

double Settings::getDoubleForKey(const std::string& key, double def) {
    const Json::Value& v = std::as_const(values())[key];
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
    auto& files = Engine::get().files();
    Json::StyledWriter writer;
    return files.writeStringToFile(writer.write(values()), files.getWritablePath() + kFileName);
}

void Settings::reload() {
    values_.reset();
}

}  // namespace engine
