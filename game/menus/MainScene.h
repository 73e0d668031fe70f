// The hub screen: the animated title, the gold balance, the mode and service buttons, and the entries
// to the shop, the options and the game menu. Each build grants the day's gold once; every frame keeps
// the balance current and takes the host's queued records that concern the menu.
#pragma once

#include "engine/scene/Scene.h"
#include "game/ui/CButtonSprite.h"

class MainScene : public CButtonSprite {
public:
    // Daily gold by day number ("gameDaily" mod 7).
    static constexpr int kDailyGold[7] = {5, 10, 20, 30, 40, 50, 100};
    static constexpr int kBannerVideo = 99, kBannerFace = 102;  // hGamehandler::mainBanner values

    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    void mainAnimation();
    void createMainBtn();
    void dailyHintCheck();

    void callback_btn(int tag, engine::Vec2 point) override;
    void update(float dt) override;
    void onKeyReleased(int keyCode, engine::Event* e) override;

    int shownGold() const { return shownGold_; }

private:
    void startClassic(int mode);
    void startChallenge();
    void startSpecial();
    void openMoreGames();
    void openOverlay(const engine::RefPtr<engine::Node>& overlay, int z);
    void showGold(engine::Vec2 at);
    void addGold(int gold);
    // Whether the saved-game notice is due; a stored record that no board can continue is dropped.
    bool savedGameToOffer();
    // Acts on the queue's oldest record when it is one the menu handles.
    void takeHostRecord();

    engine::Node* goldSprite_ = nullptr;
    int shownGold_ = 0;
};
