#include "game/menus/MainLinks.h"

#include "engine/core/Engine.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"

// PENDING(handler, sound, menus, scenes): hGamehandler, hSound, NoticeLayer, PopupLayer, ShopLayer and
// the scenes below are not in the tree yet. Each function is the single call site the menus use; until
// its class lands it keeps the handler's fields here, plays sound directly, or answers "missing".

using namespace engine;

namespace mainlinks {

namespace {
struct PendingHandler {
    int gameMode = 0;
    int mainBanner = 99;
    bool popupOpen = false;
    SpecialSelection special;
    int specialPiece = 0;
    int refreshPack = 0;
    bool refreshPageRequest = false;
};
PendingHandler& handler() {
    static PendingHandler h;
    return h;
}
constexpr int kBlankPictures = 2;
}  // namespace

void setGameMode(int mode) {
    handler().gameMode = mode;
}
int mainBanner() {
    return handler().mainBanner;
}
void setMainBanner(int banner) {
    handler().mainBanner = banner;
}
bool popupOpen() {
    return handler().popupOpen;
}
void setPopupOpen(bool open) {
    handler().popupOpen = open;
}
bool noticeOpen() {
    return false;
}
bool shopOpen() {
    return false;
}

RefPtr<Node> createNumSprite(int value, const char* prefix, int alignment, int minDigits) {
    std::string digits = std::to_string(value < 0 ? 0 : value);
    if (int(digits.size()) < minDigits) digits.insert(0, size_t(minDigits) - digits.size(), '0');
    RefPtr<Node> holder = engine::create<Sprite>();
    const int count = int(digits.size());
    for (int i = 0; i < count; ++i) {
        auto d = Sprite::createWithSpriteFrameName(std::string(prefix) + digits[size_t(i)] + ".png");
        d->setAnchorPoint({0.5f, 0.5f});
        float w = d->getContentSize().width;
        float x = alignment == 1   ? w * i - w * (count - 1) / 2
                  : alignment == 2 ? w * i - w * (count - 1)
                                   : w * i;
        d->setPosition(x, 0);
        holder->addChild(d);
    }
    return holder;
}

SpecialSelection specialSelection() {
    return handler().special;
}
void setSpecialSelection(const SpecialSelection& s) {
    handler().special = s;
}
void setSpecialPiece(int piece) {
    handler().specialPiece = piece;
}
void setRefreshPack(int pack) {
    handler().refreshPack = pack;
}
void requestPageRefresh() {
    handler().refreshPageRequest = true;
}

std::string loadSpecial(int size, int cut, int pack, int piece) {
    return Engine::get().files().getStringFromFile("Special/" + std::to_string(size) + "_" +
                                                   std::to_string(cut) + "/" + std::to_string(pack) + "_" +
                                                   std::to_string(piece));
}
int blackCheck() {
    return kBlankPictures;
}
void checkBlackSpr(const std::string&) {}

void playEffect(const char* file) {
    Engine::get().audio().playEffect(file);
}
void stopMusic() {
    Engine::get().audio().stopBackgroundMusic();
}

RefPtr<Node> createNotice(int) {
    return nullptr;
}
RefPtr<Node> createPopup(int) {
    return nullptr;
}
RefPtr<Node> createShop(int) {
    return nullptr;
}

RefPtr<Scene> classicSelectScene() {
    return nullptr;
}
RefPtr<Scene> specialSelectScene() {
    return nullptr;
}
RefPtr<Scene> challengeScene() {
    return nullptr;
}
RefPtr<Scene> specialGameScene() {
    return nullptr;
}
RefPtr<Scene> versusScene() {
    return nullptr;
}
bool moreViewOk() {
    return false;
}
RefPtr<Scene> moreScene() {
    return nullptr;
}

}  // namespace mainlinks
