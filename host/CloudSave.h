// The player's cloud save: the last snapshot text the game sent, kept in a folder of the player's
// choosing (one that follows them to another machine).
#pragma once

#include <optional>
#include <string>

class CloudSave {
public:
    static constexpr const char* kFileName = "snapshot.json";

    void open(const std::string& folder) { folder_ = folder; }
    bool keep(const std::string& snapshot) const;
    // The kept snapshot; nothing when there is none.
    std::optional<std::string> kept() const;

private:
    std::string path() const;
    std::string folder_;
};
