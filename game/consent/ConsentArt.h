// The pictures and places both consent screens share. Positions are fractions of the 720 × 1280
// window; every image is a file under res/gdpr/.
#pragma once

#include "engine/base/Geometry.h"

namespace consent {

inline constexpr engine::Size kWindow{720, 1280};
inline constexpr const char* kBoard = "res/gdpr/board.webp";
inline constexpr const char* kTitle = "res/gdpr/title_gdpr.webp";
inline constexpr const char* kContent = "res/gdpr/content_gdpr.webp";
inline constexpr const char* kLearnMore = "res/gdpr/learnmore.webp";
inline constexpr const char* kButtonSound = "and_sound/button.ogg";

inline constexpr engine::Vec2 kTitleAt{0.5f, 0.72f};
inline constexpr engine::Vec2 kContentAt{0.5f, 0.58f};
inline constexpr engine::Vec2 kLearnMoreAt{0.81f, 0.46f};
inline constexpr int kBackdropZ = 0, kArtZ = 5, kButtonZ = 10;

// A fraction of the window as a point in it.
constexpr engine::Vec2 at(engine::Vec2 fraction) {
    return {fraction.x * kWindow.width, fraction.y * kWindow.height};
}

}  // namespace consent
