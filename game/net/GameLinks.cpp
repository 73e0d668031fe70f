/*
 * Offers plain functions that forward to the game handler and the data store, and connects the
 * store to the network manager through callbacks, so that callers need not use those classes
 * directly.
 */
#include "game/net/GameLinks.h"

#include "game/net/hNetworkManager.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"

namespace gamelinks {

bool popupOpen() { return hGamehandler::SharedInstance()->popupOpen; }

void setVersusStage(int stage) { hGamehandler::SharedInstance()->stageNum = stage; }

void clearGameMode() { hGamehandler::SharedInstance()->gameMode = hGamehandler::kNone; }

void clearGameReview() {
    hDataManager::SharedInstance()->saveGameData(GAME_REVIEW, 0);
}

void loadSnapshot(const std::string& text) {
    hDataManager::SharedInstance()->loadSnapshot(text);
}

// Call this before the store has to reach the host. The callbacks look up the manager when they
// run, so signedIn gives the current state, not the one at wiring time.
void wireStore() {
    StoreHostLink& link = hDataManager::SharedInstance()->hostLink();
    link.signedIn = [] { return hNetworkManager::SharedInstance()->signedIn; };
    link.sendSnapshot = [](const std::string& text) {
        hNetworkManager::SharedInstance()->stringMessage(HOST_SNAPSHOT, text.c_str());
    };
    link.sendMessage = [](int code, int a, int b) {
        hNetworkManager::SharedInstance()->JniMessage(code, a, b);
    };
}

}  // namespace gamelinks
