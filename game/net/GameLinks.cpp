#include "game/net/GameLinks.h"

// PENDING(handler, store): hGamehandler and hDataManager are not in the tree yet. Each function below
// is the single call site the bridge uses; until those classes land they leave the game unchanged.

namespace gamelinks {

bool popupOpen() {
    return false;
}

void setVersusStage(int) {}

void clearGameMode() {}

void clearGameReview() {}

void loadSnapshot(const std::string&) {}

}  // namespace gamelinks
