// Keyboard and right-button play on the board: driver scripts with `key`, `keydown`/`keyup` and the
// mouse button on `drag`, against a classic board opened as `--play` opens it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "desktop/PlayShortcut.h"
#include "desktop/driver/Driver.h"
#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "game/puzzle/GameUI.h"
#include "support/BoardFixture.h"

using namespace engine;

namespace {

// rows (1 1), (1), (2 1), (3), (1 3)
constexpr const char* kFiveByFive = "1010000100110101110010111";

std::string tenByTen() {
    std::string d;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) d += (c + r) % 3 == 0 ? '1' : '0';
    return d;
}

GameUI* findBoard(Node* n) {
    if (auto* b = dynamic_cast<GameUI*>(n)) return b;
    for (const auto& c : n->getChildren())
        if (auto* b = findBoard(c.get())) return b;
    return nullptr;
}

bool hasClass(Node* n, const char* cls) {
    Json::Value v;
    n->describe(v);
    if (v["class"].asString() == cls) return true;
    for (const auto& c : n->getChildren())
        if (hasClass(c.get(), cls)) return true;
    return false;
}

class KeyboardScenario : public testing_support::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        usePuzzles({{"Easy/Easy1", tenByTen()}, {"Easy/Easy3", kFiveByFive}});
        Engine::get().audio().setLog(dir_ + "/sound.log");
    }
    // Opens stage `stage` of easy with the pad and runs the script; the board afterwards.
    GameUI* play(int stage, int pad, const std::string& script) {
        hDataManager::SharedInstance()->saveGameData(GAME_PAD, pad);
        // Each board starts fresh, not from the game an earlier run left unfinished.
        hDataManager::SharedInstance()->saveArrayData(ARRAY_SAVEDATA, 0, 0);
        hDataManager::SharedInstance()->saveArrayData(ARRAY_SAVEDATA, 1, 0);
        app_.setFirstScene(
            [stage] { return playshortcut::createScene(hGamehandler::kEasy, std::to_string(stage)); });
        EXPECT_TRUE(app_.applicationDidFinishLaunching());
        driver::Driver d(app_, *platform_, dir_);
        EXPECT_EQ(d.run("frames 2\n" + script), 0);
        return findBoard(Engine::get().director().getRunningScene());
    }
    // One character a cell of row r: '#' filled, 'x' crossed, 'o' ticked, '.' empty.
    static std::string row(const GameUI* b, int r) {
        const int n = b->board().size;
        std::string s;
        for (int c = 0; c < n; ++c) {
            int v = b->cellState(c + n * r);
            s += v == puzzle::kFilled ? '#' : v == puzzle::kCrossed ? 'x' : v == puzzle::kTicked ? 'o' : '.';
        }
        return s;
    }
    std::string soundLog() const {
        std::ifstream in(dir_ + "/sound.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    AppDelegate app_;
};

TEST_F(KeyboardScenario, AClassicStageSolvedByKeysAlone) {
    // The cursor appears on the top-left cell with the first arrow; walk the rows, fill what the
    // picture holds and cross the rest.
    std::string script = "key right\n";
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            script += kFiveByFive[r * 5 + c] == '1' ? "key space\n" : "key x\n";
            if (c < 4) script += "key right\n";
        }
        script += "key right\nkey down\n";  // wraps to column 0, then the next row
    }
    script += "frames 2\n";
    GameUI* b = play(3, 0, script);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(row(b, 0), "#x#xx");
    EXPECT_EQ(row(b, 4), "#x###");
    EXPECT_TRUE(b->board().finished);
    EXPECT_TRUE(hasClass(b, "ResultLayer"));
    EXPECT_EQ(hDataManager::SharedInstance()->loadArrayData(ARRAY_EASY, 3), 1);
    // Entered as a touch enters: the cell sound, and the saved game cleared by the clear.
    EXPECT_NE(soundLog().find("and_sound/horizontal_move.ogg"), std::string::npos);
    EXPECT_EQ(hDataManager::SharedInstance()->loadArrayData(ARRAY_SAVEDATA, 0), 0);
}

TEST_F(KeyboardScenario, APaintedRunIsOneUndoEntry) {
    // Every pad: hold Space, move right three times, release: four cells, one entry; undo and redo by keys.
    // The cursor appears on (0, 0), or where the pen stands on the pen pad: (5, 4) after the arrow.
    for (int pad : {0, 1, 2}) {
        SCOPED_TRACE(pad);
        GameUI* b =
            play(1, pad, "key up\nkeydown space\nkey right\nkey right\nkey right\nkeyup space\nframes 1\n");
        ASSERT_NE(b, nullptr);
        const int r = pad == 2 ? 4 : 0;
        const std::string painted = pad == 2 ? ".....####." : "####......";
        EXPECT_EQ(row(b, r), painted);
        EXPECT_EQ(b->board().undoStack.size(), 1u);
        ASSERT_EQ(b->board().undoStack.back().size(), 4u);
        driver::Driver d(app_, *platform_, dir_);
        ASSERT_EQ(d.run("key ctrl+z\n"), 0);
        EXPECT_EQ(row(b, r), "..........");
        EXPECT_EQ(b->board().redoStack.size(), 1u);
        ASSERT_EQ(d.run("key ctrl+y\n"), 0);
        EXPECT_EQ(row(b, r), painted);
        ASSERT_EQ(d.run("key ctrl+z\nkey ctrl+shift+z\n"), 0);
        EXPECT_EQ(row(b, r), painted);
        EXPECT_TRUE(b->board().redoStack.empty());
        // A press on a filled cell erases, as the game pad's does.
        ASSERT_EQ(d.run("key enter\n"), 0);
        EXPECT_EQ(row(b, r), pad == 2 ? ".....###.." : "###.......");
        EXPECT_EQ(b->board().undoStack.size(), 2u);
        Engine::get().director().reset();
    }
}

TEST_F(KeyboardScenario, TheCursorWrapsAndTicksAndCrossesToggle) {
    GameUI* b = play(1, 1,
                     "key left\n"                     // appears on (0, 0)
                     "key left\nkey c\n"              // wraps to (9, 0), ticks
                     "key up\nkey x\n"                // wraps to (9, 9), crosses
                     "key x\n"                        // a second cross press empties the cell again
                     "key down\nkey down\nkey x\n");  // (9, 1) crossed
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(row(b, 0), ".........o");
    EXPECT_EQ(row(b, 9), "..........");
    EXPECT_EQ(row(b, 1), ".........x");
    EXPECT_EQ(b->cursorX, 9);
    EXPECT_EQ(b->cursorY, 1);
}

TEST_F(KeyboardScenario, KeysWaitWhileAPopupIsOpen) {
    GameUI* b = play(1, 0, "key right\nkey back\nframes 2\nkey space\nkey down\nkey x\nkey ctrl+z\n");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(hGamehandler::SharedInstance()->popupOpen);
    for (int r = 0; r < 10; ++r) EXPECT_EQ(row(b, r), "..........") << r;
    EXPECT_EQ(b->cursorY, 0);
}

TEST_F(KeyboardScenario, KeysWaitForADragToLift) {
    GameUI* b = play(1, 0, "down 0 197 797\nframes 1\nkey space\nkey right\nup 0 305 797\nframes 1\n");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(row(b, 1), "###.......");  // the drag alone
    EXPECT_EQ(row(b, 0), "..........");
    EXPECT_EQ(b->board().undoStack.size(), 1u);
}

TEST_F(KeyboardScenario, HRevealsTheCursorCell) {
    hDataManager::SharedInstance()->saveGameData(GAME_HINT, 2);
    GameUI* b = play(3, 0, "key right\nkey right\nkey h\nframes 2\n");  // (1, 0): empty in the picture
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->cellState(1), puzzle::kHintCrossed);
    EXPECT_FALSE(b->hintMode);
    EXPECT_EQ(hDataManager::SharedInstance()->loadGameData(GAME_HINT), 1);
    EXPECT_EQ(b->cursorX, 1);
    // A revealed cell refuses the keys as it refuses touches.
    driver::Driver d(app_, *platform_, dir_);
    ASSERT_EQ(d.run("key space\nkey left\nkey h\nframes 2\n"), 0);
    EXPECT_EQ(b->cellState(1), puzzle::kHintCrossed);
    EXPECT_EQ(b->cellState(0), puzzle::kHintFilled);
    EXPECT_EQ(hDataManager::SharedInstance()->loadGameData(GAME_HINT), 0);
    // None left: the notice and the shop, no hint mode.
    ASSERT_EQ(d.run("key right\nkey right\nkey h\nframes 2\n"), 0);
    EXPECT_FALSE(b->hintMode);
    EXPECT_TRUE(hGamehandler::SharedInstance()->shopOpen);
    EXPECT_EQ(b->cellState(2), puzzle::kEmpty);
}

TEST_F(KeyboardScenario, WithoutACursorHOpensHintModeAndTheArrowsChoose) {
    hDataManager::SharedInstance()->saveGameData(GAME_HINT, 1);
    GameUI* b = play(3, 1, "key h\nframes 2\n");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->hintMode);
    driver::Driver d(app_, *platform_, dir_);
    ASSERT_EQ(d.run("key right\nkey right\nkey down\nkey space\nframes 2\n"), 0);  // (1, 1)
    EXPECT_FALSE(b->hintMode);
    EXPECT_EQ(b->cellState(1 + 5), puzzle::kHintCrossed);
    EXPECT_EQ(hDataManager::SharedInstance()->loadGameData(GAME_HINT), 0);
    // On a revealed cell H waits in hint mode for another cell; the back key leaves it without a hint.
    hDataManager::SharedInstance()->saveGameData(GAME_HINT, 1);
    ASSERT_EQ(d.run("key h\nframes 2\n"), 0);
    EXPECT_TRUE(b->hintMode);
    EXPECT_EQ(b->cellState(1 + 5), puzzle::kHintCrossed);
    ASSERT_EQ(d.run("key back\nframes 2\n"), 0);
    EXPECT_FALSE(b->hintMode);
    EXPECT_FALSE(hGamehandler::SharedInstance()->popupOpen);
    EXPECT_EQ(hDataManager::SharedInstance()->loadGameData(GAME_HINT), 1);
}

TEST_F(KeyboardScenario, TheRightButtonCrossesTheRunOnEveryPad) {
    // 10 × 10 cell centres: x = 197 + 54 c, y = 851 - 54 r.
    for (int pad : {0, 1, 2}) {
        SCOPED_TRACE(pad);
        GameUI* b = play(1, pad,
                         "drag 197 797 359 797 8 right\n"  // row 1, columns 0 to 3
                         "dump after.json\n");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(row(b, 1), "xxxx......");
        EXPECT_EQ(b->board().undoStack.size(), 1u);
        Engine::get().director().reset();
    }
    // The drag pad's own tool stays with the left button: fill, then a right drag from a crossed cell
    // empties the run.
    GameUI* b = play(1, 0,
                     "drag 197 797 305 797 8 right\n"
                     "drag 197 743 305 743 8 left\n"
                     "drag 197 797 251 797 8 right\n");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(row(b, 1), "..x.......");
    EXPECT_EQ(row(b, 2), "###.......");
    EXPECT_EQ(b->tool, GameUI::kTagFill);
}

}  // namespace
