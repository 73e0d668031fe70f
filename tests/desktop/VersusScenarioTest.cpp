// Versus matches end to end through the executable, the host's side sent by the scripts' host lines:
// a room taken from the main menu and a match won, a match lost, and the ways a match ends early.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/DumpReading.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::findClass;
using testing_support::findNode;
using testing_support::readJson;
using testing_support::readText;

const Json::Value* findImage(const Json::Value& node, const std::string& name) {
    return findNode(node, [&](const Json::Value& n) {
        return n["frame"].asString() == name || n["file"].asString() == name;
    });
}
bool hasText(const Json::Value& node, const std::string& text) {
    return findNode(node, [&](const Json::Value& n) { return n["text"].asString() == text; });
}
int countFrames(const Json::Value& node, const std::string& frame) {
    int n = node["frame"].asString() == frame;
    for (const auto& c : node["children"]) n += countFrames(c, frame);
    return n;
}

struct Match {
    std::string out;
    std::vector<std::string> host;  // doJniMessage lines as "code a b", cell changes (53) left out
    Json::Value records, score;
    Json::Value dump(const std::string& name) const { return readJson(out + "/" + name); }
};

// Runs a script of tests/scenarios, or the given script text, with extra command-line arguments.
Match play(const std::string& script, const std::string& text = "", const std::string& extra = "") {
    const std::string dir = testing_support::freshFolder("versus-" + script);
    Match m{dir + "/out", {}, {}, {}};
    std::string path = std::string(CELLOMA_SOURCE_DIR) + "/tests/scenarios/" + script;
    if (!text.empty()) {
        path = dir + "/" + script;
        std::ofstream(path) << text;
    }
    std::string cmd = std::string(CELLOMA_EXECUTABLE) + " --headless --script " + path + " --out " + m.out +
                      " --data " + dir + "/data --assets " + CELLOMA_ASSETS_DIR +
                      " --seed 1 --date 2026-12-22 --country KR " + extra + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::istringstream log(readText(m.out + "/host.log"));
    for (std::string line; std::getline(log, line);) {
        Json::Value v;
        Json::Reader().parse(line, v);
        if (v["method"].asString() != "doJniMessage" || v["args"][0].asInt() == 53) continue;
        const Json::Value& a = v["args"];
        m.host.push_back(std::to_string(a[0].asInt()) + " " + std::to_string(a[1].asInt()) + " " +
                         std::to_string(a[2].asInt()));
    }
    m.records = readJson(dir + "/data/iRecordData.json");
    m.score = readJson(dir + "/data/iScoreData.json");
    return m;
}

TEST(VersusScenario, RoomFromTheMainMenuThenThreeSolvesWin) {
    const Match m = play("versus_won.txt");
    const std::vector<std::string> expected = {"118 0 0", "123 0 0", "51 0 0", "61 1 0",
                                               "61 2 0",  "61 3 0",  "54 0 0"};
    EXPECT_EQ(m.host, expected);
    EXPECT_EQ(m.records["multiwin"].asInt(), 1);
    EXPECT_EQ(m.records["multilose"].asInt(), 0);
    EXPECT_EQ(m.score["gameGold"].asInt(), 300 + 5 + 5);  // the day's first reward, then the win

    // The ready message goes out one second after the scene opens: after the marker sent at 0.9 s,
    // before the start at 1.1 s.
    const std::string log = readText(m.out + "/host.log");
    const size_t marker = log.find("[\"q\"]"), ready = log.find("[51,0,0]"), started = log.find("[\"s\"]");
    ASSERT_NE(marker, std::string::npos);
    EXPECT_LT(marker, ready);
    EXPECT_LT(ready, started);

    // The start screen: both cards with their flags, names and records.
    const Json::Value start = m.dump("versus_start.json");
    ASSERT_NE(findClass(start, "MultiGameScene"), nullptr);
    for (const char* image : {"start.png", "multi_start_me.png", "multi_start_player.png", "vs.png",
                              "nationflag/kr.png", "nationflag/de.png"})
        EXPECT_NE(findImage(start, image), nullptr) << image;
    for (const char* text : {"ME", "W0 L0", "Ann Lee", "W5 L3"}) EXPECT_TRUE(hasText(start, text)) << text;

    // Both miniatures part-filled: one dot of the player's, two of the opponent's second game, whose
    // first game is smiling.
    const Json::Value top = m.dump("versus_top.json");
    EXPECT_EQ(findImage(top, "start.png"), nullptr);
    EXPECT_EQ(countFrames(top, "multitop_1.png"), 3);
    EXPECT_EQ(countFrames(top, "clear_smile.png"), 1);
    EXPECT_EQ(countFrames(m.dump("versus_two_solved.json"), "clear_smile.png"), 3);

    const Json::Value won = m.dump("versus_won.json");
    const Json::Value* result = findClass(won, "ResultLayer");
    ASSERT_NE(result, nullptr);
    for (const char* frame : {"multi_win.png", "reward.png", "result_share.png", "result_menu.png"})
        EXPECT_NE(findImage(*result, frame), nullptr) << frame;
    ASSERT_NE(findImage(*result, "result_retry.png"), nullptr);
    EXPECT_EQ((*findImage(*result, "result_retry.png"))["opacity"].asInt(), 255);

    // The room goes: the retry greys. A rematch opens a new versus scene on its start screen.
    const Json::Value gone = m.dump("versus_room_gone.json");
    ASSERT_NE(findImage(gone, "result_retry.png"), nullptr);
    EXPECT_EQ((*findImage(gone, "result_retry.png"))["opacity"].asInt(), 100);
    const Json::Value rematch = m.dump("versus_rematch.json");
    ASSERT_NE(findClass(rematch, "MultiGameScene"), nullptr);
    EXPECT_EQ(findClass(rematch, "ResultLayer"), nullptr);
    EXPECT_NE(findImage(rematch, "start.png"), nullptr);
}

TEST(VersusScenario, OpponentSolvesThreeFirstThenTheMenuLeavesTheRoom) {
    const Match m = play("versus_lost.txt");
    const std::vector<std::string> expected = {"118 0 0", "123 0 0", "51 0 0",   "61 1 0",
                                               "54 0 0",  "52 0 0",  "108 20 0", "123 0 0"};
    EXPECT_EQ(m.host, expected);
    EXPECT_EQ(m.records["multiwin"].asInt(), 0);
    EXPECT_EQ(m.records["multilose"].asInt(), 1);
    EXPECT_EQ(m.score["gameGold"].asInt(), 300 + 5);

    const Json::Value lost = m.dump("versus_lost.json");
    const Json::Value* result = findClass(lost, "ResultLayer");
    ASSERT_NE(result, nullptr);
    EXPECT_NE(findImage(*result, "multi_lose.png"), nullptr);
    EXPECT_EQ(findImage(*result, "multi_win.png"), nullptr);
    EXPECT_EQ(findImage(*result, "reward.png"), nullptr);
    EXPECT_EQ(countFrames(lost, "clear_smile.png"), 1 + 3);
    EXPECT_NE(findClass(m.dump("versus_left.json"), "MainScene"), nullptr);
}

TEST(VersusScenario, LeavingAndLostConnectionsBeforeAndDuringTheMatch) {
    const Match m = play("versus_leave.txt");
    const std::vector<std::string> expected = {
        "118 0 0", "123 0 0", "51 0 0",   "54 0 0",   // opponent left after the start
        "51 0 0",  "52 0 0",  "108 20 0", "123 0 0",  // network notice before the start, its no
        "51 0 0",  "54 1 0",                          // connection lost during the match
        "51 0 0",  "52 0 0",  "108 20 0", "123 0 0",  // back key and the leave notice
    };
    EXPECT_EQ(m.host, expected);
    EXPECT_EQ(m.records["multiwin"].asInt(), 1);
    EXPECT_EQ(m.records["multilose"].asInt(), 2);

    struct Step {
        const char* dump;
        const char* screen;
        const char* overlay;  // a class on top, or null for none
        const char* picture;  // a frame the overlay shows
    };
    const Step steps[] = {
        {"leave_before_start.json", "MultiGameScene", nullptr, nullptr},
        {"leave_after_start.json", "MultiGameScene", "ResultLayer", "multi_win.png"},
        {"lost_before_start.json", "MultiGameScene", "NoticeLayer", "notice.png"},
        {"network_notice_left.json", "MainScene", nullptr, nullptr},
        {"lost_during_match.json", "MultiGameScene", "ResultLayer", "multi_lose.png"},
        {"leave_notice.json", "MultiGameScene", "NoticeLayer", "notice.png"},
        {"left_by_back_key.json", "MainScene", nullptr, nullptr},
    };
    for (const Step& s : steps) {
        const Json::Value d = m.dump(s.dump);
        EXPECT_NE(findClass(d, s.screen), nullptr) << s.dump;
        if (!s.overlay) {
            EXPECT_EQ(findClass(d, "ResultLayer"), nullptr) << s.dump;
            EXPECT_EQ(findClass(d, "NoticeLayer"), nullptr) << s.dump;
            continue;
        }
        const Json::Value* overlay = findClass(d, s.overlay);
        ASSERT_NE(overlay, nullptr) << s.dump;
        EXPECT_NE(findImage(*overlay, s.picture), nullptr) << s.dump;
    }
    // Before the start the opponent's leaving changes nothing: the start screen is still up.
    EXPECT_NE(findImage(m.dump("leave_before_start.json"), "start.png"), nullptr);
}

TEST(VersusScenario, PlayShortcutOpensTheVersusScene) {
    const Match m = play("play_versus.txt", "frames 2\ndump opened.json\nwait 1.1\n", "--play versus 0");
    const Json::Value opened = m.dump("opened.json");
    ASSERT_NE(findClass(opened, "MultiGameScene"), nullptr);
    EXPECT_NE(findImage(opened, "start.png"), nullptr);
    EXPECT_EQ(m.host.back(), "51 0 0");
}

}  // namespace
