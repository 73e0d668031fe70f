// The classic stages (easy, normal, hard): the board of the stage chosen in hGamehandler, with the
// mode label and the stage number on the top bar. A solved stage is marked cleared, reported to the
// host and shown on the classic result screen.
#pragma once

#include "game/puzzle/GameUI.h"

class SingleGameScene : public GameUI {
public:
    static engine::RefPtr<engine::Scene> createScene();

    bool init() override;
    void createGameScene();
    void gameResult() override;
    void onKeyReleased(int keyCode, engine::Event* e) override;
};
