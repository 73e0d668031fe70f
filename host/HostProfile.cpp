#include "host/HostProfile.h"

#include <json/json.h>

#include <cstdio>
#include <random>

#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "host/rooms/RoomProtocol.h"

namespace {

// A random (version 4) UUID.
std::string newUuid() {
    std::random_device rd;
    unsigned char b[16];
    for (auto& x : b) x = static_cast<unsigned char>(rd());
    b[6] = (b[6] & 0x0f) | 0x40;
    b[8] = (b[8] & 0x3f) | 0x80;
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return out;
}

constexpr size_t kNameIdChars = 4;

uint32_t recordOf(const Json::Value& v, const char* key) {
    const Json::Value& n = v.get(key, 0);
    if (!n.isUInt() || n.asUInt() > rooms::kRecordMax) return 0;
    return n.asUInt();
}

}  // namespace

void HostProfile::load(const std::string& folder) {
    path_ = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + kFileName;
    Json::Value v;
    Json::Reader reader;
    std::string text = engine::Engine::get().files().getStringFromFile(path_);
    if (!text.empty() && reader.parse(text, v) && v.isObject()) {
        uuid = v.get("uuid", "").isString() ? v.get("uuid", "").asString() : "";
        signedIn = v.get("signedIn", false).isBool() && v["signedIn"].asBool();
        rewardDay = v.get("rewardDay", "").isString() ? v.get("rewardDay", "").asString() : "";
        if (v.get("name", "").isString() && rooms::validName(v["name"].asString()))
            playerName = v["name"].asString();
        wins = recordOf(v, "wins");
        losses = recordOf(v, "losses");
    }
    bool fresh = uuid.empty();
    if (fresh) uuid = newUuid();
    if (playerName.empty()) playerName = "Player " + uuid.substr(0, kNameIdChars);
    if (fresh) save();
}

bool HostProfile::save() const {
    Json::Value v;
    v["uuid"] = uuid;
    v["signedIn"] = signedIn;
    v["rewardDay"] = rewardDay;
    v["name"] = playerName;
    v["wins"] = wins;
    v["losses"] = losses;
    return engine::Engine::get().files().writeStringToFile(Json::StyledWriter().write(v), path_);
}
