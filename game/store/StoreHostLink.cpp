/*
 * Supplies a link that works without a bridge object, turning each message into a static call on
 * the host class.
 */
#include "game/store/StoreHostLink.h"

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/services/HostCalls.h"

StoreHostLink StoreHostLink::direct() {
    StoreHostLink link;
    link.signedIn = [] { return false; };
    link.sendSnapshot = [](const std::string& text) {
        // Without an engine there is no host to call, so the text is dropped silently; sendMessage
        // does the same.
        if (!engine::Engine::exists()) return;
        engine::Engine::get().host().callStatic(kHostBridgeClass, "doStrMessage", "(ILjava/lang/String;)V",
                                                {int64_t(kSnapshotMessage), text});
    };
    link.sendMessage = [](int code, int a, int b) {
        if (!engine::Engine::exists()) return;
        engine::Engine::get().host().callStatic(kHostBridgeClass, "doJniMessage", "(III)V",
                                                {int64_t(code), int64_t(a), int64_t(b)});
    };
    return link;
}
