// What the three single-player game scenes share: the top bar with its mode label, the pause button,
// clock glyphs drawn from a number of seconds, the back-key rule, and the way a finished board opens
// its result screen.
#pragma once

#include "engine/core/Events.h"
#include "engine/scene/Sprite.h"
#include "game/puzzle/GameUI.h"

namespace modescene {

// The top bar, the mode label and the pause button (tag GameUI::kTagPause, handled by menuCallback).
void addTopElements(GameUI* scene, const char* modeLabel);

// How clock glyphs are drawn: the frames, where the rightmost glyph sits, the step to the left, the
// scale and the z-order.
struct ClockStyle {
    const char* digitFormat;  // printf format taking the digit
    const char* colonFrame;
    engine::Vec2 rightmost;
    float step;
    float scale;
    int z;
};
// Eight glyphs H1 H0 : M1 M0 : S1 S0 for `seconds`, placed from the right.
void addClock(engine::Node* parent, int seconds, const ClockStyle& style);

// The back key after GameUI's own handling: cancels a hint being chosen, or opens the pause popup when
// nothing else is open. `shopBlocks`: nothing happens while the shop is open.
void backKey(GameUI* scene, int keyCode, bool shopBlocks);

// The z-order of the result screen over the board.
inline constexpr int kResultZ = 8;

}  // namespace modescene
