// The board layer on the real engine, headless: pads, touches, history, completion, drawing.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/services/Audio.h"
#include "engine/services/HostCalls.h"
#include "game/app/ScenePattern.h"
#include "game/puzzle/GameUI.h"
#include "support/BoardFixture.h"

using namespace engine;
using namespace puzzle;

namespace {

// The 5 × 5 example board: rows (2 2), none, (5), (1), (1 2).
const std::string kFive = "1101100000111110000101011";
// Two filled cells on a diagonal: the other diagonal solves it as well.
const std::string kTwoWays = "1000001000000000000000000";

// Fills every cell whose column plus row divides by 3, so row 0 is 1001001001 with clues 1 1 1 1.
std::string tenByTen() {
    std::string d;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) d += (c + r) % 3 == 0 ? '1' : '0';
    return d;
}

// Lets the normal result handling run first and then counts the call, so a test can tell one
// announcement from two.
class CountingBoard : public GameUI {
public:
    void gameResult() override {
        GameUI::gameResult();
        ++results;
    }
    int results = 0;
};

}  // namespace

class GameUITest : public testing_support::BoardTest {
protected:
    // The base fixture is set up before the puzzles are supplied. The text length sets the board
    // size: 25 characters for 5 × 5, 100 for 10 × 10 and 400 for 20 × 20.
    void SetUp() override {
        BoardTest::SetUp();
        usePuzzles({{"Easy/Easy0", kFive},
                    {"Easy/Easy1", tenByTen()},
                    {"Easy/Easy2", kTwoWays},
                    {"Hard/Hard0", std::string(400, '1')}});
    }
    // Pad, mode and stage are stored before the scene is made, since the new board takes its
    // set-up from them. The board must be the scene's first child for the cast to find it; the
    // caller gets a plain pointer and does not own it.
    CountingBoard* open(int mode, int stage, int pad = GameUI::kDragPad) {
        hDataManager::SharedInstance()->saveGameData(GAME_PAD, pad);
        auto* gh = hGamehandler::SharedInstance();
        gh->gameMode = mode;
        gh->stageNum = stage;
        show(app::makeScene<CountingBoard>());
        auto* scene = Engine::get().director().getRunningScene();
        return dynamic_cast<CountingBoard*>(scene->getChildren().at(0).get());
    }
    // Turns a column and row into the touch point in the middle of that cell; on a 10 × 10 board
    // (2, 3) gives (305, 689).
    Vec2 centre(GameUI* ui, int c, int r) {
        float x, y;
        ui->geometry().cellCentre({c, r}, x, y);
        return {x, y};
    }
    // Jumps from the first cell to the last in one move, so the cells in between must come from
    // the run worked out between the two ends and not from touches on each of them. Equal ends
    // enter a single cell.
    void dragCells(GameUI* ui, CellPos from, CellPos to) {
        Vec2 a = centre(ui, from.x, from.y), b = centre(ui, to.x, to.y);
        down(a.x, a.y);
        move(b.x, b.y);
        up(b.x, b.y);
    }
    // Runs a frame while the finger is down and another after the lift, so work done per frame
    // sees both the press and the release.
    void tapAt(Vec2 p, int id = 0) {
        down(p.x, p.y, id);
        frames(1);
        up(p.x, p.y, id);
        frames(1);
    }
    // Draws a row as text, reading cell c of row r at index c + n * r. Hinted states have no sign
    // of their own and show as '.', just like empty cells.
    std::string row(GameUI* ui, int r) {
        std::string s;
        const int n = ui->board().size;
        for (int c = 0; c < n; ++c) {
            int v = ui->cellState(c + n * r);
            s += v == kFilled ? '#' : v == kCrossed ? 'x' : v == kTicked ? 'o' : '.';
        }
        return s;
    }
};

TEST_F(GameUITest, BoardHasItsLinesBarsAndClockButNoClockInVersus) {
    auto* ui = open(hGamehandler::kEasy, 1);
    EXPECT_EQ(ui->board().size, 10);
    EXPECT_EQ(ui->boardName, "10x10");
    EXPECT_EQ(ui->rowLines.size(), 10u);
    // These three numbers fix the board's frame: ten cells of 54 starting at 170 put the right
    // edge at 710.
    EXPECT_FLOAT_EQ(ui->boardLeft, 170);
    EXPECT_FLOAT_EQ(ui->boardTop, 878);
    EXPECT_FLOAT_EQ(ui->cellSize, 54);
    for (int tag = 21; tag <= 26; ++tag) EXPECT_NE(ui->getChildByTag(tag), nullptr);
    EXPECT_EQ(ui->rowBar->getPosition(), (Vec2{360, -1000}));
    EXPECT_TRUE(Engine::get().audio().isBackgroundMusicPlaying());

    auto* versus = open(hGamehandler::kVersus, 0);
    EXPECT_EQ(versus->board().size, 5);
    // The same tags that exist on the normal board must all be missing here, and the timer must
    // not be scheduled either.
    for (int tag = 21; tag <= 26; ++tag) EXPECT_EQ(versus->getChildByTag(tag), nullptr);
    EXPECT_EQ(versus->padMenu->getChildrenCount(), 6u);  // no hint button
    EXPECT_FALSE(versus->isScheduled("timer"));
}

TEST_F(GameUITest, AnUnsupportedDefinitionGivesAnEmptyBoardThatIgnoresTouches) {
    // 49 characters would make a 7 × 7 square, so the text is refused for its size and not for
    // being uneven.
    usePuzzles({{"Easy/Easy3", std::string(49, '1')}});
    auto* ui = open(hGamehandler::kEasy, 3);
    EXPECT_EQ(ui->board().size, 0);
    EXPECT_TRUE(ui->boardName.empty());
    tapAt({300, 700});
    frames(2);
    EXPECT_EQ(ui->results, 0);
}

TEST_F(GameUITest, GridThickensEveryFifthLine) {
    // A vertical line at design x covers the pixel column just left of it.
    auto lineAt = [&](int x, int y) {
        Bitmap b;
        EXPECT_TRUE(platform_->capture(b));
        // The bitmap is stored from the top row down with four bytes per pixel, while design y
        // grows upwards, hence the flip by height - 1 - y. The x - 1 picks the pixel column just
        // left of the line's position.
        const uint8_t* p = &b.pixels[(size_t(b.height - 1 - y) * size_t(b.width) + size_t(x - 1)) * 4];
        return std::abs(p[0] - 68) < 20 && std::abs(p[1] - 73) < 20 && std::abs(p[2] - 76) < 20;
    };
    open(hGamehandler::kEasy, 1);  // 10 × 10: lines at x = 170 + 54 k
    frames(1);
    EXPECT_TRUE(lineAt(170 + 54 * 4, 600));
    EXPECT_FALSE(lineAt(170 + 54 * 4 + 1, 600));
    for (int d : {-1, 0, 1}) EXPECT_TRUE(lineAt(170 + 54 * 5 + d, 600));
    EXPECT_FALSE(lineAt(170 + 54 * 5 + 2, 600));
    EXPECT_FALSE(lineAt(170 + 54 * 5 - 2, 600));
    open(hGamehandler::kEasy, 0);  // 5 × 5: no thick line
    frames(1);
    EXPECT_TRUE(lineAt(170 + 108 * 2, 600));
    EXPECT_FALSE(lineAt(170 + 108 * 2 + 1, 600));
}

TEST_F(GameUITest, DragPadRowAndColumnRunsWithOneUndoEntryEach) {
    auto* ui = open(hGamehandler::kEasy, 1);
    // Rows 3 to 7 are five cells, and they must land in one undo entry so that a single undo takes
    // back the whole drag.
    dragCells(ui, {2, 3}, {2, 7});  // down column 2
    for (int r = 0; r < 10; ++r) EXPECT_EQ(ui->cellState(2 + 10 * r), r >= 3 && r <= 7 ? kFilled : kEmpty);
    ASSERT_EQ(ui->board().undoStack.size(), 1u);
    EXPECT_EQ(ui->board().undoStack[0].size(), 5u);

    // diagonal right after the down keeps the row axis; the lift beyond the right edge stops at it
    Vec2 a = centre(ui, 6, 0), diag = centre(ui, 7, 1);
    down(a.x, a.y);
    move(diag.x, diag.y);
    // At x = 800 the quotient is (800 - 170) / 54, about 11.7, so column 11 is clamped to 9 and
    // the run covers columns 6 to 9.
    up(800, a.y);
    EXPECT_EQ(row(ui, 0), "......####");
    // a lift above the board during a row drag is clamped to the board
    Vec2 b = centre(ui, 0, 9);
    down(b.x, b.y);
    move(centre(ui, 3, 9).x, b.y);
    // The lift at y = 1000 is above the board's top of 878. The row axis was already chosen, so
    // only the column of the lift counts and the run stays in row 9.
    up(centre(ui, 3, 9).x, 1000);
    EXPECT_EQ(row(ui, 9), "####......");
    EXPECT_EQ(ui->board().undoStack.size(), 3u);
    EXPECT_EQ(ui->cursorSprite, nullptr);
    // (-1, -1) is the value for no drag in progress; the lift must restore it along with removing
    // the cursor sprite.
    EXPECT_EQ(ui->dragStart, (Vec2{-1, -1}));
}

TEST_F(GameUITest, ASecondFingerNeverStartsOrChangesADrag) {
    auto* ui = open(hGamehandler::kEasy, 1);
    Vec2 a = centre(ui, 1, 1), b = centre(ui, 4, 1), other = centre(ui, 8, 8);
    // The finger with id 1 comes down first, while no drag is running, to show that it is ignored
    // for its id and not just because another finger is busy.
    down(other.x, other.y, 1);
    EXPECT_EQ(ui->dragStart, (Vec2{-1, -1}));
    down(a.x, a.y, 0);
    // If this move were heeded, the drag from (1, 1) would point down column 1 instead of along
    // the row.
    move(centre(ui, 1, 6).x, centre(ui, 1, 6).y, 1);
    move(b.x, b.y, 0);
    // This lift must not end the drag either: finger 0 is still down and has yet to commit its
    // run.
    up(other.x, other.y, 1);
    up(b.x, b.y, 0);
    EXPECT_EQ(row(ui, 1), ".####.....");
    EXPECT_EQ(ui->cellState(8 + 80), kEmpty);
}

TEST_F(GameUITest, ToolButtonsAndTheCycleTool) {
    auto* ui = open(hGamehandler::kEasy, 1);
    auto* cross = dynamic_cast<MenuItemSprite*>(ui->padMenu->getChildByTag(GameUI::kTagCross));
    auto frameOf = [](MenuItemSprite* item) {
        return static_cast<Sprite*>(item->getNormalImage())->sourceName();
    };
    tapAt({442, 100});
    EXPECT_EQ(ui->tool, kToolCross);
    // The chosen tool shows the frame ending in _1 and the others go back to _0, so selecting one
    // button has to update its neighbours too.
    EXPECT_EQ(frameOf(cross), "btn_x_1.png");
    EXPECT_EQ(frameOf(dynamic_cast<MenuItemSprite*>(ui->padMenu->getChildByTag(GameUI::kTagFill))),
              "btn_v_0.png");
    dragCells(ui, {0, 0}, {2, 0});
    EXPECT_EQ(row(ui, 0), "xxx.......");
    dragCells(ui, {1, 0}, {3, 0});  // starts on a cross: clears what it covers, the empty cell stays empty
    EXPECT_EQ(row(ui, 0), "x.........");

    tapAt({110, 100});  // cycle
    // The cycle tool picks its state once, from the cell where the drag starts, and gives that
    // state to the whole run. The three drags therefore start on the same cell, whose state moves
    // on each time.
    dragCells(ui, {0, 2}, {2, 2});
    EXPECT_EQ(row(ui, 2), "###.......");  // from empty: fill
    dragCells(ui, {0, 2}, {3, 2});
    EXPECT_EQ(row(ui, 2), "xxxx......");  // from filled: cross, the empty fourth cell as well
    dragCells(ui, {0, 2}, {2, 2});
    EXPECT_EQ(row(ui, 2), "...x......");  // from crossed: erase
}

TEST_F(GameUITest, UndoRedoOfAMultiCellDragReportEveryCellToTheHost) {
    std::vector<std::pair<int, int>> sent;
    // Registered before the board is opened so that no call is missed. Calls whose first argument
    // is 53 carry the cell index and its new state; other calls are answered but not recorded.
    Engine::get().host().registerStatic(
        "com/vantrel/celloma/NetworkJNI", "doJniMessage", "(III)V", [&](const HostArgs& a) {
            if (std::get<int64_t>(a[0]) == 53)
                sent.push_back({int(std::get<int64_t>(a[1])), int(std::get<int64_t>(a[2]))});
            return HostValue{};
        });
    auto* ui = open(hGamehandler::kEasy, 1);
    dragCells(ui, {0, 4}, {2, 4});
    ui->undoCommand();
    EXPECT_EQ(row(ui, 4), "..........");
    // Cell (0, 4) on a board ten wide has index 40, and state 0 means emptied. The list was not
    // cleared after the drag, so the exact match also shows that the drag itself sent no such
    // calls.
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{40, 0}, {41, 0}, {42, 0}}));
    EXPECT_EQ(ui->board().undoStack.size(), 0u);
    EXPECT_EQ(ui->board().redoStack.size(), 1u);
    // Cleared so that the redo is compared alone; 10 is the filled state it puts back.
    sent.clear();
    ui->redoCommand();
    EXPECT_EQ(row(ui, 4), "###.......");
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{40, 10}, {41, 10}, {42, 10}}));
    ui->undoCommand();
    dragCells(ui, {5, 5}, {5, 5});
    EXPECT_TRUE(ui->board().redoStack.empty());  // a new action forgets the undone one
    ui->undoCommand();
    ui->undoCommand();  // nothing left: nothing happens
    EXPECT_EQ(row(ui, 5), "..........");
}

TEST_F(GameUITest, GamePadArrowRepeatsWithItsDelaysAndPaintsWhileAToolIsHeld) {
    auto* ui = open(hGamehandler::kEasy, 1, GameUI::kGamePad);
    ASSERT_EQ(ui->padButtons.size(), 7u);
    // Until an arrow is pressed the cursor is at -1, so a tool press has no cell to act on.
    tapAt({641, 99});  // fill without a cursor: nothing entered
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ui->cellState(i), kEmpty);

    // hold right: the cursor appears on (0, 0), then moves after 0.2, 0.14, 0.08, 0.03 s, then steadily
    down(205, 159);
    std::vector<int> movedAt;
    // The cursor column starts at -1 and is never -2, so the first frame is always recorded and
    // gives the later gaps their starting point.
    int last = -2;
    for (int f = 1; f <= 40; ++f) {
        frames(1);
        if (ui->cursorX != last) movedAt.push_back(f), last = ui->cursorX;
    }
    // Gaps are counted in frames: the delays of 0.2, 0.14, 0.08 and 0.03 s are expected as 13, 10,
    // 6 and 3 frames, then 2 for the steady pace. Each may take one frame more, which absorbs
    // rounding in the summed frame times.
    const int expectedGaps[] = {13, 10, 6, 3, 2, 2};
    ASSERT_GE(movedAt.size(), 7u);
    for (size_t k = 0; k < 6; ++k) {
        int gap = movedAt[k + 1] - movedAt[k];
        EXPECT_GE(gap, expectedGaps[k]) << k;
        EXPECT_LE(gap, expectedGaps[k] + 1) << k;
    }
    up(205, 159);
    // The release must reset the count, or the next hold would start with the short delays instead
    // of 0.2 s.
    EXPECT_EQ(ui->repeatCount, 0);

    // cursor to (8, 0); hold fill, then right: (8,0) (9,0) and, wrapping, (0,0) are painted
    while (ui->cursorX != 8) {
        // A press lasting one frame moves the cursor exactly one cell. Columns wrap, so the loop
        // reaches 8 even if the hold above went past it.
        down(205, 159);
        frames(1);
        up(205, 159);
    }
    // The fill press paints (8, 0) at once, without waiting for a frame. The arrow held by the
    // second finger then moves on the next frame and again after 0.2 s, painting each cell it
    // enters.
    down(641, 99, 1);
    EXPECT_EQ(ui->cellState(8), kFilled);
    down(205, 159, 2);
    frames(1);
    frames(14);
    up(205, 159, 2);
    up(641, 99, 1);
    EXPECT_EQ(row(ui, 0), "#.......##");
    // All three cells form one entry: the stroke stays open while the tool is held, although the
    // cursor moves in between.
    EXPECT_EQ(ui->board().undoStack.back().size(), 3u);
    // down on the last row wraps to row 0
    ui->cursorY = 9;
    down(140, 90);
    frames(1);
    up(140, 90);
    EXPECT_EQ(ui->cursorY, 0);
    // pressing fill on the filled cell (0, 0) empties it
    ASSERT_EQ(ui->cursorX, 0);
    tapAt({641, 99});
    EXPECT_EQ(ui->cellState(0), kEmpty);
}

// Each finger must keep its own button. A small move is still a touch event, and handling it for
// one finger must not let go of the button the other one holds.
TEST_F(GameUITest, PaintingWithTwoFingersSurvivesEitherFingerMovingOnItsButton) {
    auto* ui = open(hGamehandler::kEasy, 1, GameUI::kGamePad);
    tapAt({205, 159});  // the cursor appears on (0, 0)
    ASSERT_EQ(ui->cursorX, 0);
    down(641, 99, 1);   // fill held by one finger: (0, 0)
    down(205, 159, 2);  // right held by another
    frames(1);          // (1, 0)
    move(644, 101, 1);  // the fill finger shifts a little on its button
    EXPECT_NE(ui->heldDirButton, nullptr);
    frames(13);         // (2, 0) after 0.2 s
    move(207, 160, 2);  // the arrow finger shifts a little on its button
    EXPECT_NE(ui->heldToolButton, nullptr);
    frames(14);  // (3, 0) after 0.14 s more, not yet (4, 0)
    up(644, 101, 1);
    up(207, 160, 2);
    EXPECT_EQ(row(ui, 0), "####......");
    ASSERT_EQ(ui->board().undoStack.size(), 1u);
    // Four cells in a single entry show that neither small move ended the stroke and began a new
    // one.
    EXPECT_EQ(ui->board().undoStack.back().size(), 4u);
}

TEST_F(GameUITest, SlidingFromOneArrowToAnotherSwitchesTheHeldArrow) {
    auto* ui = open(hGamehandler::kEasy, 1, GameUI::kGamePad);
    // Both arrows are reached with one touch and no lift, so the move alone must release the first
    // button and press the second. Button 0 is the upper arrow and button 2 the left one; _1 marks
    // the pressed frame.
    down(139, 230);
    EXPECT_EQ(ui->heldDirButton->getTag(), GameUI::kTagUp);
    move(73, 160);
    ASSERT_NE(ui->heldDirButton, nullptr);
    EXPECT_EQ(ui->heldDirButton->getTag(), GameUI::kTagLeft);
    EXPECT_EQ(ui->padButtons[0]->sourceName(), "btn_top_0.png");
    EXPECT_EQ(ui->padButtons[2]->sourceName(), "btn_left_1.png");
}

TEST_F(GameUITest, PenLineFillsTheRunAndThePenMoveOnlyMovesTheCursor) {
    auto* ui = open(hGamehandler::kEasy, 1, GameUI::kPenPad);
    // The pen pad starts with a cursor in the middle, 5 on a board of ten, unlike the game pad,
    // where it appears with the first arrow press.
    EXPECT_EQ(ui->cursorX, 5);
    EXPECT_EQ(ui->cursorY, 5);
    auto buttonAt = [&](int k) {
        Sprite* b = ui->padButtons[size_t(k)].get();
        Rect box = b->getBoundingBox();
        Vec2 pen = ui->padNode->getPosition();
        Size ps = ui->padNode->getContentSize();
        // The button's box is measured from the lower left corner of the pad node, while the
        // node's position marks its centre. Subtracting half the content size turns the box centre
        // into a screen point.
        return Vec2{box.midX() + pen.x - ps.width / 2, box.midY() + pen.y - ps.height / 2};
    };
    Vec2 fill = buttonAt(0);
    down(fill.x, fill.y);
    // Each step is half a cell: four times 27 is 108, two cells of 54. The pen has to add up moves
    // shorter than a cell instead of dropping them.
    for (int step = 1; step <= 4; ++step) move(fill.x + 27 * float(step), fill.y);  // two cells right
    up(fill.x + 108, fill.y);
    // The start cell counts too, so two cells of movement fill three: columns 5, 6 and 7.
    EXPECT_EQ(row(ui, 5), ".....###..");
    EXPECT_EQ(ui->cursorX, 7);
    EXPECT_EQ(ui->board().undoStack.size(), 1u);
    EXPECT_EQ(ui->padNode->getChildByTag(GameUI::kTagPenMini), nullptr);

    Vec2 mv = buttonAt(3);
    down(mv.x, mv.y);
    // Six steps of 18 are again 108. Screen y grows upwards while rows count down from the top, so
    // the cursor goes from row 5 to row 3.
    for (int step = 1; step <= 6; ++step) move(mv.x, mv.y + 18 * float(step));  // two cells up
    up(mv.x, mv.y + 108);
    EXPECT_EQ(ui->cursorX, 7);
    EXPECT_EQ(ui->cursorY, 3);
    EXPECT_EQ(ui->board().undoStack.size(), 1u);  // nothing committed
    for (int r = 0; r < 10; ++r) {
        if (r != 5) {
            EXPECT_EQ(row(ui, r), "..........");
        }
    }
}

// The stored setting is changed while an arrow is still held, so the switch must also let go of
// that button; otherwise the new pad would keep a pointer to a button of the old one.
TEST_F(GameUITest, PadFollowsTheStoredSettingOnTheNextFrame) {
    auto* ui = open(hGamehandler::kEasy, 1, GameUI::kGamePad);
    down(205, 159);
    frames(1);
    EXPECT_GE(ui->cursorX, 0);
    hDataManager::SharedInstance()->saveGameData(GAME_PAD, GameUI::kPenPad);
    frames(1);
    EXPECT_EQ(ui->padType, GameUI::kPenPad);
    EXPECT_EQ(ui->heldDirButton, nullptr);
    EXPECT_EQ(ui->getChildByTag(GameUI::kTagPen), ui->padNode);
    hDataManager::SharedInstance()->saveGameData(GAME_PAD, GameUI::kDragPad);
    frames(1);
    // The drag pad has no cursor, which -1 stands for, and it starts again with the fill tool and
    // no pad buttons.
    EXPECT_EQ(ui->cursorX, -1);
    EXPECT_EQ(ui->tool, kToolFill);
    EXPECT_TRUE(ui->padButtons.empty());
}

TEST_F(GameUITest, AnySolutionCompletesTheBoardAndItIsAnnouncedOnce) {
    // Both slots are given values other than zero first, so that reading 0 after completion proves
    // they were cleared.
    hDataManager::SharedInstance()->saveArrayData(ARRAY_SAVEDATA, 0, 1);
    hDataManager::SharedInstance()->saveArrayData(ARRAY_SAVEDATA, 1, 2);
    auto* ui = open(hGamehandler::kEasy, 2);
    // One cell satisfies row 0 and column 1 only; row 1 and column 0 still lack theirs, so nothing
    // may be announced yet.
    dragCells(ui, {1, 0}, {1, 0});
    EXPECT_EQ(ui->results, 0);
    // Cells (1, 0) and (0, 1) give the same row and column clues as the defined (0, 0) and (1, 1).
    // Completion is judged by clues and not by comparing with the definition.
    dragCells(ui, {0, 1}, {0, 1});  // the other diagonal
    EXPECT_EQ(ui->results, 1);
    EXPECT_TRUE(ui->board().finished);
    EXPECT_EQ(hDataManager::SharedInstance()->loadArrayData(ARRAY_SAVEDATA, 0), 0);
    EXPECT_EQ(hDataManager::SharedInstance()->loadArrayData(ARRAY_SAVEDATA, 1), 0);
    ui->undoCommand();
    ui->redoCommand();  // undo and redo never announce
    // The first tap fills (4, 4) and breaks the solution, the second clears it again. The board is
    // then solved once more, yet the count must stay at 1.
    tapAt(centre(ui, 4, 4));
    tapAt(centre(ui, 4, 4));  // passes the check again
    EXPECT_EQ(ui->results, 1);
}

TEST_F(GameUITest, ResultPictureHasOneSquarePerFilledCellFadingIn) {
    auto* ui = open(hGamehandler::kHard, 0);
    // Twenty cells in the top row and one in the bottom left corner make the 21 squares expected
    // below, with the corner cell as the last child.
    dragCells(ui, {0, 0}, {19, 0});
    dragCells(ui, {0, 19}, {0, 19});
    auto pic = ui->createResultSpr();
    ASSERT_EQ(pic->getChildrenCount(), 21u);
    Size w = Sprite::createWithSpriteFrameName("result_0.png")->getContentSize();
    Node* first = pic->getChildren()[0].get();
    Node* last = pic->getChildren()[20].get();
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.25f);
    // A cell of the picture is a twentieth of its width, so the first square's centre lies half a
    // cell, w / 40, in from the left edge.
    EXPECT_FLOAT_EQ(first->getPositionX(), -w.width / 2 + w.width / 40);
    // Row 19 is nineteen cells and a half below the top edge. The picture is centred on its own
    // origin, which is why the sum starts at half the height.
    EXPECT_FLOAT_EQ(last->getPositionY(), w.height / 2 - w.width / 20 * 19 - w.width / 40);
    // No frame has run since the picture was made, so the square is still fully transparent and
    // its one action is waiting to fade it in.
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_EQ(first->getNumberOfRunningActions(), 1u);
}
