// The challenge: a random 20 × 20 board, with the best time on the top bar. A solved board enters the
// three best times and opens the challenge result screen.
#pragma once

#include "game/puzzle/GameUI.h"

class ChallengeGameScene : public GameUI {
public:
    static engine::RefPtr<engine::Scene> createScene();

    bool init() override;
    void createGameScene();
    void gameResult() override;
    void onKeyReleased(int keyCode, engine::Event* e) override;
};
