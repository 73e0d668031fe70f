// One piece of a special pack. A solved piece is marked cleared; the classic result screen shows the
// whole pack's picture with every piece cleared so far, and the last piece completes the pack.
#pragma once

#include "game/puzzle/GameUI.h"

class SpecialGameScene : public GameUI {
public:
    static engine::RefPtr<engine::Scene> createScene();

    bool init() override;
    void createGameScene();
    void gameResult() override;
    void onKeyReleased(int keyCode, engine::Event* e) override;

    // The pack's picture on a "result_0.png" base: each piece that is cleared or peeked at shows its
    // solution, the others a question mark.
    engine::RefPtr<engine::Sprite> createSpecialResultSpr();
};
