// Board scenarios: driver scripts played against a board opened as `--play` opens it, checked through
// the scene-graph dump.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <functional>

#include "desktop/driver/Driver.h"
#include "game/scenes/QuickPlayScene.h"
#include "support/BoardFixture.h"

using namespace engine;

namespace {

// 10 × 10 with (c + r) % 3 == 0 filled.
std::string tenByTen() {
    std::string d;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) d += (c + r) % 3 == 0 ? '1' : '0';
    return d;
}

const Json::Value* findClass(const Json::Value& node, const std::string& cls) {
    if (node["class"].asString() == cls) return &node;
    for (const auto& c : node["children"])
        if (auto* f = findClass(c, cls)) return f;
    return nullptr;
}

const Json::Value* childWith(const Json::Value& node, const std::function<bool(const Json::Value&)>& pred) {
    for (const auto& c : node["children"])
        if (pred(c)) return &c;
    return nullptr;
}

// The board as the dump shows it: one character a cell, row by row ('#' filled, 'x' crossed, 'o' ticked).
struct DumpedBoard {
    Json::Value root;
    int n = 0;

    const Json::Value& board() const { return *findClass(root, "QuickPlayScene"); }

    std::string row(int r) const {
        std::string s(size_t(n), '.');
        const Json::Value* cells =
            childWith(board(), [](const Json::Value& c) { return c["z"].asInt() == -8; });
        for (const auto& cell : (*cells)["children"]) {
            int i = cell["tag"].asInt();
            if (i / n != r) continue;
            std::string f = cell["frame"].asString();
            s[size_t(i % n)] = f == "mark.png" ? '#' : f == "x5.png" ? 'x' : f == "check.png" ? 'o' : '?';
        }
        return s;
    }
    // Row line k's clue numbers: "g" for grey at opacity 150, "w" for white at 255, per clue index.
    std::string rowClues(int k) const {
        const Json::Value* lines = childWith(board(), [](const Json::Value& c) {
            return c["z"].asInt() == 7 && c["class"].asString() == "Sprite" && c["children"].size() > 0 &&
                   c["children"][0]["class"].asString() == "GameData";
        });
        const Json::Value& holder = (*lines)["children"][2 * k]["children"][0];
        std::string out(holder["children"].size(), '?');
        for (const auto& number : holder["children"]) {
            char look = '?';
            for (const auto& digit : number["children"]) {
                bool g = digit["color"][0].asInt() == 166 && digit["opacity"].asInt() == 150;
                bool w = digit["color"][0].asInt() == 255 && digit["opacity"].asInt() == 255;
                char d = g ? 'g' : w ? 'w' : '!';
                look = look == '?' || look == d ? d : '!';
            }
            out[size_t(number["tag"].asInt())] = look;
        }
        return out;
    }
    const Json::Value* cursor() const {
        return childWith(board(),
                         [](const Json::Value& c) { return c["class"].asString() == "Scale9Sprite"; });
    }
};

class BoardScenario : public testing_support::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        usePuzzles({{"Easy/Easy1", tenByTen()},
                    {"Easy/Easy2", "1000001000000000000000000"},
                    // rows (1 1), (1), (2 1), (3), (1 3)
                    {"Easy/Easy3", "1010000100110101110010111"}});
    }
    // Opens the board, runs the script and returns the named dumps.
    std::vector<DumpedBoard> play(int stage, int pad, const std::string& script,
                                  std::vector<std::string> dumps) {
        hDataManager::SharedInstance()->saveGameData(GAME_PAD, pad);
        AppDelegate app;
        app.setFirstScene(
            [stage] { return QuickPlayScene::createScene(hGamehandler::kEasy, std::to_string(stage)); });
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        driver::Driver d(app, *platform_, dir_);
        EXPECT_EQ(d.run("frames 2\n" + script), 0);
        std::vector<DumpedBoard> out;
        for (const auto& name : dumps) {
            DumpedBoard b;
            std::ifstream in(dir_ + "/" + name);
            Json::Reader reader;
            EXPECT_TRUE(reader.parse(in, b.root)) << name;
            EXPECT_NE(findClass(b.root, "QuickPlayScene"), nullptr) << name;
            if (!findClass(b.root, "QuickPlayScene")) continue;
            b.n = stage == 1 ? 10 : 5;
            out.push_back(b);
        }
        return out;
    }
};

// 10 × 10 cell centres: x = 197 + 54 c, y = 851 - 54 r. 5 × 5: x = 224 + 108 c, y = 824 - 108 r.

TEST_F(BoardScenario, DragsAlongARowAndAColumn) {
    auto b = play(1, 0,
                  "drag 251 797 413 797\n"  // row 1, columns 1 to 4
                  "drag 683 743 683 527\n"  // column 9, rows 2 to 6
                  "dump after.json\n",
                  {"after.json"});
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].row(1), ".####.....");
    for (int r = 2; r <= 6; ++r) EXPECT_EQ(b[0].row(r)[9], '#') << r;
    EXPECT_EQ(b[0].row(7)[9], '.');
    EXPECT_EQ(b[0].cursor(), nullptr);  // the selection frame goes with the lift
}

TEST_F(BoardScenario, CycleToolFillsCrossesAndErasesByTheFirstCell) {
    auto b = play(1, 0,
                  "tap 110 100\n"
                  "drag 197 851 305 851\n"  // from empty: fill (0..2, 0)
                  "dump fill.json\n"
                  "drag 197 851 359 851\n"  // from filled: cross (0..3, 0)
                  "dump cross.json\n"
                  "drag 197 851 251 851\n"  // from crossed: erase (0..1, 0)
                  "dump erase.json\n",
                  {"fill.json", "cross.json", "erase.json"});
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].row(0), "###.......");
    EXPECT_EQ(b[1].row(0), "xxxx......");
    EXPECT_EQ(b[2].row(0), "..xx......");
}

TEST_F(BoardScenario, GamePadHoldAndPaintWrapsAroundTheRow) {
    std::string script = "down 0 205 159\nframes 1\nup 0 205 159\n";  // the cursor appears on (0, 0)
    for (int k = 0; k < 8; ++k) script += "down 0 205 159\nframes 1\nup 0 205 159\n";
    script +=
        "down 1 641 99\n"  // hold fill on (8, 0)
        "down 2 205 159\n"
        "frames 15\n"  // right at once, then again after 0.2 s: (9, 0), then (0, 0)
        "up 2 205 159\n"
        "up 1 641 99\n"
        "frames 1\n"
        "dump painted.json\n";
    auto b = play(1, 1, script, {"painted.json"});
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].row(0), "#.......##");
    ASSERT_NE(b[0].cursor(), nullptr);
    EXPECT_EQ((*b[0].cursor())["position"][0].asFloat(), 197);
}

TEST_F(BoardScenario, PenLineThenPenMove) {
    // The pen starts on (5, 5); its fill button sits at (303, 499), its move button, once the pen is on
    // (7, 5), at (548, 359).
    auto b = play(1, 2,
                  "drag 303 499 411 499 8\n"
                  "dump line.json\n"
                  "drag 548 359 548 467 8\n"
                  "dump moved.json\n",
                  {"line.json", "moved.json"});
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].row(5), ".....###..");
    ASSERT_NE(b[1].cursor(), nullptr);
    EXPECT_EQ((*b[1].cursor())["position"][0].asFloat(), 197 + 54 * 7);
    EXPECT_EQ((*b[1].cursor())["position"][1].asFloat(), 851 - 54 * 3);
    for (int r = 0; r < 10; ++r) {
        if (r == 5) continue;
        EXPECT_EQ(b[1].row(r), "..........") << r;
    }
}

TEST_F(BoardScenario, UndoAndRedoOfAMultiCellDrag) {
    auto b = play(1, 0,
                  "drag 197 635 359 635\n"  // row 4, columns 0 to 3
                  "tap 135 250\n"
                  "dump undone.json\n"
                  "tap 252 250\n"
                  "dump redone.json\n",
                  {"undone.json", "redone.json"});
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].row(4), "..........");
    EXPECT_EQ(b[1].row(4), "####......");
}

TEST_F(BoardScenario, APuzzleWithTwoSolutionsIsSolvedByEither) {
    auto b = play(2, 0, "tap 332 824\ntap 224 716\ndump solved.json\n", {"solved.json"});
    ASSERT_EQ(b.size(), 1u);
    const Json::Value* result = childWith(b[0].board(), [](const Json::Value& c) {
        return c["z"].asInt() == 8 && c["frame"].asString() == "result_0.png";
    });
    ASSERT_NE(result, nullptr);
    EXPECT_EQ((*result)["children"][0]["children"].size(), 2u);  // two squares in the picture
    EXPECT_EQ(hDataManager::SharedInstance()->loadArrayData(ARRAY_SAVEDATA, 0), 0);
}

TEST_F(BoardScenario, CluesGreyAsTheLineRulesSay) {
    auto cell = [](int c, int r) {
        return std::to_string(224 + 108 * c) + " " + std::to_string(824 - 108 * r);
    };
    std::string script;
    for (auto [c, r] :
         {std::pair{0, 0}, {4, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 4}, {3, 4}})
        script += "tap " + cell(c, r) + "\n";
    script += "tap 442 100\n";  // cross
    for (auto [c, r] : {std::pair{1, 0}, {3, 0}, {1, 4}, {4, 4}}) script += "tap " + cell(c, r) + "\n";
    script += "tap 610 100\ntap " + cell(0, 4) + "\ndump clues.json\n";  // fill; row 4's first cell last
    auto b = play(3, 0, script, {"clues.json"});
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].row(0), "#x.x#");
    EXPECT_EQ(b[0].rowClues(0), "gg");  // (1 1): filled, crossed, empty, crossed, filled
    EXPECT_EQ(b[0].rowClues(1), "w");   // (1): two runs outnumber the clue
    EXPECT_EQ(b[0].rowClues(2), "gw");  // (2 1): filled, filled, empty …
    EXPECT_EQ(b[0].rowClues(3), "w");   // (3): a run of 2 greys nothing
    EXPECT_EQ(b[0].rowClues(4), "gw");  // (1 3): complete but wrong, judged from the front
}

}  // namespace
