// What the desktop host keeps about the player between runs, in "host.json" of the data folder: the
// player id (made once), the sign-in state and the day of the last reward.
#pragma once

#include <string>

class HostProfile {
public:
    static constexpr const char* kFileName = "host.json";

    // Reads the folder's profile; a missing file gives a new profile with a new id, saved at once. A damaged
    // one is kept aside as "host.json.corrupt" and the id, sign-in and reward day it still shows are kept.
    void load(const std::string& folder);
    bool save() const;

    std::string uuid;
    bool signedIn = false;
    std::string rewardDay;  // YYYY-MM-DD, empty before the first reward

private:
    std::string path_;
    bool writable_ = true;  // false while an unreadable file could not be moved aside
};
