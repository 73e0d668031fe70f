// `--play MODE STAGE`: a board opened straight from the command line, a QA shortcut past the menus. The
// selection is written into hGamehandler as the selection screens write it, and the mode's own game
// scene opens.
#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace playshortcut {

// Mode names as on the command line: easy, normal, hard, special, challenge, versus; 0 for others.
int modeNumber(const std::string& name);
// Whether the stage argument fits the mode: a stage from 0 (below 208 for the classic modes), or
// SIZE_CUT_PACK_PIECE for a special piece.
bool parseStage(int mode, const std::string& stage);
// Sets the selection and builds the mode's game scene.
engine::RefPtr<engine::Scene> createScene(int mode, const std::string& stage);

}  // namespace playshortcut
