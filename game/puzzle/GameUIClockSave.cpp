// The play clock and the unfinished game's save and restore.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "game/puzzle/GameUI.h"
#include "game/puzzle/GameUIShared.h"
#include "game/puzzle/SavedGame.h"
#include "game/puzzle/core/SaveText.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"

using namespace engine;
using namespace gameui;

// Counts the play time up by one on each call, whatever dt says, and carries an unfinished board
// to and from text. Saving hands savedgame the mode, stage, seconds and cell text; reading puts
// the stored cells back on the board and then calls timer to redraw the clock. The field finished
// stops both the clock and saving.
void GameUI::timer(float dt) {
    (void)dt;
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (finished || gh->popupOpen || gh->shopOpen) return;
    if (playSeconds < INT_MAX) ++playSeconds;  // a stored time at the limit stays there
    int digits[kClockDigits] = {};
    gh->createTime(digits, playSeconds, kClockDigits);
    for (int i = 0; i < kClockDigits; ++i) {
        // timeDigits remembers the digits last handled, so an unchanged digit needs no child
        // lookup.
        if (digits[i] == timeDigits[i]) continue;
        if (auto* glyph = dynamic_cast<Sprite*>(getChildByTag(kTagFirstClockDigit + i))) {
            char frame[32];
            std::snprintf(frame, sizeof frame, "time/timenum_%d.png", digits[i]);
            glyph->setSpriteFrame(frame);
        }
        timeDigits[i] = digits[i];
    }
}

void GameUI::gameFileSave() {
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (finished || keepsOtherSave_ || gh->gameMode == hGamehandler::kSpecial ||
        gh->gameMode == hGamehandler::kVersus)
        return;
    // Challenge mode stores its solution beside the cells; other saved modes pass an empty string.
    savedgame::save({gh->gameMode, gh->stageNum, playSeconds}, puzzle::saveText(cells),
                    gh->gameMode == hGamehandler::kChallenge ? ChallengeSave() : std::string());
}

std::string GameUI::ChallengeSave() const {
    return puzzle::saveText(solution);
}

void GameUI::gameFileRead() {
    hGamehandler* gh = hGamehandler::SharedInstance();
    if (gh->gameMode == hGamehandler::kSpecial || gh->gameMode == hGamehandler::kVersus) return;
    const std::string text = savedgame::boardText();
    // The shorter length wins: 100 stored characters on a 225-cell board restore cells 0 to 99 and
    // leave the rest alone.
    const size_t count = std::min(text.size(), cells.size());
    for (size_t i = 0; i < count; ++i) {
        const int state = puzzle::savedState(text[i]);
        if (state == puzzle::kEmpty) continue;
        // showEntered adds a picture without removing the old one.
        if (cells[i] != puzzle::kEmpty) showCleared(int(i));
        board_.set(int(i), state);
        showEntered(int(i), state);
    }
    playSeconds = std::max(0, savedgame::record().seconds);
    timer(0);
}
