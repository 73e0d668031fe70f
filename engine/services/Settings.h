// The key-value settings store: values in memory, written to "UserDefault.json" in the writable folder
// on flush(). A damaged or unreadable file reads as empty and is first kept aside as
// "UserDefault.json.corrupt" (said so on stderr); one that cannot be moved is never written over.
#pragma once

#include <memory>
#include <string>

namespace Json {
class Value;
}

namespace engine {

class Settings {
public:
    Settings();
    ~Settings();
    std::string getStringForKey(const std::string& key, const std::string& def = "");
    int getIntegerForKey(const std::string& key, int def = 0);
    bool getBoolForKey(const std::string& key, bool def = false);
    double getDoubleForKey(const std::string& key, double def = 0);
    void setStringForKey(const std::string& key, const std::string& v);
    void setIntegerForKey(const std::string& key, int v);
    void setBoolForKey(const std::string& key, bool v);
    void setDoubleForKey(const std::string& key, double v);
    void deleteValueForKey(const std::string& key);
    // False when the file could not be written, or is an unreadable one left in place.
    bool flush();
    // Forgets what is in memory; the next read loads the file again.
    void reload();
    static const char* kFileName;

private:
    Json::Value& values();
    std::unique_ptr<Json::Value> values_;
    bool blocked_ = false;  // the file is unreadable and could not be moved aside
};

}  // namespace engine
