// The host-bridge values and messages that the board uses, each behind one call. The bridge is built
// beside this code; until it is in the tree these calls keep the pause request in memory and send
// messages to the host directly, and each body becomes a single call into hNetworkManager once it lands.
#pragma once

#include <string>

namespace links {

void jniMessage(int code, int a, int b = 0);
bool pauseRequested();
void setPauseRequested(bool on);
std::string languageCode();

// Back to the bridge's start values (tests start from here).
void resetForTests();

}  // namespace links
