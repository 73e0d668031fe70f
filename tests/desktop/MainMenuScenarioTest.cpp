// The start-up scenario end to end through the executable: logo, main menu, the daily reward over
// three starts (a first day, the same day again, the next day) and the menu buttons' host messages.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/DumpReading.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::readText;

struct Start {
    std::string out;
    Json::Value score;              // iScoreData.json afterwards
    std::vector<std::string> host;  // host.log lines
    bool rewardPopup = false;       // the menu opened on the reward popup
};

bool hasClass(const Json::Value& node, const std::string& name) {
    if (node["class"].asString() == name) return true;
    for (const auto& c : node["children"])
        if (hasClass(c, name)) return true;
    return false;
}

Start startOn(const std::string& date, const std::string& data, const std::string& out) {
    std::string cmd = std::string(CELLOMA_EXECUTABLE) + " --headless --script " + CELLOMA_SOURCE_DIR +
                      "/tests/scenarios/main_menu.txt --out " + out + " --data " + data + " --assets " +
                      CELLOMA_ASSETS_DIR + " --seed 1 --date " + date + " 2>/dev/null";
    Start s;
    s.out = out;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Json::Reader().parse(readText(data + "/iScoreData.json"), s.score);
    std::istringstream log(readText(out + "/host.log"));
    for (std::string line; std::getline(log, line);) {
        Json::Value v;
        Json::Reader().parse(line, v);
        if (v["method"].asString() != "doJniMessage") continue;
        s.host.push_back(std::to_string(v["args"][0].asInt()) + " " + std::to_string(v["args"][1].asInt()));
    }
    Json::Value dump;
    Json::Reader().parse(readText(out + "/start.json"), dump);
    s.rewardPopup = hasClass(dump, "addPopupLayer");
    EXPECT_TRUE(hasClass(dump, "MainScene"));
    return s;
}

TEST(MainMenuScenario, DailyRewardOncePerDayAndEveryButtonReachesItsTarget) {
    const std::string dir = testing_support::freshFolder("scenario");
    const Start first = startOn("2026-12-22", dir + "/data", dir + "/1");
    const Start again = startOn("2026-12-22", dir + "/data", dir + "/2");
    const Start next = startOn("2026-12-23", dir + "/data", dir + "/3");

    EXPECT_TRUE(first.rewardPopup);
    EXPECT_EQ(first.score["gameGold"].asInt(), 300 + 5);
    EXPECT_FALSE(again.rewardPopup);
    EXPECT_EQ(again.score["gameGold"].asInt(), 305);
    EXPECT_TRUE(next.rewardPopup);
    EXPECT_EQ(next.score["gameGold"].asInt(), 305 + 10);
    EXPECT_EQ(next.score["gameDaily"].asInt(), 2);

    // The logo's message, the menu's, then the buttons in the script's order; every return from a select
    // screen builds the menu again. The overlays tell the host nothing until the quit notice opens and
    // closes; the challenge comes last.
    const std::vector<std::string> expected = {
        "118 0",  "123 0", "120 30", "121 30", "104 30", "104 30", "101 30", "99 30", "108 21", "123 0",
        "108 22", "123 0", "108 23", "123 0",  "108 24", "123 0",  "125 0",  "126 0", "108 25"};
    for (const Start* s : {&first, &again, &next}) EXPECT_EQ(s->host, expected) << s->out;

    // The pack select's piece popup peeked at piece 2 of pack 16 (the second 10 × 10 pack cut in 5 × 5).
    Json::Value arrays;
    Json::Reader().parse(readText(dir + "/data/arrayData.json"), arrays);
    EXPECT_EQ(arrays["special"][15].asInt(), 2);
    EXPECT_EQ(arrays["special_10_5"][2 + 25].asInt(), 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
