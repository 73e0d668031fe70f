// The short effects, one function each. Each returns a dry-to-finished mono buffer at kRate;
// the caller sets the level and trims.
#pragma once

#include "dsp.h"

namespace sound {

Mono makeButton();          // a soft round pop
Mono makePopup();           // a rising two-step bubble
Mono makeHorizontalMove();  // a light wooden tick, high
Mono makeVerticalMove();    // the same tick a fourth lower, so rows and columns differ
Mono makeDelete();          // a short falling swish
Mono makeHintUse();         // a sparkle of rising bells
Mono makeResult();          // the clear fanfare
Mono makeNetWin();          // a bigger fanfare for a won match
Mono makeNetLose();         // a gentle falling minor phrase
Mono makeNetIntro();        // two drum hits and a bright stab: the match begins
Mono makeNetAlarm();        // a two-tone alert: the opponent has solved a board
Mono makePage();            // a paper swish

}  // namespace sound
