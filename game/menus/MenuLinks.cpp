/*
 * Forwards plain function calls to the hGamehandler and hSound singletons and to the scenes'
 * createScene functions. Callers need only the small header and stay free of these classes' own
 * headers. No state is kept here: a flag set through one function is the same field that other
 * code reads directly on the handler.
 */
#include "game/menus/MenuLinks.h"

#include "game/app/hSound.h"
#include "game/menus/MainScene.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/ChallengeGameScene.h"
#include "game/scenes/SelectScene.h"
#include "game/scenes/SingleGameScene.h"
#include "game/scenes/SpecialGameScene.h"

using engine::RefPtr;
using engine::Scene;

namespace menulinks {

namespace {
hGamehandler* handler() {
    return hGamehandler::SharedInstance();
}
}  // namespace

// Stores the value as given and does not count, so an overlay that raises a flag must also lower
// it.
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

// The scene is only built here; the caller still has to hand it to the director.
RefPtr<Scene> mainMenu() {
    return MainScene::createScene();
}
RefPtr<Scene> classicSelect() {
    return SelectScene::createScene();
}
RefPtr<Scene> singleGame() {
    return SingleGameScene::createScene();
}
RefPtr<Scene> specialGame() {
    return SpecialGameScene::createScene();
}
RefPtr<Scene> challengeGame() {
    return ChallengeGameScene::createScene();
}

}  // namespace menulinks
