// A small first screen used until the real first-scene choice takes over: the title, and a mark
// wherever the player touches; the back key ends the app.
#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

class PlaceholderScene : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

private:
    engine::Label* taps_ = nullptr;
    int tapCount_ = 0;
};
