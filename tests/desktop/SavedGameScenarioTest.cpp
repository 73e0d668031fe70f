// The saved game end to end through the executable: a data folder written by hand with a saved record
// and its files, then the main menu's easy or challenge button. A saved game that fits its puzzle is
// offered and continues; one that does not is never offered, is dropped with one line on stderr, and
// the mode starts afresh.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/DumpReading.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::findClass;
using testing_support::findNode;
using testing_support::readJson;
using testing_support::readText;

constexpr const char* kEasyButton = "148 656";
constexpr const char* kChallengeButton = "471 404";

struct Saved {
    int mode, stage, seconds;
    std::string board, challenge;  // the files "GameSaveFile" and "Challenge"; empty: none
};

struct GameRun {
    std::string out, data, stderrText;
    Json::Value menu;  // the dump after the mode's button
};

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

int linesWith(const std::string& text, const std::string& part) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
}

// Starts the game on a data folder holding `saved`, takes the day's reward, presses `button`, then runs
// `then`.
GameRun start(const std::string& name, const Saved& saved, const char* button, const std::string& then) {
    const std::string dir = testing_support::freshFolder("saved-" + name);
    GameRun r{dir + "/out", dir + "/data", "", {}};
    std::filesystem::create_directories(r.data);
    writeFile(r.data + "/arrayData.json", "{ \"saveData\" : [ " + std::to_string(saved.mode) + ", " +
                                              std::to_string(saved.stage) + ", " +
                                              std::to_string(saved.seconds) + " ] }\n");
    if (!saved.board.empty()) writeFile(r.data + "/GameSaveFile", saved.board);
    if (!saved.challenge.empty()) writeFile(r.data + "/Challenge", saved.challenge);
    const std::string script = dir + "/script.txt";
    writeFile(script, std::string("frames 30\nwait 2.6\ntap 363 366\nwait 0.2\ntap ") + button +
                          "\nwait 0.5\ndump menu.json\n" + then);
    const std::string cmd = std::string(CELLOMA_EXECUTABLE) + " --headless --script " + script + " --out " +
                            r.out + " --data " + r.data + " --assets " + CELLOMA_ASSETS_DIR +
                            " --seed 1 --date 2026-12-22 2>" + dir + "/stderr.txt";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    r.stderrText = readText(dir + "/stderr.txt");
    r.menu = readJson(r.out + "/menu.json");
    return r;
}

int savedMode(const GameRun& r) {
    return readJson(r.data + "/arrayData.json")["saveData"][0].asInt();
}

// The frame of the restored cell sprite with `tag` on the board layer, "+" added for a hint mark.
std::string cellFrame(const Json::Value& board, int tag) {
    for (const auto& layer : board["children"])
        if (layer["z"].asInt() == -8)
            for (const auto& cell : layer["children"])
                if (cell["tag"].asInt() == tag)
                    return cell["frame"].asString() + (cell["children"].size() == 1 ? "+" : "");
    return "";
}

// Easy/Easy0 fills cell 0 and leaves cell 4 empty.
std::string easyBoard(char cell0, char cell4) {
    std::string b(100, '0');
    b[0] = cell0;
    b[1] = '1';
    b[4] = cell4;
    return b;
}

TEST(SavedGameScenario, AClassicSaveThatFitsIsOfferedAndContinues) {
    const GameRun r = start("easy-good", {1, 0, 40, easyBoard('4', '5'), ""}, kEasyButton,
                            "tap 510 360\nwait 0.5\ndump board.json\n");
    const Json::Value* menu = findClass(r.menu, "MainScene");
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(findClass(*menu, "NoticeLayer"), nullptr) << "the saved game is offered";
    const Json::Value dump = readJson(r.out + "/board.json");
    const Json::Value* board = findClass(dump, "SingleGameScene");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(cellFrame(*board, 0), "mark.png+");
    EXPECT_EQ(cellFrame(*board, 1), "mark.png");
    EXPECT_EQ(cellFrame(*board, 4), "x5.png+");
    EXPECT_EQ(savedMode(r), 1);
    EXPECT_EQ(linesWith(r.stderrText, "saved game"), 0) << r.stderrText;
}

TEST(SavedGameScenario, AClassicSaveThatCanNeverBeSolvedIsDroppedNotOffered) {
    // A hint-crossed cell where the puzzle fills.
    const GameRun r = start("easy-bad", {1, 0, 40, easyBoard('5', '0'), ""}, kEasyButton, "");
    EXPECT_EQ(findClass(r.menu, "NoticeLayer"), nullptr) << "not offered";
    EXPECT_NE(findClass(r.menu, "SelectScene"), nullptr) << "straight to the stage select";
    EXPECT_EQ(savedMode(r), 0);
    EXPECT_EQ(readText(r.data + "/GameSaveFile"), easyBoard('5', '0')) << "the file stays";
    EXPECT_EQ(linesWith(r.stderrText, "saved game"), 1) << r.stderrText;
}

TEST(SavedGameScenario, AChallengeSaveFitsOnlyOnATwentyByTwentyPuzzle) {
    std::string puzzle(400, '0');
    puzzle[0] = '1';
    std::string board(400, '0');
    board[0] = '4';
    board[21] = '2';
    const GameRun good = start("challenge-good", {5, 0, 40, board, puzzle}, kChallengeButton,
                               "tap 510 360\nwait 0.5\ndump board.json\n");
    EXPECT_NE(findClass(good.menu, "NoticeLayer"), nullptr) << "the saved challenge is offered";
    const Json::Value dump = readJson(good.out + "/board.json");
    const Json::Value* restored = findClass(dump, "ChallengeGameScene");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(cellFrame(*restored, 0), "mark.png+");
    EXPECT_EQ(cellFrame(*restored, 21), "x5.png");
    EXPECT_EQ(linesWith(good.stderrText, "saved game"), 0) << good.stderrText;

    // A 5 × 5 "Challenge" with a board that fits it: no 20 × 20 challenge, so dropped; the challenge
    // starts afresh and its first touch saves a new 20 × 20 puzzle. The touch is on cell (0, 0) of
    // either size.
    const std::string five = "1000000000000000000000000";
    const GameRun bad =
        start("challenge-five", {5, 0, 40, five, five}, kChallengeButton, "tap 184 864\nwait 0.5\n");
    EXPECT_EQ(findClass(bad.menu, "NoticeLayer"), nullptr) << "not offered";
    EXPECT_NE(findClass(bad.menu, "ChallengeGameScene"), nullptr);
    EXPECT_EQ(linesWith(bad.stderrText, "saved game"), 1) << bad.stderrText;
    EXPECT_EQ(readText(bad.data + "/Challenge").size(), 400u);
    EXPECT_EQ(readText(bad.data + "/GameSaveFile").size(), 400u);
}

}  // namespace
