/*
 * Turns calls from the host into work queued for the main thread. An entry point copies its texts
 * and arrays into a closure while the host's pointers are still valid, and onMain later runs it
 * with the network manager; some closures go on to the game handler, the data store or the
 * catalogue manager. A closure must capture values, not the host's pointers, which may be gone by
 * the time it runs.
 */
#include "game/net/EntryPoints.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/net/hNetworkManager.h"
#include "game/promo/MoreManager.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"

namespace {

constexpr size_t kLongestOpponentName = 255;
constexpr const char* kStandInOpponentName = "player2";

using Bytes = std::vector<int8_t>;

std::string text(const char* s) {
    return s ? s : "";
}

Bytes bytes(const int8_t* data, int length) {
    if (!data || length <= 0) return {};
    return Bytes(data, data + length);
}

// The bytes up to the first zero byte, as the C string the host's array becomes.
std::string cString(const Bytes& b) {
    std::string s(b.begin(), b.end());
    // Without a zero byte find gives npos and the whole text is kept. The bytes a, b, 0, c give
    // "ab".
    return s.substr(0, s.find('\0'));
}

// What a call copies, for the queue's bound.
size_t length(const char* s) {
    return s ? std::strlen(s) : 0;
}
// A negative length counts as 0. Converted directly to size_t it would become a huge number and
// upset the queue's bound.
size_t byteCount(int length) {
    return length > 0 ? size_t(length) : 0;
}

// The manager belongs to the main thread; the host's thread only queues work for it. `bytes` is what
// the work copied from the call: a host calling faster than frames run has its calls dropped beyond the
// queue's bound (see MainThreadQueue::offer).
void onMain(size_t bytes, std::function<void(hNetworkManager&)> work) {
    // SharedInstance is called inside the closure, so the manager is fetched on the main thread
    // and not on the caller's.
    engine::Engine::postToMain([work = std::move(work)] { work(*hNetworkManager::SharedInstance()); }, bytes);
}

}  // namespace

extern "C" {

void Celloma_setCountryLang(const char* country, int language) {
    onMain(length(country), [country = text(country), language](hNetworkManager& m) {
        m.loadNation(country.c_str());
        // The game menu reads this index while it is built, so a menu already open keeps its item
        // pictures.
        m.languageIndex = language;
        m.loadNotice();
    });
}

void Celloma_setAppVersion(const char* code, const char* name) {
    onMain(length(code) + length(name), [code = text(code), name = text(name)](hNetworkManager& m) {
        m.loadVersionCode(code.c_str());
        m.loadVersionName(name.c_str());
    });
}

void Celloma_setUuid(const char* id) {
    onMain(length(id), [id = text(id)](hNetworkManager& m) { m.loadUuid(id.c_str()); });
}

void Celloma_setChargePrice(const char* priceList) {
    onMain(length(priceList), [list = text(priceList)](hNetworkManager& m) { m.loadPrice(list.c_str()); });
}

// The parameter hides the helper named length, hence byteCount. The message travels with its size
// and is not cut at a zero byte, unlike the names.
void Celloma_setGooPlayMessage(const int8_t* message, int length) {
    onMain(byteCount(length),
           [b = bytes(message, length)](hNetworkManager& m) { m.ReceiveGooglePlayMsg(b.data(), b.size()); });
}

void Celloma_setGooPlayOppName(const int8_t* name, int length) {
    onMain(byteCount(length), [b = bytes(name, length)](hNetworkManager& m) {
        std::string n = b.size() > kLongestOpponentName ? kStandInOpponentName : cString(b);
        m.ReceiveEnemyName(n.c_str());
    });
}

void Celloma_setGooPlayOppInfo(const int8_t* nation, int length, int wins, int losses, int stage1, int stage2,
                               int stage3) {
    // Nation, score and all three stages are set by one closure, so no frame sees only some of
    // them.
    onMain(byteCount(length),
           [b = bytes(nation, length), wins, losses, stage1, stage2, stage3](hNetworkManager& m) {
               m.loadEnemyNation(cString(b).c_str());
               m.ReceiveEnemyScore(wins, losses);
               hGamehandler::SharedInstance()->stageNum = stage1;
               m.secondStage = stage2;
               m.thirdStage = stage3;
           });
}

void Celloma_setReward(const int8_t* message, int length, int gold) {
    onMain(byteCount(length), [b = bytes(message, length), gold](hNetworkManager& m) {
        // Set before the message is handed on, so the amount is already in place while the message
        // is handled.
        m.rewardGold = gold;
        m.ReceiveGooglePlayMsg(b.data(), b.size());
    });
}

void Celloma_setLoadSnapshot(const char* snapshot) {
    onMain(length(snapshot),
           [s = text(snapshot)](hNetworkManager&) { hDataManager::SharedInstance()->loadSnapshot(s); });
}

void MoreManager_NativeMoreSet(const char* osKey, const char* imageType, const char* country,
                               const char* appId, const char* reserved, int screen, int skipFirst) {
    std::string os = text(osKey), type = text(imageType);
    // Tested on the calling thread, so a refused call queues nothing. A null key or type has
    // become empty and fails the comparisons; of the texts only the country may be null.
    if ((os != "AOS_PACKAGE" && os != "iOS_APPID") || (type != "webp" && type != "png") || !appId ||
        !reserved)
        return;
    VANT_OS kind = os == "AOS_PACKAGE" ? VANT_OS_ANDROID : VANT_OS_IOS;
    VANT_IMGTYPE picture = type == "webp" ? VANT_IMGTYPE_WEBP : VANT_IMGTYPE_PNG;
    VANT_SCREEN layout = screen ? VANT_SCREEN_COL : VANT_SCREEN_ROW;
    // skip is true for exactly 1, whereas any non-zero screen selects the column layout.
    onMain(length(appId) + length(country) + length(reserved),
           [kind, picture, layout, id = text(appId), nation = text(country), extra = text(reserved),
            skip = skipFirst == 1](hNetworkManager&) {
               MoreManager::getInstance()->connect_cdn(kind, picture, layout, id, nation, extra, skip);
           });
}

void MoreManager_NativeInstallPackage(const char* appId) {
    if (!appId) return;
    onMain(length(appId),
           [id = text(appId)](hNetworkManager&) { MoreManager::getInstance()->addInstalledPackage(id); });
}
}
