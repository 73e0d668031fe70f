// The consent options popup, opened from the option popup by a player who agreed earlier: keep the
// consent, or withdraw it after a confirmation; withdrawing ends the app so that the next start asks
// again. The back key closes the popup.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/ui/SBPopup.h"

class GDPRPopup : public SBPopup {
public:
    static constexpr uint8_t kBackdropOpacity = 190;
    static constexpr float kQuitDelay = 0.3f;

    static engine::RefPtr<GDPRPopup> create();
    bool init() override;
    void callback_btn(Button* b, TAG_BTN tag) override;
    void quitApp(float dt);
    bool isConfirmStage() const { return confirmStage; }

    Button* agreeButton = nullptr;
    Button* disagreeButton = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* contentSprite = nullptr;
    bool confirmStage = false;

private:
    Button* addButton(const char* file, engine::Vec2 fraction, TAG_BTN tag);
    void removePopup();
    bool quitting_ = false;
};
