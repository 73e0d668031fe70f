// How every screen builds its scene: an empty scene holding the screen's layer, scaled by the screen
// scale; and the full-screen background placed at the centre and scaled by the background scale.
#pragma once

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/SafeareaManager.h"

namespace app {

// Builds the layer (constructor, then init()); a layer whose init() fails is dropped and the scene stays
// empty.
template <typename L>
engine::RefPtr<engine::Scene> makeScene() {
    auto scene = engine::Scene::create();
    if (auto layer = engine::create<L>()) {
        engine::Vec2 s = SafeareaManager::getInstance()->getScreenScale();
        layer->setScale(s.x, s.y);
        scene->addChild(layer);
    }
    return scene;
}

// The design space's centre, where full-screen backgrounds sit.
constexpr engine::Vec2 kScreenCentre{360, 640};

// Places a full-screen background or dimmer: at the centre, scaled by the background scale.
inline engine::Node* placeBackground(engine::Node* parent, const engine::RefPtr<engine::Node>& bg, int z = 0) {
    engine::Vec2 s = SafeareaManager::getInstance()->getBgScale();
    bg->setPosition(kScreenCentre);
    bg->setAnchorPoint({0.5f, 0.5f});
    bg->setScale(s.x, s.y);
    return parent->addChild(bg, z);
}

}  // namespace app
