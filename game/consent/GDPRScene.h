// The consent screen shown at start when consent has to be asked for: the dialogue's texts, a
// learn-more button and an agree button. Agreeing is the only way on; the back key ends the app.
#pragma once

#include "engine/scene/Scene.h"
#include "game/ui/SBLayer.h"

class GDPRScene : public SBLayer {
public:
    static constexpr int kShownMessage = 126, kAskedMessage = 124;

    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;
    void callback_btn(Button* b, TAG_BTN tag) override;

private:
    Button* addButton(const char* file, engine::Vec2 fraction, TAG_BTN tag);
};
