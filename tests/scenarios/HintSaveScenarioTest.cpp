// Hints and the saved game end to end: driver scripts against a classic board opened as `--play` opens it,
// checked through the scene-graph dump and the files in the data folder.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <sstream>

#include "desktop/PlayShortcut.h"
#include "desktop/driver/Driver.h"
#include "support/BoardFixture.h"

using namespace engine;

namespace {

// 10 × 10 with (c + r) % 3 == 0 filled. Cell centres: x = 197 + 54 c, y = 851 - 54 r.
std::string tenByTen() {
    std::string d;
    // Row by row, so cell (c, r) is character c + 10 r. Row 0 comes out as 1001001001 and row 1 as
    // 0010010010.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) d += (c + r) % 3 == 0 ? '1' : '0';
    return d;
}

// The driver's "x y" for a cell's centre. Rows count downwards while y grows upwards, hence the
// minus: (3, 3) gives "359 689". The numbers hold for a 10 × 10 board only.
std::string at(int c, int r) {
    return std::to_string(197 + 54 * c) + " " + std::to_string(851 - 54 * r);
}

// Depth first, the node itself before its children. The result points into the tree passed in, so
// that tree must outlive it; null when no node has the class.
const Json::Value* findClass(const Json::Value& node, const std::string& cls) {
    if (node["class"].asString() == cls) return &node;
    for (const auto& c : node["children"])
        if (auto* f = findClass(c, cls)) return f;
    return nullptr;
}

// A file that can't be opened reads as an empty string, so the checks on its contents fail rather
// than the read.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HintSaveScenario : public testing_support::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        usePuzzles({{"Easy/Easy1", tenByTen()}});
    }
    // Opens easy stage 1 with the drag pad, as a fresh start of the game would, runs the script and
    // returns the last dump's board.
    Json::Value play(const std::string& script) {
        // A new app for each call. A second call in one test therefore finds only what the first
        // left in the data folder and the shared data manager.
        AppDelegate app;
        app.setFirstScene([] { return playshortcut::createScene(hGamehandler::kEasy, "1"); });
        // EXPECT rather than ASSERT here and below, since ASSERT can't be used in a function that
        // returns a value.
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        driver::Driver d(app, *platform_, dir_);
        EXPECT_EQ(d.run("frames 2\n" + script + "dump board.json\n"), 0);
        Json::Value root;
        std::ifstream in(dir_ + "/board.json");
        EXPECT_TRUE(Json::Reader().parse(in, root));
        const Json::Value* board = findClass(root, "SingleGameScene");
        EXPECT_NE(board, nullptr);
        // Copied, because `board` points into the local `root`. Without a board the caller gets a
        // null value, whose children are an empty list.
        return board ? *board : Json::Value();
    }
    // Frame names of the cell sprites by cell index, with "+" for a hint mark.
    static std::map<int, std::string> cellFrames(const Json::Value& board) {
        std::map<int, std::string> out;
        for (const auto& c : board["children"])
            if (c["z"].asInt() == -8)
                for (const auto& cell : c["children"])
                    out[cell["tag"].asInt()] =
                        cell["frame"].asString() +
                        (cell["children"].size() == 1 && cell["children"][0]["frame"] == "hintMark.png" ? "+"
                                                                                                        : "");
        return out;
    }
    // The pointers lead into `board`, which the caller must keep alive while using them.
    static std::vector<const Json::Value*> hintPictures(const Json::Value& board) {
        std::vector<const Json::Value*> out;
        for (const auto& c : board["children"])
            if (c["z"].asInt() == -1) out.push_back(&c);
        return out;
    }
    static std::string clock(const Json::Value& board) {
        std::string out;
        // Going by tag puts the digits in order whatever order the children have in the dump.
        // Character 13 is the one after "time/timenum_".
        for (int tag = 21; tag <= 26; ++tag)
            for (const auto& c : board["children"])
                if (c["tag"].asInt() == tag) out += c["frame"].asString()[13];  // "time/timenum_D.png"
        return out;
    }
};

TEST_F(HintSaveScenario, WithNoHintsTheHintButtonOpensTheToastAndTheShopsHintPage) {
    hDataManager::SharedInstance()->saveGameData(GAME_HINT, 0);
    Json::Value board = play("tap 610 250\nframes 1\n");
    const Json::Value* notice = findClass(board, "NoticeLayer");
    const Json::Value* shop = findClass(board, "ShopLayer");
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(shop, nullptr);
    // One above the shop, so the notice is drawn over it.
    EXPECT_EQ((*notice)["z"].asInt(), 9);
    EXPECT_EQ((*shop)["z"].asInt(), 8);
    EXPECT_NE(findClass(board, "Menu"), nullptr) << "the pad stays: no hint mode";
    EXPECT_EQ(hDataManager::SharedInstance()->loadGameData(GAME_HINT), 0);
}

TEST_F(HintSaveScenario, AHintOnAWronglyFilledCellMakesItAHintedCross) {
    hDataManager::SharedInstance()->saveGameData(GAME_HINT, 2);
    Json::Value board = play("tap " + at(1, 0) +
                             "\n"  // (1, 0) is empty in the solution
                             "tap 610 250\nframes 1\n"
                             "tap " +
                             at(1, 0) + "\n");
    // A fresh hint's picture hangs on the board itself at z -1, outside the cell layer that
    // cellFrames reads.
    EXPECT_EQ(cellFrames(board).count(1), 0u) << "the filled sprite went";
    auto pictures = hintPictures(board);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ((*pictures[0])["frame"].asString(), "x5.png");
    EXPECT_EQ((*pictures[0])["children"][0]["frame"].asString(), "hintMark.png");
    // One character a cell: cell 1 now holds 5, the code of a hinted cross, and its neighbours are
    // still empty.
    EXPECT_EQ(readFile(dir_ + "/GameSaveFile").substr(0, 3), "050");
    EXPECT_EQ(hDataManager::SharedInstance()->loadGameData(GAME_HINT), 1);
}

TEST_F(HintSaveScenario, AHalfDoneBoardReopensWithItsCellsHintMarksAndClock) {
    hDataManager::SharedInstance()->saveGameData(GAME_HINT, 2);
    play("drag " + at(0, 0) + " " + at(3, 0) +
         "\n"  // filled (0..3, 0)
         "tap 442 100\ntap " +
         at(0, 5) +
         "\n"  // crossed (0, 5)
         "tap 610 250\nframes 1\ntap " +
         at(3, 3) +
         "\n"  // hinted filled (3, 3)
         "wait 4\n"
         "tap 610 100\ntap " +
         at(9, 9) + "\n");  // filled (9, 9), saved at 00:00:04
    const std::string saved = readFile(dir_ + "/GameSaveFile");
    ASSERT_EQ(saved.size(), 100u);
    // The save holds what the player entered, not the solution, which starts 1001.
    EXPECT_EQ(saved.substr(0, 4), "1111");
    // Cell (3, 3) is 3 + 10 * 3 = 33; 4 marks a hinted fill, where a plain fill is 1.
    EXPECT_EQ(saved[33], '4');
    EXPECT_EQ(hDataManager::SharedInstance()->loadArrayData(ARRAY_SAVEDATA, 2), 4);

    Json::Value board = play("");
    auto cells = cellFrames(board);
    for (int i : {0, 1, 2, 3, 99}) EXPECT_EQ(cells[i], "mark.png") << i;
    // After reopening, the hinted cell is a sprite in the cell layer with the mark as its child,
    // unlike the separate picture a fresh hint shows.
    EXPECT_EQ(cells[33], "mark.png+");
    EXPECT_EQ(cells[50], "x5.png");
    // Four dragged, one crossed, one hinted and one filled last; a sprite for any other cell would
    // raise the count.
    EXPECT_EQ(cells.size(), 7u);
    // The clock carries on from the saved 4 seconds instead of starting again at zero.
    EXPECT_EQ(clock(board), "000005");
}

}  // namespace
