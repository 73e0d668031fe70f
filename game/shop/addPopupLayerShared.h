// Constants and helpers that the reward popup's source files share. Included by the addPopupLayer*.cpp
// files only.
#pragma once

#include <string>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/store/Balance.h"
#include "game/store/hDataManager.h"

namespace addpopup {

constexpr const char* kButtonSound = "and_sound/button.ogg";
constexpr uint8_t kPressedOpacity = 100;
constexpr int kDimmerZ = -10, kPanelZ = 2, kArtZ = 3, kNoticeZ = 9;

// Button tags.
constexpr int TAG_CLOSE = 0, TAG_BUY_PACKAGE = 1, TAG_PREVIEW = 2, TAG_PURCHASE = 3;

inline hDataManager* store() {
    return hDataManager::SharedInstance();
}

// Sprites here are placed by their centre.
inline engine::RefPtr<engine::Sprite> frame(const std::string& name, engine::Vec2 at = {}) {
    auto s = engine::Sprite::createWithSpriteFrameName(name);
    s->setPosition(at);
    return s;
}

inline engine::RefPtr<engine::Scale9Sprite> panel(const char* name, engine::Size size, engine::Vec2 at) {
    auto s = engine::Scale9Sprite::createWithSpriteFrameName(name);
    s->setPreferredSize(size);
    s->setPosition(at);
    return s;
}

}  // namespace addpopup
