/*
 * Runs one classic stage on top of the GameUI board, which it dresses with a mode label and a
 * stage number. The mode and stage come from hGamehandler, so both must be set before the scene is
 * created. When the board is solved, gameResult saves the clear, reports the new total and then
 * lays the result screen over the board.
 */
#include "game/scenes/SingleGameScene.h"

#include "game/app/ScenePattern.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/ModeSceneParts.h"
#include "game/scenes/ResultLayer.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {

struct Classic {
    int mode;
    const char* label;
    _arrayKey key;
    int reportCategory;  // the host's category of the cleared count
};
// Entry 0 is the fallback of classicOf, so easy has to stay first.
constexpr Classic kClassics[] = {
    {hGamehandler::kEasy, "easy.png", ARRAY_EASY, 21},
    {hGamehandler::kNormal, "normal.png", ARRAY_NORMAL, 22},
    {hGamehandler::kHard, "hard.png", ARRAY_HARD, 23},
};
constexpr int kMessageClearedCount = 111;

constexpr Vec2 kStageNumberAt{71, 1111};
constexpr int kStageNumberZ = 3, kStageNumberDigits = 3;

// Only the classic modes lead here; anything else is treated as easy, as the stage select does.
const Classic& classicOf(int mode) {
    for (const Classic& c : kClassics)
        if (c.mode == mode) return c;
    return kClassics[0];
}

}  // namespace

RefPtr<Scene> SingleGameScene::createScene() {
    return app::makeScene<SingleGameScene>();
}

bool SingleGameScene::init() {
    if (!GameUI::init()) return false;
    createGameScene();
    return true;
}

void SingleGameScene::createGameScene() {
    hGamehandler* handler = hGamehandler::SharedInstance();
    modescene::addTopElements(this, classicOf(handler->gameMode).label);
    // stageNum counts from 0, so stage 35 is shown as 36.
    auto number = handler->createNumSprite(handler->stageNum + 1, "stage/stagenum_",
                                           hGamehandler::kAlignCenter, kStageNumberDigits);
    number->setPosition(kStageNumberAt);
    addChild(number, kStageNumberZ);
}

void SingleGameScene::gameResult() {
    GameUI::gameResult();
    hGamehandler* handler = hGamehandler::SharedInstance();
    hDataManager* store = hDataManager::SharedInstance();
    const Classic& c = classicOf(handler->gameMode);
    // The clear is saved before the total is taken, so the number sent to the host includes this
    // stage. Solving a stage again writes the same 1.
    store->saveArrayData(c.key, handler->stageNum, 1);
    hNetworkManager::SharedInstance()->JniMessage(kMessageClearedCount, c.reportCategory,
                                                  store->stageClearCount(c.key));
    auto result = ResultLayer::create();
    result->createClassicResult(createResultSpr());
    addChild(result, modescene::kResultZ);
}

void SingleGameScene::onKeyReleased(int keyCode, Event* e) {
    GameUI::onKeyReleased(keyCode, e);
    modescene::backKey(this, keyCode, true);
}
