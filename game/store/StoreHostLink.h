// What the store needs from the host bridge: whether the player is signed in to the game service, a
// way to hand over the cloud snapshot text, and a way to send an integer message.
//
// The defaults talk to the host directly: `signedIn` answers false (nobody has said otherwise),
// `sendSnapshot` calls NetworkJNI.doStrMessage(47, text) and `sendMessage` calls
// NetworkJNI.doJniMessage(code, a, b). The bridge wires itself in once, for example:
//
//     auto& link = hDataManager::SharedInstance()->hostLink();
//     link.signedIn = [] { return hNetworkManager::SharedInstance()->signedIn; };
//     link.sendSnapshot = [](const std::string& t) { hNetworkManager::SharedInstance()->stringMessage(47,
//     t.c_str()); }; link.sendMessage = [](int c, int a, int b) {
//     hNetworkManager::SharedInstance()->JniMessage(c, a, b); };
//
// The store checks `signedIn` itself before it builds a snapshot; `sendSnapshot` only delivers.
#pragma once

#include <functional>
#include <string>

inline constexpr const char* kHostBridgeClass = "com/vantrel/celloma/NetworkJNI";
inline constexpr int kSnapshotMessage = 47;

struct StoreHostLink {
    std::function<bool()> signedIn;
    std::function<void(const std::string& text)> sendSnapshot;
    std::function<void(int code, int a, int b)> sendMessage;

    // The defaults described above.
    static StoreHostLink direct();
};
