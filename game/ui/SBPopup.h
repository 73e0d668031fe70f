// A popup of routed buttons. Listeners live from entry to exit; every touch is claimed and swallowed;
// the back key goes to the newest open popup first (fixed priorities −1, −2, … by opening order).
#pragma once

#include "engine/core/Events.h"
#include "engine/scene/Scene.h"
#include "game/ui/ButtonRouter.h"

class SBPopup : public engine::Layer {
public:
    static int _popupGravity;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void addButton(Button* b) { router_.add(b); }
    bool isTouchProcessing() const { return router_.isProcessing(); }
    void cancelTouch() { router_.cancel(); }
    virtual void callback_btn(Button* b, TAG_BTN tag) { (void)b, (void)tag; }

protected:
    engine::Node* container_ = nullptr;

private:
    ButtonRouter router_{true};
    engine::EventListener* touch_ = nullptr;
    engine::EventListener* keys_ = nullptr;
};
