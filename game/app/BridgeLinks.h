// The host-bridge values and messages that the board uses, each one call into hNetworkManager.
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
