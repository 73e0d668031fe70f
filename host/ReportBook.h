// The reports the game sends (best times, cleared counts, achievement and leaderboard requests), kept
// one line each in "reports.log" of the data folder; the newest lines make the text the host shows.
#pragma once

#include <string>

class ReportBook {
public:
    static constexpr const char* kFileName = "reports.log";

    void open(const std::string& folder);
    // Appends the line; false (and a line on stderr) when the file cannot be written, e.g. a link.
    bool add(const std::string& line);
    // The last `lines` lines, oldest first.
    std::string text(size_t lines) const;

private:
    std::string path_;
};
