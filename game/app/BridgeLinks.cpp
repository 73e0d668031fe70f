/*
 * Passes the board's messages and values straight to the shared hNetworkManager; nothing is kept
 * here, so a pause flag set through these calls is seen by that object's other users.
 */
#include "game/app/BridgeLinks.h"

#include "game/net/hNetworkManager.h"

namespace links {

void jniMessage(int code, int a, int b) { hNetworkManager::SharedInstance()->JniMessage(code, a, b); }
bool pauseRequested() { return hNetworkManager::SharedInstance()->pauseRequested; }
void setPauseRequested(bool on) { hNetworkManager::SharedInstance()->pauseRequested = on; }
std::string languageCode() { return hNetworkManager::SharedInstance()->languageCode; }

void resetForTests() { hNetworkManager::SharedInstance()->pauseRequested = false; }

}  // namespace links
