/*
 * Checks how a line of cells is judged against its clues and how cells map to points on the
 * screen. A definition text yields the board size and the clues of each row and column. Clues,
 * cell states and the index of the last changed cell then yield one satisfied flag per clue, and
 * these flags taken together must agree with a solved check that knows nothing of the last change.
 * The tests call the rules directly on plain values, with no scene or fixture, so they share no
 * changing state and can run in any order.
 */
#include <gtest/gtest.h>

#include "game/puzzle/core/BoardGeometry.h"
#include "game/puzzle/core/CellState.h"
#include "game/puzzle/core/LineRules.h"

using namespace puzzle;

namespace {

constexpr int F = kFilled, X = kCrossed, T = kTicked, E = kEmpty;
using V = std::vector<int>;
using B = std::vector<bool>;

TEST(LineRules, CluesFromAFiveByFiveDefinition) {
    // Row 0 filled at 0, 1, 3, 4; row 1 empty; row 2 full; row 3 at 4; row 4 at 1, 3, 4.
    const std::string def =
        "11011"
        "00000"
        "11111"
        "00001"
        "01011";
    ASSERT_EQ(boardSizeOf(def), 5);
    const std::vector<V> rows = {{2, 2}, {}, {5}, {1}, {1, 2}};
    // Columns are read from top to bottom: column 4 holds 1, 0, 1, 1, 1 and so gives {1, 3}. An
    // empty line gives an empty list, not a list with a 0.
    const std::vector<V> cols = {{1, 1}, {1, 1, 1}, {1}, {1, 1, 1}, {1, 3}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rowClues(def, 5, i), rows[size_t(i)]) << "row " << i;
        EXPECT_EQ(columnClues(def, 5, i), cols[size_t(i)]) << "column " << i;
    }
}

TEST(LineRules, SizeIgnoresTrailingCharactersAndShortTextsGiveNoClues) {
    // The size is the whole part of the square root, so 101 characters still make a 10 × 10 board.
    EXPECT_EQ(boardSizeOf(std::string(101, '1')), 10);
    EXPECT_EQ(boardSizeOf(""), 0);
    EXPECT_TRUE(rowClues("1111", 5, 0).empty());
}

// One line to judge: its clues, its cells after the change, the index of the cell changed last,
// and the flag expected for each clue in clue order.
struct DisplayCase {
    const char* what;
    V clues, cells;
    int changed;
    B shown;
};

TEST(LineRules, WhichCluesShowSatisfied) {
    const DisplayCase cases[] = {
        {"two singles confirmed by the whole line", {1, 1}, {F, X, E, X, F}, 4, {true, true}},
        {"more runs than clues: all open again", {1}, {F, E, F, E, E}, 2, {false}},
        {"front run of two matches the first clue only", {2, 1}, {F, F, E, E, E}, 1, {true, false}},
        {"a shorter front run greys nothing", {3}, {F, F, E, E, E}, 1, {false}},
        {"complete wrong line changed in the first half: front scan only",
         {1, 3},
         {F, X, F, F, X},
         0,
         {true, false}},
        {"same line changed in the second half: back scan only", {1, 3}, {F, X, F, F, X}, 4, {false, false}},
        {"ticks end runs like crosses", {1, 2}, {F, T, F, F, T}, 3, {true, true}},
        {"back scan greys from the end", {1, 2}, {E, E, E, F, F}, 4, {false, true}},
        {"the scan stops at an empty cell", {1, 1}, {F, E, F, E, E}, 2, {true, true}},
    };
    // For a complete but wrong line the changed index picks the scan. With clues {1, 3} on F X F F
    // X the front scan matches the 1 and stops at the run of two; the back scan meets that run
    // first, compares it with the 3 and greys nothing.
    for (const auto& c : cases) EXPECT_EQ(satisfiedClues(c.clues, c.cells, c.changed), c.shown) << c.what;
}

TEST(LineRules, LineWithoutCluesShowsItsZeroGreyUntilACellIsFilled) {
    EXPECT_EQ(satisfiedClues({}, {E, E, E, E, E}, 0), B{true});
    EXPECT_EQ(satisfiedClues({}, {E, F, E, E, E}, 1), B{false});
    // Only filled cells open the zero; a cross or a tick leaves it grey.
    EXPECT_EQ(satisfiedClues({}, {X, T, E, E, E}, 1), B{true});
    EXPECT_TRUE(allSatisfied({}, {false}));  // such a line never holds up completion
    EXPECT_FALSE(allSatisfied({1}, {false}));
}

// Every line of five cells against clue lists of each kind: whether all clues show satisfied never
// depends on which cell changed last, so a board's completion can be read from its cells alone.
TEST(LineRules, AllCluesSatisfiedDependsOnTheCellsOnly) {
    const std::vector<V> clueLists = {{}, {1}, {2}, {5}, {1, 1}, {2, 2}, {1, 3}, {3, 1}, {1, 1, 1}, {2, 1}};
    const int states[] = {E, F, X, T};
    int solvedLines = 0;
    for (const V& clues : clueLists)
        for (int code = 0; code < 4 * 4 * 4 * 4 * 4; ++code) {
            V cells;
            // Reads code as five base-4 digits, lowest first, so the 1024 codes cover every line
            // once. Code 6 is 2 + 1 * 4: cell 0 is crossed, cell 1 filled and the rest empty.
            for (int k = 0, c = code; k < 5; ++k, c /= 4) cells.push_back(states[c % 4]);
            // Worked out once per line without a changed index, then compared with the flags for
            // each of the five possible last changes.
            const bool solved = lineSolved(clues, cells);
            solvedLines += solved;
            for (int changed = 0; changed < 5; ++changed)
                ASSERT_EQ(allSatisfied(clues, satisfiedClues(clues, cells, changed)), solved)
                    << "clue list " << testing::PrintToString(clues) << " cells "
                    << testing::PrintToString(cells) << " changed " << changed;
        }
    EXPECT_TRUE(lineSolved({1, 3}, {F, X, F, F, F}));
    EXPECT_FALSE(lineSolved({1, 3}, {F, X, F, F, X}));  // complete, changed in the first half: 3 stays open
    EXPECT_FALSE(lineSolved({1}, {F, E, F, E, E}));     // more runs than clues
    // Guards against an empty proof: if no line ever counted as solved, the comparison above could
    // pass with both sides false throughout.
    EXPECT_GT(solvedLines, 0);
}

// Line rules compare plain states, so hinted cells are mapped first; a tick has no hinted form
// here and passes through unchanged.
TEST(LineRules, HintedStatesCountAsTheirPlainForm) {
    EXPECT_EQ(lineState(kHintFilled), kFilled);
    EXPECT_EQ(lineState(kHintCrossed), kCrossed);
    EXPECT_EQ(lineState(kTicked), kTicked);
}

TEST(BoardGeometry, CellsAndTouchPoints) {
    BoardGeometry g;
    // Only the cell count is set; the 540 wide board divided by 10 gives cells of 54.
    g.n = 10;
    EXPECT_FLOAT_EQ(g.left(), 170);
    EXPECT_FLOAT_EQ(g.top(), 878);
    EXPECT_FLOAT_EQ(g.cellSize(), 54);
    float cx, cy;
    g.cellCentre({2, 3}, cx, cy);
    EXPECT_FLOAT_EQ(cx, 170 + 108 + 27);
    EXPECT_FLOAT_EQ(cy, 878 - 162 - 27);
    EXPECT_EQ(g.cellAt(170, 870), (CellPos{0, 0}));  // exactly on the left edge: column 0
    EXPECT_FALSE(g.cellAt(169.5f, 870));             // left of it: off the board, though the quotient is 0
    // The right edge is at 710 and the bottom at 878 - 540 = 338, so this point lies just inside
    // the last cell. The next one, at y = 300, is below the board and gives no cell.
    EXPECT_EQ(g.cellAt(709.9f, 338.1f), (CellPos{9, 9}));
    EXPECT_FALSE(g.cellAt(400, 300));
    // Indices run row by row: column 3 of row 2 is 3 + 10 * 2 = 23.
    EXPECT_EQ(g.index({3, 2}), 23);
}

}  // namespace
