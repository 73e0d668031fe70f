// Pieces every overlay (popup, notice, shop) is built from: the dimmer, centred sheet sprites, the
// stretched panels and the two effects they play.
#pragma once

#include <string>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/app/ScenePattern.h"

namespace overlay {

inline constexpr const char* kButtonSound = "and_sound/button.ogg";
inline constexpr const char* kPopupSound = "and_sound/popup.ogg";

inline constexpr engine::Size kDimSize{720, 1280};
inline constexpr uint8_t kDimOpacity = 200;
inline constexpr int kDimZ = -10;
// The back key closes an overlay this long after the key's sound.
inline constexpr float kBackKeyCloseDelay = 0.1f;
// Pressed look of the shop's menu items.
inline constexpr uint8_t kPressedOpacity = 100;

// The black full-screen rectangle behind an overlay.
inline engine::Sprite* addDimmer(engine::Node* parent) {
    auto dim = engine::Sprite::createRect(kDimSize, engine::Color3B::black());
    dim->setOpacity(kDimOpacity);
    return static_cast<engine::Sprite*>(app::placeBackground(parent, dim, kDimZ));
}

// A sheet frame whose position is its centre.
inline engine::RefPtr<engine::Sprite> frame(const std::string& name) {
    return engine::Sprite::createWithSpriteFrameName(name);
}

// A nine-slice sheet frame stretched to `size`, positioned by its centre.
inline engine::RefPtr<engine::Scale9Sprite> panel(const std::string& name, engine::Size size) {
    auto s = engine::Scale9Sprite::createWithSpriteFrameName(name);
    s->setPreferredSize(size);
    return s;
}

}  // namespace overlay
