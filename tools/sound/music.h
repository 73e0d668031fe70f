// The in-game music: a calm piece of about a minute in C major, played once.
#pragma once

#include "dsp.h"

namespace sound {

Stereo makeIngameMusic();

}  // namespace sound
