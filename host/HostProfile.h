// What the desktop host keeps about the player between runs, in "host.json" of the data folder: the
// player id (made once), the sign-in state, the day of the last reward and the gold of it the game has
// not yet reported credited, and for versus matches the name
// shown to opponents and the record as the game last reported it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class HostProfile {
public:
    static constexpr const char* kFileName = "host.json";
    static constexpr int kMostRewardPending = 100000;  // owed reward gold kept at most

    // Reads the folder's profile; a missing file gives a new profile with a new id, saved at once (made
    // from `idSeed` when given). A damaged one is kept aside as "host.json.corrupt" and the id, sign-in
    // and reward day it still shows are kept.
    void load(const std::string& folder, std::optional<uint32_t> idSeed = std::nullopt);
    bool save() const;
    // Tests: called after each save.
    using SaveHook = void (*)();
    static void setSaveHookForTests(SaveHook hook);

    std::string uuid;
    bool signedIn = false;
    std::string rewardDay;   // YYYY-MM-DD, empty before the first reward
    int rewardPending = 0;   // reward gold handed to the game that it has not yet reported credited
    std::string playerName;  // "Player XXXX" from the id unless set in the file
    uint32_t wins = 0, losses = 0;

private:
    std::string path_;
    bool writable_ = true;  // false while an unreadable file could not be moved aside
};
