// A screen of routed buttons. Listeners live from the end of the entry transition to the start of the
// exit; touches are not swallowed and are claimed only on a button; the back key calls
// callback_btn(nullptr, TAG_BTN_BACK).
#pragma once

#include "engine/core/Events.h"
#include "engine/scene/Scene.h"
#include "game/ui/ButtonRouter.h"

class SBLayer : public engine::Layer {
public:
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    void addButton(Button* b) { router_.add(b); }
    void removeButton(Button* b) { router_.remove(b); }
    bool isTouchProcessing() const { return router_.isProcessing(); }
    void cancelTouch() { router_.cancel(); }
    virtual void callback_btn(Button* b, TAG_BTN tag) { (void)b, (void)tag; }

protected:
    engine::Node* container_ = nullptr;

private:
    void removeListeners();
    ButtonRouter router_{false};
    engine::EventListener* touch_ = nullptr;
    engine::EventListener* keys_ = nullptr;
};
