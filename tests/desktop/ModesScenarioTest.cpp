// The mode scenes end to end through the executable: a classic stage cleared from the select screen,
// then the next one, and the cleared pictures on the select screen; a special pack played piece by
// piece until its picture is whole; a new player's first session, up to a locked pack bought and played.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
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

bool showsFrame(const Json::Value& node, const std::string& frame) {
    return findNode(node, [&](const Json::Value& n) { return n["frame"].asString() == frame; });
}
int countFrames(const Json::Value& node, const std::string& frame) {
    int n = node["frame"].asString() == frame;
    for (const auto& c : node["children"]) n += countFrames(c, frame);
    return n;
}

struct ScriptRun {
    std::string out, data;
    std::vector<std::string> host;  // doJniMessage lines as "code a b"
    Json::Value arrays;             // arrayData.json afterwards
};

ScriptRun play(const std::string& script, const std::string& dir) {
    ScriptRun r{dir + "/out", dir + "/data", {}, {}};
    std::string cmd = std::string(CELLOMA_EXECUTABLE) + " --headless --script " + CELLOMA_SOURCE_DIR +
                      "/tests/scenarios/" + script + " --out " + r.out + " --data " + r.data + " --assets " +
                      CELLOMA_ASSETS_DIR + " --seed 1 --date 2026-12-22 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::istringstream log(readText(r.out + "/host.log"));
    for (std::string line; std::getline(log, line);) {
        Json::Value v;
        Json::Reader().parse(line, v);
        if (v["method"].asString() != "doJniMessage") continue;
        const Json::Value& a = v["args"];
        r.host.push_back(std::to_string(a[0].asInt()) + " " + std::to_string(a[1].asInt()) + " " +
                         std::to_string(a[2].asInt()));
    }
    r.arrays = readJson(r.data + "/arrayData.json");
    return r;
}

int filledCells(const std::string& definitionAsset) {
    std::string d = readText(std::string(CELLOMA_ASSETS_DIR) + "/" + definitionAsset);
    return int(std::count(d.begin(), d.end(), '1'));
}

TEST(ModesScenario, ClassicStageClearedThenNextThenItsPictureOnTheSelectScreen) {
    const std::string dir = testing_support::freshFolder("modes-classic");
    const ScriptRun r = play("classic_clear.txt", dir);

    // Each clear reports the new count of cleared easy stages.
    const std::vector<std::string> expected = {"118 0 0",  "123 0 0", "108 21 0", "111 21 1",
                                               "111 21 2", "123 0 0", "108 21 0"};
    EXPECT_EQ(r.host, expected);
    EXPECT_EQ(r.arrays["easy"][0].asInt(), 1);
    EXPECT_EQ(r.arrays["easy"][1].asInt(), 1);
    EXPECT_EQ(r.arrays["easy"][2].asInt(), 0);
    EXPECT_EQ(r.arrays["saveData"][0].asInt(), 0);
    // The next button after an easy stage adds 3 to the between-games counter.
    EXPECT_EQ(readJson(r.data + "/iScoreData.json")["gameReview"].asInt(), 3);

    const Json::Value result = readJson(r.out + "/classic_result.json");
    const Json::Value* layer = findClass(result, "ResultLayer");
    ASSERT_NE(layer, nullptr);
    for (const char* frame : {"clear.png", "result_menu.png", "result_retry.png", "result_next.png",
                              "result_share.png", "clearbg.png"})
        EXPECT_TRUE(showsFrame(*layer, frame)) << frame;
    EXPECT_EQ(countFrames(*layer, "result5x5.png"), filledCells("Easy/Easy0"));

    const Json::Value next = readJson(r.out + "/classic_next.json");
    ASSERT_NE(findClass(next, "SingleGameScene"), nullptr);
    EXPECT_EQ(findClass(next, "ResultLayer"), nullptr);

    // The select screen shows the two cleared stages as pictures (and caches them), no other.
    const Json::Value select = readJson(r.out + "/classic_select.json");
    ASSERT_NE(findClass(select, "SelectScene"), nullptr);
    EXPECT_EQ(countFrames(select, "stage_1.png"), 2);
    EXPECT_EQ(countFrames(select, "stage5x5.png"), filledCells("Easy/Easy0") + filledCells("Easy/Easy1"));
    EXPECT_TRUE(std::ifstream(r.data + "/easy0.png").good());
    EXPECT_TRUE(std::ifstream(r.data + "/easy1.png").good());
}

TEST(ModesScenario, SpecialPackGrowsPieceByPieceUntilItIsComplete) {
    const std::string dir = testing_support::freshFolder("modes-special");
    const ScriptRun r = play("special_pack.txt", dir);

    // Only the pack's completion is reported: one completed pack.
    const std::vector<std::string> expected = {"118 0 0", "123 0 0", "108 24 0", "111 24 1"};
    EXPECT_EQ(r.host, expected);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(r.arrays["special_10_2"][p].asInt(), 1) << p;
    EXPECT_EQ(r.arrays["special_10_2"][4].asInt(), 0);
    EXPECT_EQ(r.arrays["special"][0].asInt(), 3);
    EXPECT_EQ(r.arrays["special"][1].asInt(), 1);

    // Every result shows the pack picture with one more piece: cleared pieces draw their solution,
    // the rest a question mark.
    int squares = 0;
    for (int p = 0; p < 4; ++p) {
        const Json::Value dump = readJson(r.out + "/special_result_" + std::to_string(p) + ".json");
        ASSERT_NE(findClass(dump, "SpecialGameScene"), nullptr) << p;
        const Json::Value* layer = findClass(dump, "ResultLayer");
        ASSERT_NE(layer, nullptr) << p;
        squares += filledCells("Special/10_2/1_" + std::to_string(p));
        EXPECT_EQ(countFrames(*layer, "resultQ.png"), 3 - p) << p;
        EXPECT_EQ(countFrames(*layer, "result5x5.png"), squares) << p;
    }

    // The completed pack's cell: the clear badge and the thumbnail, cached under its name.
    const Json::Value select = readJson(r.out + "/special_select.json");
    ASSERT_NE(findClass(select, "SpecialSelectScene"), nullptr);
    EXPECT_TRUE(showsFrame(select, "spclear.png"));
    EXPECT_TRUE(std::ifstream(r.data + "/10_2_0.png").good());
}

// Returns the child of the scene's stage layer that carries the given cell tag.
const Json::Value* stageCell(const Json::Value& select, const std::string& selectClass, int tag) {
    const Json::Value* layer = findClass(select, selectClass);
    if (!layer) return nullptr;
    return findNode(*layer,
                    [&](const Json::Value& n) { return n["tag"].asInt() == tag && n.isMember("frame"); });
}

TEST(ModesScenario, NewPlayerClearsAStageAndBuysALockedPack) {
    const std::string dir = testing_support::freshFolder("modes-new-player");
    const ScriptRun r = play("new_player.txt", dir);

    // The first start of the day opens the reward calendar.
    EXPECT_TRUE(showsFrame(readJson(r.out + "/new_reward.json"), "get.png"));

    // Easy stage 1: the result shows its solved picture.
    const Json::Value result = readJson(r.out + "/new_result.json");
    const Json::Value* layer = findClass(result, "ResultLayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(countFrames(*layer, "result5x5.png"), filledCells("Easy/Easy0"));

    // Back on the easy select, stage 1 is a picture (cached) and stage 2, left unfinished, is not.
    const Json::Value select = readJson(r.out + "/new_select.json");
    ASSERT_NE(findClass(select, "SelectScene"), nullptr);
    const Json::Value* first = stageCell(select, "SelectScene", 16);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)["frame"].asString(), "stage_1.png");
    EXPECT_EQ(countFrames(*first, "stage5x5.png"), filledCells("Easy/Easy0"));
    EXPECT_EQ(countFrames(select, "stage_1.png"), 1);
    EXPECT_TRUE(std::ifstream(r.data + "/easy0.png").good());
    EXPECT_EQ(r.arrays["easy"][0].asInt(), 1);
    EXPECT_EQ(r.arrays["easy"][1].asInt(), 0);
    // Starting afresh dropped the saved stage 2.
    EXPECT_EQ(r.arrays["saveData"][0].asInt(), 0);

    // 300 to start, 5 for the first day, 100 from the reward page, 70 for the pack.
    EXPECT_EQ(readJson(r.data + "/iScoreData.json")["gameGold"].asInt(), 335);

    // Pack 4 (the first 10 x 10 pack cut 3 x 3) was locked, is open now with its first piece cleared.
    EXPECT_TRUE(showsFrame(readJson(r.out + "/new_locked.json"), "spselectlock.png"));
    EXPECT_EQ(r.arrays["special"][3].asInt(), 1);
    EXPECT_EQ(r.arrays["special"][4].asInt(), 0);
    EXPECT_EQ(r.arrays["special_10_3"][0].asInt(), 1);
    for (int q = 1; q < 9; ++q) EXPECT_EQ(r.arrays["special_10_3"][q].asInt(), 0) << q;

    // The piece's result: the pack picture with that piece drawn, the eight others still unknown.
    const Json::Value piece = readJson(r.out + "/new_piece.json");
    ASSERT_NE(findClass(piece, "SpecialGameScene"), nullptr);
    const Json::Value* pieceResult = findClass(piece, "ResultLayer");
    ASSERT_NE(pieceResult, nullptr);
    EXPECT_EQ(countFrames(*pieceResult, "resultQ.png"), 8);
    EXPECT_EQ(countFrames(*pieceResult, "result5x5.png"), filledCells("Special/10_3/1_0"));

    // On the pack select the pack's cell has lost its lock and shows a percentage (1 of 9: 11).
    const Json::Value special = readJson(r.out + "/new_special.json");
    ASSERT_EQ(findClass(special, "addPopupLayer"), nullptr);
    const Json::Value* pack = stageCell(special, "SpecialSelectScene", 19);
    ASSERT_NE(pack, nullptr);
    EXPECT_FALSE(showsFrame(*pack, "splock.png"));
    EXPECT_TRUE(showsFrame(*pack, "ynum_p.png"));
    EXPECT_TRUE(showsFrame(*pack, "ingame/ynum_1.png"));
}

}  // namespace
