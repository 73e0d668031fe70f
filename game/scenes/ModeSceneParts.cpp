/*
 * Builds the pieces that game scenes place around their boards and applies one back-key rule to
 * them. The functions keep no state: each works on the scene or parent passed in, and the added
 * nodes belong to that parent. Clock digits come from hGamehandler, as do the flags that say
 * whether another window has the player's attention.
 */
#include "game/scenes/ModeSceneParts.h"

#include <cstdio>

#include "engine/scene/Menu.h"
#include "game/menus/OverlayParts.h"
#include "game/puzzle/hGamehandler.h"

using namespace engine;

namespace modescene {

namespace {
constexpr Vec2 kTopBarAt{72.5f, 1128}, kModeLabelAt{72.5f, 1143}, kPauseAt{678, 1128};
constexpr int kTopBarZ = 3, kModeLabelZ = 4, kPauseMenuZ = 7;
constexpr uint8_t kPressedOpacity = 100;

constexpr int kGlyphs = 8;
constexpr int kColon = -1;
// Which of the six digits H1 H0 M1 M0 S1 S0 each glyph shows, from the right.
constexpr int kGlyphDigit[kGlyphs] = {5, 4, kColon, 3, 2, kColon, 1, 0};
}  // namespace

void addTopElements(GameUI* scene, const char* modeLabel) {
    auto bar = overlay::frame("top_bar.png");
    bar->setPosition(kTopBarAt);
    scene->addChild(bar, kTopBarZ);
    auto label = overlay::frame(modeLabel);
    label->setPosition(kModeLabelAt);
    scene->addChild(label, kModeLabelZ);

    auto pressed = overlay::frame("pause.png");
    pressed->setOpacity(kPressedOpacity);
    auto pause = MenuItemSprite::create(overlay::frame("pause.png"), pressed,
                                        [scene](MenuItem* item) { scene->menuCallback(item); });
    pause->setPosition(kPauseAt);
    pause->setTag(GameUI::kTagPause);
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(pause, 0, GameUI::kTagPause);
    scene->addChild(menu, kPauseMenuZ);
}

void addClock(Node* parent, int seconds, const ClockStyle& style) {
    int digits[GameUI::kClockDigits] = {};
    hGamehandler::SharedInstance()->createTime(digits, seconds, GameUI::kClockDigits);
    // Glyph j sits j steps to the left of the rightmost one. For 754 seconds the digits are 0 0 1
    // 2 3 4: j = 0 draws the 4, j = 2 draws a colon two steps further left, and j = 7 ends with
    // the leading 0, giving 00:12:34.
    for (int j = 0; j < kGlyphs; ++j) {
        char name[64];
        if (kGlyphDigit[j] == kColon)
            std::snprintf(name, sizeof name, "%s", style.colonFrame);
        else
            std::snprintf(name, sizeof name, style.digitFormat, digits[kGlyphDigit[j]]);
        auto glyph = overlay::frame(name);
        glyph->setPosition(style.rightmost.x - style.step * float(j), style.rightmost.y);
        glyph->setScale(style.scale);
        parent->addChild(glyph, style.z);
    }
}

void backKey(GameUI* scene, int keyCode, bool shopBlocks) {
    if (keyCode != kKeyBack) return;
    hGamehandler* handler = hGamehandler::SharedInstance();
    if (shopBlocks && handler->shopOpen) return;
    // Hint mode is checked before the popup flags and returns, so a single press leaves the hint
    // without also opening the pause popup.
    if (scene->hintMode) {
        scene->cancelHint();
        return;
    }
    if (!handler->noticeOpen && !handler->popupOpen) scene->openPausePopup();
}

}  // namespace modescene
