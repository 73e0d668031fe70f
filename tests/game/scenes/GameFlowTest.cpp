// Which game scene each mode number opens, none and unknown numbers included.
#include "game/menus/OverlayFixture.h"
#include "game/scenes/GameFlow.h"

using namespace engine;

namespace {

using GameFlowTest = OverlayTest;

// Modes 7 and -1 stand for any number outside the known modes: they must still open a playable
// scene, not return null.
TEST_F(GameFlowTest, EachModeOpensTheSceneThatPlaysIt) {
    struct Case {
        int mode;
        const char* layer;
    } cases[] = {
        {hGamehandler::kEasy, "SingleGameScene"},
        {hGamehandler::kNormal, "SingleGameScene"},
        {hGamehandler::kHard, "SingleGameScene"},
        {hGamehandler::kSpecial, "SpecialGameScene"},
        {hGamehandler::kChallenge, "ChallengeGameScene"},
        {hGamehandler::kVersus, "MultiGameScene"},
        // Anything else plays as a classic stage.
        {hGamehandler::kNone, "SingleGameScene"},
        {7, "SingleGameScene"},
        {-1, "SingleGameScene"},
    };
    for (const auto& c : cases) {
        // The handler's mode is set along with the argument, so that the two agree while the scene
        // is built.
        handler->gameMode = c.mode;
        // Stage 0 is set again for each row, so no row depends on a stage left by another.
        handler->stageNum = 0;
        RefPtr<Scene> s = gameflow::gameSceneFor(c.mode);
        // Both assertions stop the test before front() is called on a null scene or an empty child
        // list.
        ASSERT_TRUE(s) << "mode " << c.mode;
        ASSERT_EQ(s->getChildren().size(), 1u) << "mode " << c.mode;
        EXPECT_EQ(s->getChildren().front()->className(), c.layer) << "mode " << c.mode;
    }
}

}  // namespace
