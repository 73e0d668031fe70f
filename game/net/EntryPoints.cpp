#include "game/net/EntryPoints.h"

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
    return s.substr(0, s.find('\0'));
}

// The manager belongs to the main thread; the host's thread only queues work for it.
void onMain(std::function<void(hNetworkManager&)> work) {
    engine::Engine::postToMain([work = std::move(work)] { work(*hNetworkManager::SharedInstance()); });
}

}  // namespace

extern "C" {

void Celloma_setCountryLang(const char* country, int language) {
    onMain([country = text(country), language](hNetworkManager& m) {
        m.loadNation(country.c_str());
        m.languageIndex = language;
        m.loadNotice();
    });
}

void Celloma_setAppVersion(const char* code, const char* name) {
    onMain([code = text(code), name = text(name)](hNetworkManager& m) {
        m.loadVersionCode(code.c_str());
        m.loadVersionName(name.c_str());
    });
}

void Celloma_setUuid(const char* id) {
    onMain([id = text(id)](hNetworkManager& m) { m.loadUuid(id.c_str()); });
}

void Celloma_setChargePrice(const char* priceList) {
    onMain([list = text(priceList)](hNetworkManager& m) { m.loadPrice(list.c_str()); });
}

void Celloma_setGooPlayMessage(const int8_t* message, int length) {
    onMain([b = bytes(message, length)](hNetworkManager& m) { m.ReceiveGooglePlayMsg(b.data(), b.size()); });
}

void Celloma_setGooPlayOppName(const int8_t* name, int length) {
    onMain([b = bytes(name, length)](hNetworkManager& m) {
        std::string n = b.size() > kLongestOpponentName ? kStandInOpponentName : cString(b);
        m.ReceiveEnemyName(n.c_str());
    });
}

void Celloma_setGooPlayOppInfo(const int8_t* nation, int length, int wins, int losses, int stage1, int stage2,
                               int stage3) {
    onMain([b = bytes(nation, length), wins, losses, stage1, stage2, stage3](hNetworkManager& m) {
        m.loadEnemyNation(cString(b).c_str());
        m.ReceiveEnemyScore(wins, losses);
        hGamehandler::SharedInstance()->stageNum = stage1;
        m.secondStage = stage2;
        m.thirdStage = stage3;
    });
}

void Celloma_setReward(const int8_t* message, int length, int gold) {
    onMain([b = bytes(message, length), gold](hNetworkManager& m) {
        m.rewardGold = gold;
        m.ReceiveGooglePlayMsg(b.data(), b.size());
    });
}

void Celloma_setLoadSnapshot(const char* snapshot) {
    onMain([s = text(snapshot)](hNetworkManager&) { hDataManager::SharedInstance()->loadSnapshot(s); });
}

void MoreManager_NativeMoreSet(const char* osKey, const char* imageType, const char* country,
                               const char* appId, const char* reserved, int screen, int skipFirst) {
    std::string os = text(osKey), type = text(imageType);
    if ((os != "AOS_PACKAGE" && os != "iOS_APPID") || (type != "webp" && type != "png") || !appId ||
        !reserved)
        return;
    VANT_OS kind = os == "AOS_PACKAGE" ? VANT_OS_ANDROID : VANT_OS_IOS;
    VANT_IMGTYPE picture = type == "webp" ? VANT_IMGTYPE_WEBP : VANT_IMGTYPE_PNG;
    VANT_SCREEN layout = screen ? VANT_SCREEN_COL : VANT_SCREEN_ROW;
    onMain([kind, picture, layout, id = text(appId), nation = text(country), extra = text(reserved),
            skip = skipFirst == 1](hNetworkManager&) {
        MoreManager::getInstance()->connect_cdn(kind, picture, layout, id, nation, extra, skip);
    });
}

void MoreManager_NativeInstallPackage(const char* appId) {
    if (!appId) return;
    onMain([id = text(appId)](hNetworkManager&) { MoreManager::getInstance()->addInstalledPackage(id); });
}
}
