/*
 * Loads the player's profile from a JSON file, repairs what it can and writes it back. Loading
 * takes one of three paths: a well-formed object is read member by member, a damaged or unreadable
 * file is moved aside after its legible values are picked out, and a missing or empty one leaves
 * the defaults. The paths then share the steps that fill in an id and a name. load() must come
 * before save(), since it sets the path and decides whether writing is allowed.
 */
#include "host/HostProfile.h"

#include <json/json.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>

#include "engine/base/JsonText.h"
#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeepAside.h"
#include "host/rooms/RoomProtocol.h"

namespace {

// A random (version 4) UUID; from `seed` when one is given, so a seeded run repeats.
std::string newUuid(std::optional<uint32_t> seed) {
    std::random_device rd;
    std::mt19937 seeded(seed.value_or(0));
    unsigned char b[16];
    // The test is whether a seed was given, not its value, so seed 0 also gives a repeatable id.
    for (auto& x : b) x = static_cast<unsigned char>(seed ? seeded() : rd());
    // The high half of byte 6 holds the version and the top two bits of byte 8 the variant: 0xab
    // becomes 0x4b, and 0xff becomes 0xbf.
    b[6] = (b[6] & 0x0f) | 0x40;
    b[8] = (b[8] & 0x3f) | 0x80;
    // 32 hex digits, 4 hyphens and the closing null.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return out;
}

// The first value of member `name` still legible in a damaged file: a string's content or a bare
// word (true, false); empty when there is none.
std::string salvage(const std::string& text, const std::string& name) {
    // Works on plain text because the parser has already refused the file. From {"signedIn" :
    // true, it skips to the colon, then to the value, and returns true.
    const size_t at = text.find("\"" + name + "\"");
    if (at == std::string::npos) return "";
    size_t i = text.find_first_not_of(" \t\r\n", at + name.size() + 2);
    if (i == std::string::npos || text[i] != ':') return "";
    i = text.find_first_not_of(" \t\r\n", i + 1);
    if (i == std::string::npos) return "";
    if (text[i] == '"') {
        const size_t end = text.find('"', i + 1);
        return end == std::string::npos ? "" : text.substr(i + 1, end - i - 1);
    }
    // A bare word needs a delimiter after it; one cut off by the end of the file may be incomplete
    // and is given up.
    const size_t end = text.find_first_of(",} \t\r\n", i);
    return end == std::string::npos ? "" : text.substr(i, end - i);
}

bool looksLikeUuid(const std::string& s) {
    // Checks length and characters only, not where the hyphens stand.
    return s.size() == 36 && s.find_first_not_of("0123456789abcdefABCDEF-") == std::string::npos;
}

constexpr size_t kNameIdChars = 4;

HostProfile::SaveHook g_saveHook = nullptr;

int pendingOf(const std::string& digits) {
    // At most six digits, so stoi cannot overflow; 250000 is then cut to 100000.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::min(std::stoi(digits), HostProfile::kMostRewardPending);
}

uint32_t recordOf(const Json::Value& v, const char* key) {
    const Json::Value& n = v.get(key, 0);
    // A negative, fractional, non-numeric or too large count reads as 0.
    if (!n.isUInt() || n.asUInt() > rooms::kRecordMax) return 0;
    return n.asUInt();
}

}  // namespace

void HostProfile::load(const std::string& folder, std::optional<uint32_t> idSeed) {
    path_ = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + kFileName;
    Json::Value v;
    auto& files = engine::Engine::get().files();
    std::vector<uint8_t> bytes;
    const bool read = files.getDataFromFile(path_, bytes);
    const std::string text(bytes.begin(), bytes.end());
    std::error_code ec;
    // Tells a file that exists but cannot be read from one that is missing. The error code
    // overload reports trouble without throwing.
    const bool present = std::filesystem::is_regular_file(path_, ec);
    if (!text.empty() && engine::json::parse(text, v) && v.isObject()) {
        uuid = v.get("uuid", "").isString() ? v.get("uuid", "").asString() : "";
        // The type check comes first, so a missing member is never looked up with [], which would
        // insert it.
        signedIn = v.get("signedIn", false).isBool() && v["signedIn"].asBool();
        rewardDay = v.get("rewardDay", "").isString() ? v.get("rewardDay", "").asString() : "";
        const Json::Value& pending = v.get("rewardPending", 0);
        rewardPending =
            pending.isUInt() ? int(std::min<Json::UInt>(pending.asUInt(), kMostRewardPending)) : 0;
        // A refused name leaves playerName as it was; if that is empty, it is built from the id
        // below.
        if (v.get("name", "").isString() && rooms::validName(v["name"].asString()))
            playerName = v["name"].asString();
        wins = recordOf(v, "wins");
        losses = recordOf(v, "losses");
    } else if (present && (!read || !text.empty())) {
        // Damaged or unreadable: keep it aside and carry over what can still be read.
        uuid = salvage(text, "uuid");
        if (!looksLikeUuid(uuid)) uuid.clear();
        signedIn = salvage(text, "signedIn") == "true";
        rewardDay = salvage(text, "rewardDay");
        if (rewardDay.size() != 10) rewardDay.clear();
        rewardPending = pendingOf(salvage(text, "rewardPending"));
        const bool moved = engine::keepAsideAndSay(path_, "host", read ? "damaged" : "unreadable");
        // The old file is still in place, so saving is turned off to keep it from being
        // overwritten. The player gets a usable id and name for this run only.
        if (!moved) {
            writable_ = false;
            if (uuid.empty()) uuid = newUuid(idSeed);
            playerName = "Player " + uuid.substr(0, kNameIdChars);
            return;
        }
        // Puts a well-formed file back in place of the moved one. If no id was recovered, the new
        // id causes a second save below.
        save();
    }
    bool fresh = uuid.empty();
    if (fresh) uuid = newUuid(idSeed);
    // An id starting with 3f2a gives "Player 3f2a".
    if (playerName.empty()) playerName = "Player " + uuid.substr(0, kNameIdChars);
    if (fresh) save();
}

bool HostProfile::save() const {
    if (!writable_) return false;
    Json::Value v;
    v["uuid"] = uuid;
    v["signedIn"] = signedIn;
    v["rewardDay"] = rewardDay;
    v["rewardPending"] = rewardPending;
    v["name"] = playerName;
    v["wins"] = wins;
    v["losses"] = losses;
    const bool saved = engine::Engine::get().files().writeStringToFile(Json::StyledWriter().write(v), path_);
    // Runs even when the write failed, but not when saving is turned off.
    if (g_saveHook) g_saveHook();
    return saved;
}

void HostProfile::setSaveHookForTests(SaveHook hook) {
    g_saveHook = hook;
}
