#include "game/menus/MenuLinks.h"

#include "game/app/hSound.h"
#include "game/puzzle/hGamehandler.h"

using engine::RefPtr;
using engine::Scene;

namespace menulinks {

namespace {
hGamehandler* handler() {
    return hGamehandler::SharedInstance();
}
}  // namespace

void setPopupOpen(bool open) {
    handler()->popupOpen = open;
}
void setNoticeOpen(bool open) {
    handler()->noticeOpen = open;
}
void setShopOpen(bool open) {
    handler()->shopOpen = open;
}
bool noticeOpen() {
    return handler()->noticeOpen;
}
bool shopOpen() {
    return handler()->shopOpen;
}
void setOpenShopRequest(bool request) {
    handler()->openShopRequest = request;
}

int gameMode() {
    return handler()->gameMode;
}
void setGameMode(int mode) {
    handler()->gameMode = mode;
}
void setStageNum(int stage) {
    handler()->stageNum = stage;
}

void playEffect(const char* file) {
    hSound::SharedInstance()->Sound_Etc(file);
}

RefPtr<engine::Sprite> numberSprite(int value, const char* prefix, int alignment, int minDigits) {
    return handler()->createNumSprite(value, prefix, alignment, minDigits);
}

// PENDING(screens): the main menu, the classic select and the mode game scenes are built beside this
// code; each body becomes its screen's createScene() once it is in the tree.
RefPtr<Scene> mainMenu() {
    return nullptr;
}
RefPtr<Scene> classicSelect() {
    return nullptr;
}
RefPtr<Scene> singleGame() {
    return nullptr;
}
RefPtr<Scene> specialGame() {
    return nullptr;
}
RefPtr<Scene> challengeGame() {
    return nullptr;
}
// PENDING(promo): MoreManager::isMoreViewOk() ? MoreScene::createScene() : nullptr.
RefPtr<Scene> moreGames() {
    return nullptr;
}

}  // namespace menulinks
