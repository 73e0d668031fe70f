// Which scene plays a mode: the one place that maps a mode number (gameMode of hGamehandler) to the game
// scene that plays it. The selection (stage, pack, piece) is read from hGamehandler by the scene itself.
#pragma once

#include "engine/scene/Scene.h"

namespace gameflow {

// A new game scene for the mode: SingleGameScene for easy, normal and hard, SpecialGameScene for
// special, ChallengeGameScene for challenge, MultiGameScene for versus. Any other mode (none, or an
// unknown number) plays as a classic stage, SingleGameScene.
engine::RefPtr<engine::Scene> gameSceneFor(int mode);

}  // namespace gameflow
