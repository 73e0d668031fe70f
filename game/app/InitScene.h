// The logo screen: the maker's logo on white for two seconds, then a fade to the main menu or, when the
// catalogue offers it, the more-games screen.
#pragma once

#include "engine/scene/Scene.h"

class InitScene : public engine::Layer {
public:
    static constexpr float kLogoSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr int kLogoShownMessage = 118;

    static engine::RefPtr<engine::Scene> scene();
    bool init() override;
    // Ends the logo screen; the logo's timer passes the logo, which is not needed.
    void removeGoogle(engine::Node* logo);
};
