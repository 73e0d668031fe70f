/*
 * Builds a fresh scene from a bare mode number, so that callers such as the retry and next buttons
 * of ResultLayer need not know the scene classes or fear an unexpected number.
 */
#include "game/scenes/GameFlow.h"

#include "game/net/MultiGameScene.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/ChallengeGameScene.h"
#include "game/scenes/SingleGameScene.h"
#include "game/scenes/SpecialGameScene.h"

namespace gameflow {

engine::RefPtr<engine::Scene> gameSceneFor(int mode) {
    switch (mode) {
        case hGamehandler::kSpecial:
            return SpecialGameScene::createScene();
        case hGamehandler::kChallenge:
            return ChallengeGameScene::createScene();
        case hGamehandler::kVersus:
            return MultiGameScene::createScene();
        default:
            return SingleGameScene::createScene();
    }
}

}  // namespace gameflow
