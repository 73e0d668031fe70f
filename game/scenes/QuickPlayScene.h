// A QA shortcut: a board opened straight from the command line (`--play MODE STAGE`), before the mode
// scenes and the selection screens take over. It shows the solved picture on completion; the back key
// leaves hint mode, or else ends the app.
#pragma once

#include <string>

#include "game/puzzle/GameUI.h"

class QuickPlayScene : public GameUI {
public:
    // Mode names as on the command line: easy, normal, hard, special, challenge, versus.
    static int modeNumber(const std::string& name);
    // Sets the selection and builds the board's scene. A special piece's stage reads SIZE_CUT_PACK_PIECE.
    static engine::RefPtr<engine::Scene> createScene(int mode, const std::string& stage);
    // Parses a stage argument for the mode; false when it does not fit.
    static bool parseStage(int mode, const std::string& stage);

    void gameResult() override;
    void onKeyReleased(int keyCode, engine::Event* e) override;
};
