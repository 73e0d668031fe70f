// Constants and small helpers that several of the board layer's source files share. Included by the
// GameUI*.cpp files only.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "game/puzzle/GameUI.h"
#include "game/puzzle/hGamehandler.h"

namespace gameui {

constexpr const char* kSoundButton = "and_sound/button.ogg";
constexpr const char* kSoundRow = "and_sound/horizontal_move.ogg";
constexpr const char* kSoundColumn = "and_sound/vertical_move.ogg";

// z-orders of the board layer
constexpr int kZBackground = -10, kZBoard = -9, kZCells = -8, kZClock = 3, kZCursor = 3, kZBars = 4;
constexpr int kZPad = 7, kZLines = 7, kZMini = 3, kZHintDigits = 0, kZResultSquare = 4;

constexpr engine::Vec2 kBoardCentre{440, 608};
constexpr engine::Vec2 kRowBarHidden{360, -1000}, kColBarHidden{-1000, 758};
constexpr float kRowBarX = 360, kColBarY = 758;
// The selection frame: 131 points for one cell, 108 more per further cell, at the scale of a 5 × 5 board.
constexpr float kFrameCell = 131, kFrameStep = 108;
constexpr int kReferenceSize = 5;  // cell art is drawn for a 5 × 5 board and scaled by 5 / n

// The hint button's count: two digits, a plus in front from 100 on.
constexpr int kHintShownMax = 99, kHintPlusFrom = 100;
constexpr engine::Vec2 kHintPlusAt{32, 30}, kHintCountAt{56, 28};

struct PenButton {
    int tag;
    const char* normal;
    const char* pressed;
    engine::Vec2 at;   // in the pen's own space
    const char* mini;  // the icon shown on the pen while the button is held
};
constexpr PenButton kPenButtons[] = {
    {GameUI::kTagFill, "btn_penv_0.png", "btn_penv_1.png", {79, 218}, "mini_v.png"},
    {GameUI::kTagCross, "btn_penx_0.png", "btn_penx_1.png", {216, 218}, "mini_x.png"},
    {GameUI::kTagTick, "btn_peno_0.png", "btn_peno_1.png", {78, 79}, "mini_o.png"},
    {GameUI::kTagPenMove, "btn_penm_0.png", "btn_penm_1.png", {216, 78}, "mini_m.png"},
};

template <typename Item>
const char* frameOf(const Item& item, bool pressed) {
    return pressed ? item.pressed : item.normal;
}

inline engine::RefPtr<engine::Sprite> centred(const std::string& frame) {
    return engine::Sprite::createWithSpriteFrameName(frame);
}

// The hint count drawn on a hint button: two digits, 99 and a plus in front from 100 hints on.
inline void addHintCount(engine::Sprite* button, int hints, engine::Vec2 plusAt) {
    int shown = hints;
    if (hints >= kHintPlusFrom) {
        auto plus = centred("hint/hintnum_p.png");
        plus->setPosition(plusAt);
        button->addChild(plus, kZHintDigits);
        shown = kHintShownMax;
    }
    auto count = hGamehandler::SharedInstance()->createNumSprite(shown, "hint/hintnum_",
                                                                 hGamehandler::kAlignCenter, 2);
    count->setPosition(kHintCountAt);
    button->addChild(count, kZHintDigits);
}

inline engine::RefPtr<engine::Sprite> emptySprite() {
    return engine::Sprite::createRect({0, 0});
}

}  // namespace gameui
