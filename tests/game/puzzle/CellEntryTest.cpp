// The pure rules of entering cells and of the undo history.
#include <gtest/gtest.h>

#include "game/puzzle/core/CellEntry.h"
#include "game/puzzle/core/History.h"

using namespace puzzle;

TEST(CellEntry, StateADragEntersByToolStartAndCurrentCell) {
    struct Case {
        int tool, start, current, expected;
    } cases[] = {
        // a mark tool overwrites anything that is not hinted
        {kToolFill, kEmpty, kEmpty, kFilled},
        {kToolFill, kEmpty, kTicked, kFilled},
        {kToolCross, kFilled, kFilled, kCrossed},
        // starting on the tool's own state clears every covered cell, crosses and ticks included
        {kToolCross, kCrossed, kFilled, kEmpty},
        {kToolCross, kCrossed, kTicked, kEmpty},
        {kToolTick, kTicked, kCrossed, kEmpty},
        // the cycle tool: empty → fill, filled → cross, crossed → erase, ticked → fill
        {kToolCycle, kEmpty, kEmpty, kFilled},
        {kToolCycle, kFilled, kFilled, kCrossed},
        {kToolCycle, kCrossed, kFilled, kEmpty},
        {kToolCycle, kTicked, kEmpty, kFilled},
        // no tool erases; hinted cells never change
        {kToolNone, kEmpty, kFilled, kEmpty},
        {kToolFill, kEmpty, kHintCrossed, kHintCrossed},
        {kToolCycle, kFilled, kHintFilled, kHintFilled},
    };
    for (const auto& c : cases)
        EXPECT_EQ(enteredState(c.tool, c.start, c.current), c.expected)
            << "tool " << c.tool << " start " << c.start << " current " << c.current;
}

TEST(CellEntry, GamePadPressTogglesAndRefusesHintedCells) {
    EXPECT_EQ(tileState(kToolFill, kEmpty), kFilled);
    EXPECT_EQ(tileState(kToolFill, kCrossed), kFilled);
    EXPECT_EQ(tileState(kToolFill, kFilled), -1);  // nothing to do, nothing recorded
    EXPECT_EQ(tileState(kToolErase, kFilled), kEmpty);
    EXPECT_EQ(tileState(kToolErase, kEmpty), -1);
    EXPECT_EQ(tileState(kToolCross, kHintFilled), -1);
}

TEST(CellEntry, RunsFollowTheAxisThroughTheFirstCellAndClampOffBoardLifts) {
    auto xs = [](const std::vector<CellPos>& run) {
        std::vector<std::pair<int, int>> out;
        for (auto c : run) out.push_back({c.x, c.y});
        return out;
    };
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(xs(runCells({3, 1}, {1, 4}, kAxisRow)), (V{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(xs(runCells({2, 3}, {0, 7}, kAxisColumn)), (V{{2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}));
    EXPECT_EQ(xs(runCells({2, 3}, {4, 4}, kAxisNone)), (V{{2, 3}}));
    EXPECT_EQ(clampToBoard(-1, 10), 0);
    EXPECT_EQ(clampToBoard(12, 10), 9);
    EXPECT_EQ(clampToBoard(4, 10), 4);
}

TEST(History, CommitUndoRedoMoveWholeEntriesAndANewCommitForgetsRedo) {
    HistoryStack undo, redo;
    commitStroke({{0, 0, 0, 10}, {1, 0, 0, 10}}, undo, redo);
    commitStroke({}, undo, redo);  // an action that changed nothing still commits
    ASSERT_EQ(undo.size(), 2u);
    EXPECT_TRUE(moveLastEntry(undo, redo));
    EXPECT_TRUE(moveLastEntry(undo, redo));
    EXPECT_FALSE(moveLastEntry(undo, redo));
    EXPECT_EQ(redo.back().size(), 2u);  // the older action is undone last
    commitStroke({{2, 2, 0, 11}}, undo, redo);
    EXPECT_TRUE(redo.empty());
}

TEST(History, ReplayPlansSkipSettledAndHintedCellsAndSeeEarlierRecords) {
    const int n = 5;
    std::vector<int> cells(25, kEmpty);
    cells[0] = kFilled;      // undo target before = 0 → clear only
    cells[1] = kHintFilled;  // hinted: never touched
    cells[2] = kCrossed;     // before = 10: clear, then fill
    Stroke entry = {{0, 0, 0, 10}, {1, 0, 0, 10}, {2, 0, 10, 0}, {3, 0, 0, 0}, {2, 0, 12, 10}};
    auto steps = planReplay(entry, cells, n, false);
    std::vector<ReplayStep> expected = {{0, true, 0}, {2, true, 10}, {2, true, 12}};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(cells[2], kTicked);
    EXPECT_EQ(cells[1], kHintFilled);

    std::vector<int> fresh(25, kEmpty);
    auto redoSteps = planReplay({{4, 4, 0, 11}, {9, 9, 0, 10}}, fresh, n, true);  // off-board record skipped
    EXPECT_EQ(redoSteps, (std::vector<ReplayStep>{{24, false, 11}}));
}
