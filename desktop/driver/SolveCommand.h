// The driver's `solve` command: enters the running board's solution through the touch path, with the
// input pad the player has chosen, one cell at a time, as a player would.
#pragma once

#include "desktop/driver/Driver.h"

namespace driver {

// The handler for Driver::addCommand("solve", …); errors read "solve: …".
Driver::Handler solveCommand(Driver& driver);

}  // namespace driver
