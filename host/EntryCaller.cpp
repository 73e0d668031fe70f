/*
 * Wraps each of the game's entry points in a method that first writes the call to the host log and
 * then makes it, so the log shows a call before anything the game does in response. Texts are
 * passed as C strings, while messages and opponent data go as signed bytes with a length. The
 * static helpers build those byte arrays for the callers.
 */
#include "host/EntryCaller.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/services/HostCalls.h"
#include "game/net/EntryPoints.h"

namespace {

void note(const char* name, engine::HostArgs args) {
    if (engine::Engine::exists()) engine::Engine::get().host().note("entry", name, args);
}

std::string printable(const EntryCaller::Bytes& b) {
    return std::string(b.begin(), b.end());
}

// The letter as a text, then the argument bytes as numbers.
engine::HostArgs messageArgs(const EntryCaller::Bytes& b, std::optional<int> gold = std::nullopt) {
    // One slot per byte, plus one for the gold if given: 'x' with 100 gold becomes "x", 100, and
    // 'g' with 1 becomes "g", 1.
    engine::HostArgs args(b.size() + (gold ? 1 : 0));
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 0)
            args[i].emplace<std::string>(1, char(b[0]));
        else
            args[i].emplace<int64_t>(b[i]);
    }
    // The last slot is the extra one, so this works even for an empty message.
    if (gold) args.back().emplace<int64_t>(*gold);
    return args;
}

}  // namespace

// Each argument is narrowed to a signed byte, so only −128 to 127 arrive unchanged; 200 would
// become −56.
EntryCaller::Bytes EntryCaller::message(char letter, std::vector<int> args) {
    Bytes b{int8_t(letter)};
    for (int a : args) b.push_back(int8_t(a));
    return b;
}

// Copies the characters without a terminator, so the length must travel with the data.
EntryCaller::Bytes EntryCaller::bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

void EntryCaller::setCountryLang(const std::string& country, int language) {
    note("setCountryLang", {country, int64_t(language)});
    Celloma_setCountryLang(country.c_str(), language);
}

void EntryCaller::setAppVersion(const std::string& code, const std::string& name) {
    note("setAppVersion", {code, name});
    Celloma_setAppVersion(code.c_str(), name.c_str());
}

void EntryCaller::setUuid(const std::string& id) {
    note("setUuid", {id});
    Celloma_setUuid(id.c_str());
}

void EntryCaller::setChargePrice(const std::string& priceList) {
    note("setChargePrice", {priceList});
    Celloma_setChargePrice(priceList.c_str());
}

void EntryCaller::setGooPlayMessage(const Bytes& message) {
    note("setGooPlayMessage", messageArgs(message));
    Celloma_setGooPlayMessage(message.data(), int(message.size()));
}

void EntryCaller::setGooPlayOppName(const Bytes& name) {
    note("setGooPlayOppName", {printable(name)});
    Celloma_setGooPlayOppName(name.data(), int(name.size()));
}

void EntryCaller::setGooPlayOppInfo(const Bytes& nation, int wins, int losses, int stage1, int stage2,
                                    int stage3) {
    note("setGooPlayOppInfo", {printable(nation), int64_t(wins), int64_t(losses), int64_t(stage1),
                               int64_t(stage2), int64_t(stage3)});
    Celloma_setGooPlayOppInfo(nation.data(), int(nation.size()), wins, losses, stage1, stage2, stage3);
}

void EntryCaller::setReward(const Bytes& message, int gold) {
    // The gold goes as an int of its own and is not bound by the byte range of the message.
    note("setReward", messageArgs(message, gold));
    Celloma_setReward(message.data(), int(message.size()), gold);
}

void EntryCaller::setLoadSnapshot(const std::string& snapshot) {
    note("setLoadSnapshot", {snapshot});
    Celloma_setLoadSnapshot(snapshot.c_str());
}

void EntryCaller::moreSet(const std::string& osKey, const std::string& imageType, const std::string& country,
                          const std::string& appId, const std::string& reserved, int screen, int skipFirst) {
    note("NativeMoreSet", {osKey, imageType, country, appId, reserved, int64_t(screen), int64_t(skipFirst)});
    MoreManager_NativeMoreSet(osKey.c_str(), imageType.c_str(), country.c_str(), appId.c_str(),
                              reserved.c_str(), screen, skipFirst);
}

void EntryCaller::installPackage(const std::string& appId) {
    // Noted under the entry point's name without its MoreManager_ prefix, as in moreSet.
    note("NativeInstallPackage", {appId});
    MoreManager_NativeInstallPackage(appId.c_str());
}
