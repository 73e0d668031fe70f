#include "game/app/BridgeLinks.h"

#include "engine/core/Engine.h"
#include "engine/services/HostCalls.h"

namespace links {

namespace {
bool& pauseFlag() {
    static bool requested = false;
    return requested;
}
}  // namespace

void jniMessage(int code, int a, int b) {
    engine::Engine::get().host().callStatic("com/vantrel/celloma/NetworkJNI", "doJniMessage", "(III)V",
                                            {int64_t(code), int64_t(a), int64_t(b)});
}
bool pauseRequested() {
    return pauseFlag();
}
void setPauseRequested(bool on) {
    pauseFlag() = on;
}
std::string languageCode() {
    return "en";
}

void resetForTests() {
    pauseFlag() = false;
}

}  // namespace links
