// The bridge's reach into the game handler (hGamehandler) and the store (hDataManager), kept in one
// place so that each is wired once. Main thread only.
#pragma once

#include <string>

namespace gamelinks {

// hGamehandler::popupOpen: whether a popup covers the board.
bool popupOpen();
// hGamehandler::stageNum: the first game of a versus match.
void setVersusStage(int stage);
// hGamehandler::gameMode = 0.
void clearGameMode();
// The store's between-games counter "gameReview" = 0.
void clearGameReview();
// hDataManager::loadSnapshot with a snapshot the host kept.
void loadSnapshot(const std::string& text);
// Gives the store the bridge's sign-in state and its outgoing messages (the snapshot goes out as 47).
// Done when the shared bridge is created; again after the store has forgotten its hooks.
void wireStore();

}  // namespace gamelinks
