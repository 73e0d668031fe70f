// The few store values and host messages that the shell and the board use, each behind one call.
// The progress store and the host bridge are built beside this code; until they are in the tree these
// calls keep their values in memory with the store's defaults, and each body becomes a single call
// into hDataManager or hNetworkManager once they land.
#pragma once

#include <string>

namespace links {

// Base group
bool soundOn();
void setSoundOn(bool on);

// Game group
int gamePad();
void setGamePad(int pad);
int gameHint();
void setGameHint(int hints);

// The "saveData" array: entry 0 mode, 1 stage, 2 play seconds of the unfinished game.
int savedGame(int entry);
void setSavedGame(int entry, int value);

// Host bridge
void jniMessage(int code, int a, int b = 0);
bool pauseRequested();
void setPauseRequested(bool on);
std::string languageCode();

// Back to the defaults of a fresh store and bridge (tests and the driver start from here).
void resetForTests();

}  // namespace links
