// The first scene of a run: the terms agreement on a Korean device's first start, else the consent
// scene when consent has to be asked for, else the logo screen.
#pragma once

#include "engine/scene/Scene.h"

namespace app {

inline constexpr int kKoreanLanguage = 1;

// Decides whether consent is asked for in this run, then builds the first scene. Runs once, at launch.
engine::RefPtr<engine::Scene> chooseFirstScene();
// The consent scene when consent has to be asked for, otherwise the logo screen.
engine::RefPtr<engine::Scene> consentOrLogoScene();

}  // namespace app
