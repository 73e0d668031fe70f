// The board's hints, its clock and pause request, and the saved game, on the real engine headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/services/Audio.h"
#include "game/app/ScenePattern.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/PopupLayer.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/GameUI.h"
#include "game/puzzle/core/SaveText.h"
#include "game/shop/ShopLayer.h"
#include "support/BoardFixture.h"

using namespace engine;
using namespace puzzle;

namespace {

// 5 × 5, rows (2 2), none, (5), (1), (1 2).
const std::string kFive = "1101100000111110000101011";
// 5 × 5 with only (0, 0) filled.
const std::string kCorner = "1000000000000000000000000";

// Board that counts how often the game announces a result. The tests build their scenes from this
// type, so the overridden gameResult() runs when the board calls it, and the base version still
// does its full work before the count goes up.
class CountingBoard : public GameUI {
public:
    void gameResult() override {
        GameUI::gameResult();
        ++results;
    }
    int results = 0;
};

// Gives the whole file as one string. A file that can not be opened gives an empty string, the
// same as an empty file, so tests that must tell the two apart ask std::filesystem::exists as
// well.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// First direct child of the wanted type, in child order, or null when there is none. The default z
// stands for any z-order; a test passes a real one to pick out a layer, such as 8 for the shop and
// the pause popup or 9 for the notice. Grandchildren are not searched.
template <typename T>
T* childOf(Node* parent, int z = 0x7fffffff) {
    for (auto& c : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(c.get()))
            if (z == 0x7fffffff || c->getLocalZOrder() == z) return t;
    return nullptr;
}

// Source names of the direct children that are sprites, in child order. Other nodes are skipped,
// so the result can be shorter than the child list.
std::vector<std::string> childFrames(const Node* holder) {
    std::vector<std::string> out;
    for (auto& c : holder->getChildren())
        if (auto* s = dynamic_cast<const Sprite*>(c.get())) out.push_back(s->sourceName());
    return out;
}

// The digits a number sprite shows ("hint/hintnum_7.png" → '7').
std::string digits(const Node* number) {
    std::string out;
    // The character five from the end stands right before ".png", so each name must end in a digit
    // and that extension.
    for (const auto& f : childFrames(number)) out += f[f.size() - 5];
    return out;
}

}  // namespace

// Fixture for whole boards run through the engine: a test sets the stored values, opens a board
// with open(), plays it with taps and frames, then reads the board, the store and the files in
// dir_. Opening a second board within one test is how the tests check what a saved game brings
// back.
class BoardHintSaveTest : public testing_support::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Stage 0 of the easy mode is the five-row picture and stage 1 is the single corner cell.
        // The tests rely on this order, for example when one tap on stage 1 is enough to solve it.
        usePuzzles({{"Easy/Easy0", kFive}, {"Easy/Easy1", kCorner}});
        store = hDataManager::SharedInstance();
    }
    // Shows a new board and returns it. Pad, mode and stage go into the shared objects before the
    // scene is made, because makeScene takes no arguments to carry them. The board must be the
    // scene's first child, otherwise the cast gives null. The scene keeps ownership, so a caller
    // must not delete the pointer.
    CountingBoard* open(int mode, int stage, int pad = GameUI::kDragPad) {
        store->saveGameData(GAME_PAD, pad);
        auto* gh = hGamehandler::SharedInstance();
        gh->gameMode = mode;
        gh->stageNum = stage;
        show(app::makeScene<CountingBoard>());
        auto* scene = Engine::get().director().getRunningScene();
        return dynamic_cast<CountingBoard*>(scene->getChildren().at(0).get());
    }
    Vec2 centre(GameUI* ui, int c, int r) {
        float x, y;
        ui->geometry().cellCentre({c, r}, x, y);
        return {x, y};
    }
    // Press and release at one point, with a frame after each so that the board can act on both.
    // The id names the finger; a test that already holds finger 0 down passes another one to tap
    // beside it.
    void tapAt(Vec2 p, int id = 0) {
        down(p.x, p.y, id);
        frames(1);
        up(p.x, p.y, id);
        frames(1);
    }
    void tapCell(GameUI* ui, int c, int r) { tapAt(centre(ui, c, r)); }
    // Picks a tool by tapping its button. The positions are those of the drag pad, which is the
    // pad on every board that calls this. A tag that is not in the map makes at() throw, which
    // ends the test instead of tapping somewhere else.
    void chooseTool(int tag) {
        static const std::map<int, Vec2> at = {
            {GameUI::kTagFill, {610, 100}}, {GameUI::kTagCross, {442, 100}}, {GameUI::kTagTick, {276, 100}}};
        tapAt(at.at(tag));
    }
    // Taps the hint button of the pad, then lets the frame remove the pad.
    void pressHint(int pad) {
        // Indexed by the pad constant itself, so the three pad values must lie in 0 to 2 and match
        // the order of these positions.
        static const Vec2 at[] = {{610, 250}, {640, 252}, {610, 252}};
        tapAt(at[pad]);
        frames(1);
    }
    std::string path(const char* name) const { return dir_ + "/" + name; }

    hDataManager* store = nullptr;
};

// ---------------------------------------------------------------------------------------------- hints

TEST_F(BoardHintSaveTest, WithNoHintsEveryPadOpensTheToastAndTheShopOnItsHintPage) {
    for (int pad : {GameUI::kDragPad, GameUI::kGamePad, GameUI::kPenPad}) {
        // Set again for each pad, so that every round starts with nothing to spend.
        store->saveGameData(GAME_HINT, 0);
        auto* ui = open(hGamehandler::kEasy, 0, pad);
        pressHint(pad);
        EXPECT_FALSE(ui->hintMode) << pad;
        auto* notice = childOf<NoticeLayer>(ui, 9);
        ASSERT_NE(notice, nullptr) << pad;
        EXPECT_EQ(notice->getType(), NoticeLayer::NOTICE_LACK_HINT);
        auto* shop = childOf<ShopLayer>(ui, 8);
        ASSERT_NE(shop, nullptr) << pad;
        EXPECT_EQ(shop->getPage(), ShopLayer::PAGE_HINT);

        // The shop stops the clock; the toast alone does not.
        const int seconds = ui->playSeconds;
        // The timer is called directly, so exactly one tick is asked for and no frame can add
        // another second between the two readings.
        ui->timer(0);
        EXPECT_EQ(ui->playSeconds, seconds) << pad;
        shop->removeFromParent();
        // The notice has to be still attached here, or the next tick would say nothing about a
        // toast on its own.
        ASSERT_NE(notice->getParent(), nullptr);
        ui->timer(0);
        EXPECT_EQ(ui->playSeconds, seconds + 1) << pad;
    }
}

// Each case enters something in one cell, or nothing, and then spends a hint on it. The result
// depends only on the puzzle: cell (2, 1) is index 2 + 5 * 1 = 7, which is '0' in kFive, so the
// wrong filling turns into a hinted cross saved as '5'.
TEST_F(BoardHintSaveTest, AHintRevealsTheSolutionWhateverTheCellHeldAndCostsOne) {
    struct Case {
        int c, r, entered;  // the tool entered first, 0 for none
        int revealed;
        const char* picture;
        char saved;
    } cases[] = {
        {2, 1, GameUI::kTagFill, kHintCrossed, "x5.png", '5'},    // wrongly filled
        {0, 0, GameUI::kTagFill, kHintFilled, "mark.png", '4'},   // rightly filled
        {3, 0, GameUI::kTagCross, kHintFilled, "mark.png", '4'},  // wrongly crossed
        {2, 0, 0, kHintCrossed, "x5.png", '5'},                   // empty
    };
    for (const auto& k : cases) {
        store->saveGameData(GAME_HINT, 5);
        auto* ui = open(hGamehandler::kEasy, 0);
        const int i = k.c + 5 * k.r;
        if (k.entered) {
            chooseTool(k.entered);
            tapCell(ui, k.c, k.r);
            chooseTool(GameUI::kTagFill);
        }
        // Counted after the player's own entry and before the hint, so the later comparison shows
        // only what the hint added.
        const size_t history = ui->board().undoStack.size();
        pressHint(GameUI::kDragPad);
        ASSERT_TRUE(ui->hintMode);
        EXPECT_EQ(ui->padMenu, nullptr);
        ASSERT_NE(ui->hintGuide, nullptr);
        EXPECT_EQ(ui->hintGuide->getPosition(), (Vec2{360, 240}));
        ASSERT_NE(ui->getChildByTag(GameUI::kTagCancelHint), nullptr);

        Vec2 p = centre(ui, k.c, k.r);
        // The press and the release are sent apart, because the faint preview at opacity 100 can
        // be seen only while the finger is down. The release turns the same sprite into the final
        // picture, which is why the pointer is kept and read again below.
        down(p.x, p.y);
        Sprite* preview = ui->hintPreview;
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->getOpacity(), 100);
        EXPECT_EQ(preview->getLocalZOrder(), -1);
        EXPECT_EQ(preview->getPosition(), (Vec2{p.x + 0.5f, p.y}));
        up(p.x, p.y);
        frames(1);

        EXPECT_EQ(ui->cellState(i), k.revealed) << i;
        EXPECT_EQ(preview->sourceName(), k.picture);
        EXPECT_EQ(preview->getOpacity(), 255);
        EXPECT_EQ(childFrames(preview), std::vector<std::string>{"hintMark.png"});
        EXPECT_EQ(ui->cellLayer->getChildByTag(i), nullptr) << "the player's sprite went";
        EXPECT_EQ(store->loadGameData(GAME_HINT), 4);
        EXPECT_EQ(ui->board().undoStack.size(), history) << "a hint is not history";
        // Back to playing: the pad with the fill tool, no guide, no cancel button, cursor (0, 0).
        EXPECT_FALSE(ui->hintMode);
        ASSERT_NE(ui->padMenu, nullptr);
        EXPECT_EQ(ui->tool, kFilled);
        EXPECT_EQ(ui->hintGuide, nullptr);
        EXPECT_EQ(ui->getChildByTag(GameUI::kTagCancelHint), nullptr);
        EXPECT_EQ(ui->cursorX, 0);
        EXPECT_EQ(ui->cursorY, 0);
        // The file is read without any further move, so the hint itself must have written the
        // board. The character at position i belongs to cell i.
        EXPECT_EQ(readFile(path("GameSaveFile"))[size_t(i)], k.saved);
        // Locked for good: no tool and no undo changes it.
        chooseTool(GameUI::kTagTick);
        tapCell(ui, k.c, k.r);
        // Two undos reach past the tick just tried, if it left an action, to the entry made before
        // the hint.
        ui->undoCommand();
        ui->undoCommand();
        EXPECT_EQ(ui->cellState(i), k.revealed);
    }
}

// Runs on the pen pad, whose parts are padNode and penHint instead of padMenu. Of the three hints
// in store only the first is spent: the tap on a cell already hinted and the cancelled preview are
// both free, so the balance ends at 2.
TEST_F(BoardHintSaveTest, HintedCellsRefuseTheChoiceAndCancellingKeepsTheBalance) {
    store->saveGameData(GAME_HINT, 3);
    auto* ui = open(hGamehandler::kEasy, 0, GameUI::kPenPad);
    pressHint(GameUI::kPenPad);
    ASSERT_TRUE(ui->hintMode);
    EXPECT_EQ(ui->padNode, nullptr);
    EXPECT_EQ(ui->penHint, nullptr);
    tapCell(ui, 1, 1);
    // Cell (1, 1) is index 1 + 5 * 1 = 6, an empty cell of the puzzle, so the hint crosses it.
    ASSERT_EQ(ui->cellState(6), kHintCrossed);
    EXPECT_NE(ui->padNode, nullptr) << "the pen pad is back";

    pressHint(GameUI::kPenPad);
    tapCell(ui, 1, 1);  // already hinted: nothing, and hint mode goes on
    EXPECT_TRUE(ui->hintMode);
    EXPECT_EQ(ui->hintPreview, nullptr);

    // A preview left under a finger goes with the cancel; the balance stays.
    Vec2 p = centre(ui, 4, 4);
    down(p.x, p.y);
    ASSERT_NE(ui->hintPreview, nullptr);
    // Finger 0 still holds the preview over cell (4, 4), so cancel is tapped with finger 1. Using
    // finger 0 would first need a release, and that release would spend the hint.
    tapAt({360, 90}, 1);  // cancel
    EXPECT_FALSE(ui->hintMode);
    EXPECT_EQ(ui->hintPreview, nullptr);
    // The pointer being null does not prove that the sprite left the board. Cell (4, 4) is filled
    // in the puzzle, so a forgotten preview would show up here as "mark.png".
    for (auto& c : ui->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(c.get())) {
            EXPECT_NE(s->sourceName(), "mark.png") << "a stray preview";
        }
    EXPECT_EQ(ui->cellState(24), kEmpty);
    EXPECT_EQ(store->loadGameData(GAME_HINT), 2);
    EXPECT_NE(ui->padNode, nullptr);
}

// The balance is changed in the store while the board stays open, and one frame later the button
// has to show it. Two digits are drawn: 7 reads "07", and 120 reads "99" with a plus sign beside
// it.
TEST_F(BoardHintSaveTest, TheHintButtonFollowsTheStoredBalance) {
    struct Case {
        int balance;
        const char* count;
        bool plus;
    } cases[] = {{120, "99", true}, {7, "07", false}, {0, "00", false}};
    for (int pad : {GameUI::kDragPad, GameUI::kPenPad}) {
        store->saveGameData(GAME_HINT, 2);
        auto* ui = open(hGamehandler::kEasy, 0, pad);
        for (const auto& k : cases) {
            store->saveGameData(GAME_HINT, k.balance);
            frames(1);
            EXPECT_EQ(ui->hintCount, k.balance);
            // The button is looked up again after each change, so the checks do not depend on the
            // old sprite outliving the update. On the pen pad it is a sprite of its own; on the
            // drag pad it is the normal image of a menu item.
            Sprite* button = ui->penHint;
            if (pad == GameUI::kDragPad) {
                auto* item = dynamic_cast<MenuItemSprite*>(ui->padMenu->getChildByTag(GameUI::kTagHint));
                ASSERT_NE(item, nullptr);
                button = dynamic_cast<Sprite*>(item->getNormalImage());
                EXPECT_EQ(dynamic_cast<Sprite*>(item->getSelectedImage())->sourceName(), "btn_hint_1.png");
            }
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->sourceName(), "btn_hint_0.png") << k.balance;
            // With a plus sign the button has two children, the plus first and the number last.
            // Without it the number is the only child, so back() finds the number either way.
            ASSERT_EQ(button->getChildrenCount(), k.plus ? 2u : 1u) << k.balance;
            if (k.plus) {
                EXPECT_EQ(static_cast<Sprite*>(button->getChildren()[0].get())->sourceName(),
                          "hint/hintnum_p.png");
                EXPECT_EQ(button->getChildren()[0]->getPosition(), (Vec2{30, 30}));
            }
            EXPECT_EQ(digits(button->getChildren().back().get()), k.count) << k.balance;
        }
    }
}

// Stage 1 has one filled cell, so a single hint on it completes the picture. The result must be
// announced exactly once, just as if the player had filled the cell.
TEST_F(BoardHintSaveTest, AHintThatSolvesTheBoardAnnouncesIt) {
    store->saveGameData(GAME_HINT, 1);
    store->saveArrayData(ARRAY_SAVEDATA, 0, 0);
    auto* ui = open(hGamehandler::kEasy, 1);
    pressHint(GameUI::kDragPad);
    tapCell(ui, 0, 0);
    EXPECT_EQ(ui->results, 1);
    EXPECT_TRUE(ui->board().finished);
    EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(path("GameSaveFile"))) << "a solved board is not saved";
}

// ---------------------------------------------------------------------------------------------- pause

TEST_F(BoardHintSaveTest, PauseComesFromThePauseButtonAndFromTheHostUnlessCovered) {
    auto* ui = open(hGamehandler::kEasy, 0);
    auto item = MenuItemImage::create("cancel.png", "cancel.png", nullptr);
    item->setTag(GameUI::kTagPause);
    // The callback tells the buttons apart by tag, so an item made here with the pause tag stands
    // in for the real button.
    ui->menuCallback(item.get());
    auto* popup = childOf<PopupLayer>(ui, 8);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getType(), PopupLayer::POPUP_PAUSE);
    popup->removeFromParent();

    struct Case {
        const char* what;
        int mode;
        bool shopOpen, finished, opens;
    } cases[] = {
        {"plain", hGamehandler::kEasy, false, false, true},
        {"shop open", hGamehandler::kEasy, true, false, false},
        {"solved", hGamehandler::kEasy, false, true, false},
        {"versus", hGamehandler::kVersus, false, false, false},
    };
    // Every case opens a new board, so a popup left by the case before can not be found on this
    // one.
    for (const auto& k : cases) {
        auto* board = open(k.mode, 0);
        hGamehandler::SharedInstance()->shopOpen = k.shopOpen;
        board->finished = k.finished;
        // The request is a flag in the shared network manager, and the board looks at it in its
        // next frame. It is cleared even when no popup opens, so a request refused while the shop
        // is open does not pause the game later.
        hNetworkManager::SharedInstance()->pauseRequested = true;
        frames(1);
        EXPECT_EQ(childOf<PopupLayer>(board, 8) != nullptr, k.opens) << k.what;
        EXPECT_FALSE(hNetworkManager::SharedInstance()->pauseRequested) << k.what;
        // The flag belongs to the shared handler and outlives the board; left on, it would keep
        // the popup away in the cases that follow.
        hGamehandler::SharedInstance()->shopOpen = false;
    }
}

// ---------------------------------------------------------------------------------------------- saved game

TEST_F(BoardHintSaveTest, AHalfDoneClassicBoardComesBackWithItsCellsMarksAndClock) {
    // Exactly the two hints used below, one on a filled cell and one on an empty cell of the
    // puzzle.
    store->saveGameData(GAME_HINT, 2);
    auto* ui = open(hGamehandler::kEasy, 0);
    tapCell(ui, 0, 0);  // filled
    chooseTool(GameUI::kTagCross);
    tapCell(ui, 2, 0);  // crossed
    chooseTool(GameUI::kTagTick);
    tapCell(ui, 0, 1);  // ticked
    pressHint(GameUI::kDragPad);
    tapCell(ui, 4, 2);  // hinted filled
    pressHint(GameUI::kDragPad);
    tapCell(ui, 0, 4);  // hinted crossed
    // 3724 seconds are 01:02:04. The sixty frames bring one tick, to 3725, and the next entry must
    // store that new time.
    ui->playSeconds = 3724;
    frames(60);
    // Needed again because play resumes with the fill tool after a hint.
    chooseTool(GameUI::kTagTick);
    tapCell(ui, 1, 4);  // ticked, saved at the clock's time
    const int saved = ui->playSeconds;
    ASSERT_EQ(saved, 3725);
    const char* clock[6] = {"0", "1", "0", "2", "0", "5"};  // 01:02:05
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(static_cast<Sprite*>(ui->getChildByTag(21 + k))->sourceName(),
                  std::string("time/timenum_") + clock[k] + ".png");
    // The three slots hold the mode, the stage and the seconds played.
    EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), hGamehandler::kEasy);
    EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 1), 0);
    EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 2), saved);
    const std::string board = readFile(path("GameSaveFile"));
    // One character for each cell, row after row: 1 filled at 0, 2 crossed at 2, 3 ticked at 5 and
    // 21, 4 hinted filled at 14, 5 hinted crossed at 20, and 0 for the rest.
    EXPECT_EQ(board, "1020030000000040000053000");

    store->reloadForTests();  // as after a restart: from the files
    auto* again = open(hGamehandler::kEasy, 0);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(again->cellState(i), savedState(board[size_t(i)])) << i;
    // The two hinted cells. On a restored board their sprites are found in cellLayer under the
    // cell index, each with the hint mark as its only child, placed at 0.8 of the sprite's width
    // and height.
    for (int i : {14, 20}) {
        auto* cell = dynamic_cast<Sprite*>(again->cellLayer->getChildByTag(i));
        ASSERT_NE(cell, nullptr) << i;
        ASSERT_EQ(cell->getChildrenCount(), 1u);
        Node* mark = cell->getChildren()[0].get();
        EXPECT_EQ(static_cast<Sprite*>(mark)->sourceName(), "hintMark.png");
        Size s = cell->getContentSize();
        EXPECT_EQ(mark->getPosition(), (Vec2{0.8f * s.width, 0.8f * s.height}));
        EXPECT_FLOAT_EQ(mark->getScaleX(), 1);
    }
    // A restored clock reads one second more than the stored one, here 3726. The undo history is
    // not part of the save, so it starts empty.
    EXPECT_EQ(again->playSeconds, saved + 1);
    EXPECT_TRUE(again->board().undoStack.empty());
    // The clock reads hh:mm:ss from tags 21 to 26.
    int shown[6];
    hGamehandler::SharedInstance()->createTime(shown, saved + 1, 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(static_cast<Sprite*>(again->getChildByTag(21 + k))->sourceName(),
                  "time/timenum_" + std::to_string(shown[k]) + ".png");
    // The row (2 2) of row 0 sees its filled cell: the lines were told.
    EXPECT_FALSE(again->rowLines[2]->checkSprite());
}

// A saved board that does not fit its puzzle is not restored in part: the saved game is dropped with a
// line on stderr and the board starts afresh, its clock at 0; the files stay until the next save.
TEST_F(BoardHintSaveTest, ASaveThatDoesNotFitItsPuzzleIsDroppedWhole) {
    struct Case {
        const char* what;
        std::string text;
        bool present;
    };
    // The last three texts have the right 25 characters and fail by content alone: an 'x' at cell
    // 2, a hinted cross at cell 0, which the puzzle fills, and a hinted filling at cell 2, which
    // it leaves empty.
    const Case cases[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"short", "12", true},
        {"long", std::string(31, '1'), true},
        {"a character that is no state", "12x" + std::string(22, '0'), true},
        {"hint-crossed where the puzzle fills", "5" + std::string(24, '0'), true},
        {"hint-filled where the puzzle is empty", "004" + std::string(22, '0'), true},
    };
    for (const Case& c : cases) {
        // Mode and stage match the board opened below, so the save is really considered. The 41
        // seconds would show on the clock if any part of it were kept.
        store->saveArrayData(ARRAY_SAVEDATA, 0, hGamehandler::kEasy);
        store->saveArrayData(ARRAY_SAVEDATA, 1, 0);
        store->saveArrayData(ARRAY_SAVEDATA, 2, 41);
        // The round before has written a good file, which must go or the missing case would find
        // it.
        std::filesystem::remove(path("GameSaveFile"));
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the board reads it.
        if (c.present) std::ofstream(path("GameSaveFile")) << c.text;
        testing::internal::CaptureStderr();
        auto* ui = open(hGamehandler::kEasy, 0);
        const std::string log = testing::internal::GetCapturedStderr();
        for (int i = 0; i < 25; ++i) EXPECT_EQ(ui->cellState(i), kEmpty) << c.what << " " << i;
        EXPECT_EQ(ui->playSeconds, 0) << c.what;
        EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), 0) << c.what;
        EXPECT_NE(log.find("saved game of mode 1, stage 0 dropped"), std::string::npos)
            << c.what << ": " << log;
        EXPECT_EQ(c.present, std::filesystem::exists(path("GameSaveFile"))) << c.what;

        tapCell(ui, 1, 0);  // the fresh board is saved as the game now played
        EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), hGamehandler::kEasy) << c.what;
        EXPECT_EQ(readFile(path("GameSaveFile")), "01" + std::string(23, '0')) << c.what;
    }
}

// Both modes are played, left running for 120 frames and then told outright to save. Neither the
// board file nor the three stored numbers may change, whichever way the save is asked for.
TEST_F(BoardHintSaveTest, SpecialAndVersusNeverWriteTheSavedGame) {
    for (int mode : {hGamehandler::kSpecial, hGamehandler::kVersus}) {
        store->saveGameData(GAME_HINT, 3);
        auto* gh = hGamehandler::SharedInstance();
        gh->specialSize = 10, gh->specialCut = 2, gh->specialPack = 1, gh->specialPiece = 0;
        auto* ui = open(mode, 0);
        ASSERT_GT(ui->board().size, 0) << mode;
        tapCell(ui, 0, 0);
        tapCell(ui, 3, 2);
        if (mode == hGamehandler::kSpecial) {
            pressHint(GameUI::kDragPad);
            tapCell(ui, 5, 5);
            // Cell (5, 5) is index 5 + 10 * 5 = 55 on the board of ten. Either kind of hinted
            // state will do, since the test does not know this picture.
            EXPECT_TRUE(isHinted(ui->cellState(55)));
        }
        frames(120);
        ui->gameFileSave();
        EXPECT_FALSE(std::filesystem::exists(path("GameSaveFile"))) << mode;
        // Compares the text as written, spaces included, so a change in how the store lays out its
        // JSON breaks this check too.
        EXPECT_NE(readFile(path("arrayData.json")).find("\"saveData\" : [ 0, 0, 0 ]"), std::string::npos)
            << mode;
        EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), 0);
    }
}

// The first entry writes the puzzle to "Challenge" as 20 * 20 = 400 characters, '1' for a filled
// cell. The second board must be built from that file, or the restored cell would belong to
// another picture.
TEST_F(BoardHintSaveTest, AChallengeContinuesWithTheSamePuzzle) {
    auto* ui = open(hGamehandler::kChallenge, 0);
    ASSERT_EQ(ui->board().size, 20);
    tapCell(ui, 7, 7);
    const std::string puzzle = readFile(path("Challenge"));
    ASSERT_EQ(puzzle.size(), 400u);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(puzzle[size_t(i)] == '1', ui->board().solution[size_t(i)] == kFilled);
    EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), hGamehandler::kChallenge);

    auto* again = open(hGamehandler::kChallenge, 0);
    std::string replayed;
    for (int v : again->board().solution) replayed += v == kFilled ? '1' : '0';
    EXPECT_EQ(replayed, puzzle);
    EXPECT_EQ(again->cellState(7 + 20 * 7), kFilled);
}

// The first tap makes good files. After that both temporary names are blocked, so the second save
// fails and the files must still hold the first one.
TEST_F(BoardHintSaveTest, AFailedSaveIsLoggedAndKeepsThePreviousFiles) {
    auto* ui = open(hGamehandler::kChallenge, 0);
    tapCell(ui, 0, 0);
    const std::string board = readFile(path("GameSaveFile")), puzzle = readFile(path("Challenge"));
    ASSERT_EQ(board.size(), 400u);
    // A folder where the temporary file would go: the write cannot be made, even by root.
    std::filesystem::create_directory(path("GameSaveFile.tmp"));
    std::filesystem::create_directory(path("Challenge.tmp"));
    // Lets the clock run on, so the time stored by the failing save can be told from the earlier
    // one.
    frames(120);
    testing::internal::CaptureStderr();
    tapCell(ui, 1, 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("can not create file " + path("GameSaveFile")), std::string::npos) << log;
    EXPECT_NE(log.find("can not create file " + path("Challenge")), std::string::npos) << log;
    EXPECT_EQ(readFile(path("GameSaveFile")), board);
    EXPECT_EQ(readFile(path("Challenge")), puzzle);
    EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 2), ui->playSeconds) << "the store is written anyway";
    // The entry stays on the board although it did not reach the file.
    EXPECT_EQ(ui->cellState(1), kFilled);
}

// A "Challenge" file no board can be built from: the saved challenge is dropped and a fresh one starts.
TEST_F(BoardHintSaveTest, AnUnusableChallengeFileGivesAFreshChallenge) {
    struct Case {
        const char* what;
        std::string text;
        bool present;
    };
    // An empty grid already meets the clues of a puzzle with no filled cell, so the first case
    // could end the game at once. The 24 characters can not form a square, and the last text has
    // the right length but no '0' or '1'.
    const Case cases[] = {
        {"no filled cell", std::string(400, '0'), true},
        {"missing", "", false},
        {"empty", "", true},
        {"odd length", std::string(24, '1'), true},
        {"not a definition", std::string(400, '2'), true},
    };
    for (const Case& c : cases) {
        store->saveArrayData(ARRAY_SAVEDATA, 0, hGamehandler::kChallenge);
        store->saveArrayData(ARRAY_SAVEDATA, 2, 30);
        std::filesystem::remove(path("Challenge"));
        if (c.present) std::ofstream(path("Challenge")) << c.text;
        auto* ui = open(hGamehandler::kChallenge, 0);
        ASSERT_EQ(ui->board().size, 20) << c.what;
        EXPECT_NE(std::count(ui->board().solution.begin(), ui->board().solution.end(), kFilled), 0) << c.what;
        // Read before any tap, because the next entry saves the new challenge and sets the slot
        // again.
        EXPECT_EQ(store->loadArrayData(ARRAY_SAVEDATA, 0), 0) << c.what;
        EXPECT_EQ(ui->results, 0) << c.what;
        tapCell(ui, 3, 3);
        EXPECT_EQ(ui->results, 0) << c.what;
        EXPECT_EQ(store->loadRecordData(RECORD_CHALLENGE_1ST), 600) << c.what;
        EXPECT_EQ(readFile(path("Challenge")).size(), 400u) << c.what;
    }
}

// A board opened past the menus (the desktop's --play) while another game is saved: the saved game is
// neither shown on it nor written over.
TEST_F(BoardHintSaveTest, ABoardThatIsNotTheSavedOneLeavesTheSaveAlone) {
    store->saveArrayData(ARRAY_SAVEDATA, 0, hGamehandler::kEasy);
    store->saveArrayData(ARRAY_SAVEDATA, 1, 1);
    store->saveArrayData(ARRAY_SAVEDATA, 2, 50);
    const std::string saved = "1000000000000000000000000";
    std::ofstream(path("GameSaveFile")) << saved;
    // A copy of the whole store file, so a change to any value in it is noticed, not only one to
    // the three slots of the saved game.
    const std::string record = readFile(path("arrayData.json"));
    // The first board differs from the saved game in its mode, the second only in its stage, so
    // both have to be compared before a save is used.
    for (auto [mode, stage] : {std::pair{hGamehandler::kChallenge, 0}, std::pair{hGamehandler::kEasy, 0}}) {
        auto* ui = open(mode, stage);
        EXPECT_EQ(ui->cellState(0), kEmpty) << mode;
        EXPECT_EQ(ui->playSeconds, 0) << mode;
        tapCell(ui, 2, 2);
        EXPECT_EQ(readFile(path("GameSaveFile")), saved) << mode;
        EXPECT_EQ(readFile(path("arrayData.json")), record) << mode;
    }
    auto* same = open(hGamehandler::kEasy, 1);  // the saved game itself is restored
    EXPECT_EQ(same->cellState(0), kFilled);
    EXPECT_EQ(same->playSeconds, 51);
}

// A stored play time at the top of the int range: the clock stops there instead of overflowing.
TEST_F(BoardHintSaveTest, AStoredClockAtTheLimitStaysThere) {
    store->saveArrayData(ARRAY_SAVEDATA, 0, hGamehandler::kEasy);
    std::ofstream(path("GameSaveFile")) << std::string(25, '0');
    store->saveArrayData(ARRAY_SAVEDATA, 2, INT_MAX);
    auto* ui = open(hGamehandler::kEasy, 0);
    EXPECT_EQ(ui->playSeconds, INT_MAX);
    frames(120);
    EXPECT_EQ(ui->playSeconds, INT_MAX);
    // The board file is still there, so only the time is unusual. A negative time counts as 0, and
    // the usual extra second makes it 1.
    store->saveArrayData(ARRAY_SAVEDATA, 2, -5);
    EXPECT_EQ(open(hGamehandler::kEasy, 0)->playSeconds, 1);
}
