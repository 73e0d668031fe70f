/*
 * Dresses the board that GameUI runs with challenge furniture: the shared top bar, a caption and
 * the stored best time, all added once from init. When the game is over, gameResult files the
 * played time, opens the result layer above the board and, outside versus, zeroes two saved-array
 * slots and marks the game finished. The back key goes through GameUI first and then through the
 * shared back-key rule.
 */
#include "game/scenes/ChallengeGameScene.h"

#include <algorithm>

#include "game/app/ScenePattern.h"
#include "game/menus/OverlayParts.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/ModeSceneParts.h"
#include "game/scenes/ResultLayer.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {
constexpr Vec2 kBestCaptionAt{338, 1154};
constexpr int kBestZ = 3;
// The top bar has room for ten minutes; slower best times show as 00:10:00.
constexpr int kBestShownMax = 600;
constexpr modescene::ClockStyle kBestClock{
    "time/timenum_%d.png", "time/timenum_colon.png", {455, 1153}, 12, 0.5f, kBestZ};
}  // namespace

RefPtr<Scene> ChallengeGameScene::createScene() {
    return app::makeScene<ChallengeGameScene>();
}

bool ChallengeGameScene::init() {
    if (!GameUI::init()) return false;
    createGameScene();
    return true;
}

void ChallengeGameScene::createGameScene() {
    modescene::addTopElements(this, "challenge.png");
    auto caption = overlay::frame("chbest.png");
    caption->setPosition(kBestCaptionAt);
    addChild(caption, kBestZ);
    int best = hDataManager::SharedInstance()->loadRecordData(RECORD_CHALLENGE_1ST);
    modescene::addClock(this, std::min(best, kBestShownMax), kBestClock);
}

void ChallengeGameScene::gameResult() {
    hDataManager* store = hDataManager::SharedInstance();
    // The time has to be stored before the result layer is filled, because createChallengeResult
    // reads the three stored times while it draws them.
    store->timeComparisonSave(playSeconds);
    auto result = ResultLayer::create();
    result->createChallengeResult(createResultSpr());
    addChild(result, modescene::kResultZ);
    if (hGamehandler::SharedInstance()->gameMode != hGamehandler::kVersus) {
        store->saveArrayData(ARRAY_SAVEDATA, 0, 0);
        store->saveArrayData(ARRAY_SAVEDATA, 1, 0);
        finished = true;
    }
}

void ChallengeGameScene::onKeyReleased(int keyCode, Event* e) {
    GameUI::onKeyReleased(keyCode, e);
    modescene::backKey(this, keyCode, false);
}
