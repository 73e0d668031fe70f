/*
 * Stands between the menu and the rest of the game, so that the menu needs none of the headers
 * included here. State calls read and write the shared hGamehandler directly, with no copy kept,
 * so a change made by a game scene is seen at the next call. The sound calls go through hSound,
 * and the remaining ones build notices, popups, the shop and the scenes, leaving it to the caller
 * to show them.
 */
#include "game/menus/MainLinks.h"

#include "game/app/hSound.h"
#include "game/menus/MainScene.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/PopupLayer.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/ChallengeGameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/scenes/SpecialGameScene.h"
#include "game/scenes/SpecialSelectScene.h"
#include "game/shop/ShopLayer.h"
#include "game/shop/addPopupLayer.h"

// PENDING(versus): the versus scene is built elsewhere; its body below becomes the scene's factory once it
// is in the tree, and until then the menu only tells the host.

using namespace engine;

namespace mainlinks {

namespace {
hGamehandler* handler() {
    return hGamehandler::SharedInstance();
}
}  // namespace

void setGameMode(int mode) {
    handler()->gameMode = mode;
}
int mainBanner() {
    return handler()->mainBanner;
}
void setMainBanner(int banner) {
    handler()->mainBanner = banner;
}
bool popupOpen() {
    return handler()->popupOpen;
}
void setPopupOpen(bool open) {
    handler()->popupOpen = open;
}
bool noticeOpen() {
    return handler()->noticeOpen;
}
bool shopOpen() {
    return handler()->shopOpen;
}

RefPtr<Node> createNumSprite(int value, const char* prefix, int alignment, int minDigits) {
    return handler()->createNumSprite(value, prefix, alignment, minDigits);
}

SpecialSelection specialSelection() {
    const hGamehandler* h = handler();
    // The values are matched by position, so their order here has to follow SpecialSelection's
    // own; swapping size and cut, for instance, could still compile and mix them up.
    return {h->stageNum, h->specialSize, h->specialCut, h->specialPack, h->stageKey};
}
// Writes back the same five values that specialSelection() reads, so a selection can be saved and
// later restored. The piece is not among them and keeps its value; setSpecialPiece() sets it.
void setSpecialSelection(const SpecialSelection& s) {
    hGamehandler* h = handler();
    h->stageNum = s.stageNum;
    h->specialSize = s.size;
    h->specialCut = s.cut;
    h->specialPack = s.pack;
    h->stageKey = s.stageKey;
}
void setSpecialPiece(int piece) {
    handler()->specialPiece = piece;
}
void setRefreshPack(int pack) {
    handler()->refreshPack = pack;
}
void requestPageRefresh() {
    // Only raises a flag; the refresh is left to whoever reads it from the handler, and this call
    // does not lower it again.
    handler()->refreshPageRequest = true;
}

std::string loadSpecial(int size, int cut, int pack, int piece) {
    return handler()->loadSpecial(size, cut, pack, piece);
}
int blackCheck() {
    return handler()->blackCheck;
}
void checkBlackSpr(const std::string& path) {
    // The pointer is good only while path lives, so it must not be kept beyond the life of the
    // caller's string.
    handler()->checkBlackSpr(path.c_str());
}

void playEffect(const char* file) {
    // Obeys the player's sound switch through hSound, whereas stopMusic() works whatever the
    // switch says.
    hSound::SharedInstance()->Sound_Etc(file);
}
void stopMusic() {
    hSound::SharedInstance()->Sound_StopBg();
}

RefPtr<Node> createNotice(int type) {
    return NoticeLayer::createNotice(type);
}
RefPtr<Node> createPopup(int type) {
    return PopupLayer::createPopup(type);
}
RefPtr<Node> createShop(int page) {
    auto shop = engine::create<ShopLayer>();
    // The shop is made in two steps: create() builds the layer, then createShop() is given the
    // page. If the first step fails, the second is skipped and the caller gets null.
    if (shop) shop->createShop(page);
    return shop;
}

RefPtr<Scene> classicSelectScene() {
    return SelectScene::createScene();
}
RefPtr<Scene> specialSelectScene() {
    return SpecialSelectScene::createScene();
}
RefPtr<Scene> challengeScene() {
    return ChallengeGameScene::createScene();
}
RefPtr<Scene> specialGameScene() {
    return SpecialGameScene::createScene();
}
RefPtr<Scene> versusScene() {
    // Callers have to test for null before handing the result to the director.
    return nullptr;
}

}  // namespace mainlinks
