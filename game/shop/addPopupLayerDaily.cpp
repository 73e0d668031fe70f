// The daily-reward calendar.
#include <cstdio>

#include "engine/actions/Action.h"
#include "game/shop/addPopupLayer.h"
#include "game/shop/addPopupLayerShared.h"

using namespace engine;
using namespace addpopup;

namespace {

constexpr Size kCalendarPanel{666, 430};
constexpr Vec2 kCalendarAt{360, 670}, kCalendarBarAt{360, 860}, kGetAt{363, 366};
// Four days in the upper row, 150 apart, and three below. The seventh is centred between the third
// and fourth columns, which leaves room for its wider tile.
constexpr Vec2 kDayAt[7] = {{133, 720}, {283, 720}, {433, 720}, {583, 720},
                            {133, 560}, {283, 560}, {506, 560}};
constexpr Vec2 kCheckAt{38, 130}, kEffectAt{-1, -1};
constexpr Size kWideEffect{285, 147};
constexpr int kCalendarDays = 7, kCalendarCycle = 8;
constexpr float kBlinkHalf = 0.5f;

}  // namespace

void addPopupLayer::createEveryDay() {
    addChild(panel("popup.png", kCalendarPanel, kCalendarAt), kPanelZ);
    addChild(frame("ccbar.png", kCalendarBarAt), kArtZ);

    // Read after the menu's grant, so "gameDaily" is 1 to 7 and today 0 to 6.
    const int today = store()->loadGameData(GAME_DAILY) % kCalendarCycle - 1;
    // With a stored value of 3, today is 2: tiles 0 and 1 use cc1_1.png and cc2_1.png with a check
    // mark, tile 2 uses cc3_0.png and glows, and the rest are plain.
    for (int i = 0; i < kCalendarDays; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "cc%d_%d.png", i + 1, i < today ? 1 : 0);
        Sprite* tile = addChild(frame(name, kDayAt[i]), kArtZ);
        if (i < today) tile->addChild(frame("cc_check.png", kCheckAt));
        if (i != today) continue;
        RefPtr<Sprite> glow;
        // The last day's glow is stretched to 285 × 147 to suit its wide tile.
        if (i == kCalendarDays - 1)
            glow = panel("cc_effect.png", kWideEffect, kEffectAt);
        else
            glow = frame("cc_effect.png", kEffectAt);
        // Makes kEffectAt the glow's lower-left corner, one unit outside the tile's own.
        glow->setAnchorPoint({0, 0});
        tile->addChild(glow)->runAction(
            RepeatForever::create(Sequence::create(FadeIn::create(kBlinkHalf), FadeOut::create(kBlinkHalf))));
    }
    // The get button only closes the popup; nothing is credited here.
    addButton("get.png", TAG_CLOSE, kGetAt);
}
