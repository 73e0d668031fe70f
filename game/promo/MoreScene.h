// The more-games screen: twelve of the catalogue's games on their back plates, picked at random, each
// asking the host to open its store page; installed ones dimmed with the got-it badge. The more button
// asks for the maker's page; close, start and the back key fade back to the main menu.
#pragma once

#include "engine/core/Events.h"
#include "engine/scene/Scene.h"
#include "game/promo/MoreManager.h"

class MoreScene : public engine::Layer {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr int kStorePageMessage = 98, kMakerPageMessage = 104;
    static constexpr int kEnterMessages[2] = {126, 124};
    static constexpr engine::Color3B kPressedTint{125, 147, 185};
    static constexpr uint8_t kInstalledOpacity = 75;

    // A scene with a new MoreScene, scaled by the screen scale; null when the screen cannot be built
    // (callers then go on as if the catalogue were not ready). Show it only after
    // MoreManager::isMoreViewOk() answered true.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    _IconInfo icons[MoreManager::kShownIcons];

private:
    void placeIcons(const _MoreEtcImgInfo& etc, float s);
    void placeButtons(const _MoreEtcImgInfo& etc, float s);
    void backToMenu(bool withSound);

    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
    bool leaving_ = false;  // a second press during the fade changes nothing
};
