// The board's state on its own: entering cells into an action, committing it, undo and redo of whole
// actions around hinted cells, completion and the first wrong cell.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/puzzle/core/Board.h"
#include "game/puzzle/core/SaveText.h"

using namespace puzzle;

namespace {

// Five rows of five: row 0 filled at 0, 1, 3, 4; row 1 empty; row 2 full; row 3 at 4; row 4 at 1, 3, 4.
const std::string kPicture =
    "11011"
    "00000"
    "11111"
    "00001"
    "01011";

// Board of five by five with the given puzzle and cells. reset() comes first because it sets the
// size, which setPuzzle() keeps. The cells are written with set(), which leaves no history, and a
// shorter text leaves the remaining cells empty.
Board boardOf(const std::string& definition, const std::string& cells = "") {
    Board b;
    b.reset(5);
    b.setPuzzle(definition);
    for (size_t i = 0; i < cells.size(); ++i) b.set(int(i), savedState(cells[i]));
    return b;
}

// saveText gives one character for each cell, row after row, so the first five are row 0.
std::string firstRow(const Board& b) {
    return saveText(b.cells).substr(0, 5);
}

// apply() returns the state the cell had before, or -1 for an index off the board; 25 is the first
// such index here. The recorded entries end with the old and the new state, so filling an empty
// cell ends in 0, 10 and emptying it in 10, 0.
TEST(Board, ApplyEntersTheCellAndRecordsEveryChangeOfTheAction) {
    Board b = boardOf(kPicture);
    EXPECT_EQ(b.apply(6, kFilled), kEmpty);
    EXPECT_EQ(b.apply(6, kFilled), kFilled);  // recorded although nothing changed
    EXPECT_EQ(b.apply(6, kEmpty), kFilled);
    EXPECT_EQ(b.apply(25, kFilled), -1);  // off the board: nothing entered, nothing recorded
    EXPECT_EQ(b.stroke, (Stroke{{1, 1, 0, 10}, {1, 1, 10, 10}, {1, 1, 10, 0}}));
    EXPECT_EQ(b.at(6), kEmpty);
    EXPECT_TRUE(b.undoStack.empty());  // nothing is history before a commit
}

// One board goes through all the steps, so each expectation builds on the steps before it and
// their order matters. In the row text 5 is a hinted cross and 4 a hinted filling; undo and redo
// pass over both and report only the cells they really changed.
TEST(Board, UndoAndRedoMoveWholeActionsAndNeverChangeHintedCells) {
    Board b = boardOf(kPicture);
    // Each step as the board layer runs it, then the first row, the stack sizes and the cells reported.
    struct Step {
        const char* what;
        std::function<std::vector<ReplayStep>(Board&)> run;
        std::string row;
        size_t undo, redo;
        std::vector<ReplayStep> changed;
    };
    auto action = [](std::vector<std::pair<int, int>> entered) {
        return [entered](Board& b) {
            // Drops what an earlier action entered, so that the commit takes in this action's
            // cells only.
            b.stroke.clear();
            for (auto [index, state] : entered) b.apply(index, state);
            b.commit();
            return std::vector<ReplayStep>{};
        };
    };
    auto undo = [](Board& b) { return b.undo(); };
    auto redo = [](Board& b) { return b.redo(); };
    const Step steps[] = {
        {"fill three cells in one action", action({{0, kFilled}, {1, kFilled}, {2, kFilled}}), "11100", 1, 0, {}},
        {"cross one of them", action({{1, kCrossed}}), "12100", 2, 0, {}},
        {"undo the cross", undo, "11100", 1, 1, {{1, true, kFilled}}},
        {"undo the fill", undo, "00000", 0, 2, {{0, true, kEmpty}, {1, true, kEmpty}, {2, true, kEmpty}}},
        {"undo with nothing left", undo, "00000", 0, 2, {}},
        {"redo the fill", redo, "11100", 1, 1, {{0, false, kFilled}, {1, false, kFilled}, {2, false, kFilled}}},
        {"hints on two of its cells",
         [](Board& b) {
             // The hints go straight into the cells with set(), so both stacks keep their size
             // while the states inside the recorded action no longer match the board.
             b.set(0, kHintCrossed);
             b.set(2, kHintFilled);
             return std::vector<ReplayStep>{};
         },
         "51400", 1, 1, {}},
        {"undo keeps the hinted cells", undo, "50400", 0, 2, {{1, true, kEmpty}}},
        {"redo keeps them too", redo, "51400", 1, 1, {{1, false, kFilled}}},
        {"an action that changes nothing commits and forgets the undone one", action({}), "51400", 2, 0, {}},
        {"undoing it changes nothing", undo, "51400", 1, 1, {}},
        {"undo the fill but its hinted cells", undo, "50400", 0, 2, {{1, true, kEmpty}}},
        {"redo the fill", redo, "51400", 1, 1, {{1, false, kFilled}}},
        {"redo the empty action", redo, "51400", 2, 0, {}},
        {"redo with nothing left", redo, "51400", 2, 0, {}},
    };
    for (const Step& s : steps) {
        // Has to come first, as it performs the step whose outcome the other three lines check.
        EXPECT_EQ(s.run(b), s.changed) << s.what;
        EXPECT_EQ(firstRow(b), s.row) << s.what;
        EXPECT_EQ(b.undoStack.size(), s.undo) << s.what;
        EXPECT_EQ(b.redoStack.size(), s.redo) << s.what;
    }
}

TEST(Board, SolvedWhenEveryLineShowsItsCluesWhateverTheSolution) {
    // Rows (1) (1) () () (), columns the same: either diagonal of the top-left square solves it.
    const std::string twoWays = "10000" "01000" "00000" "00000" "00000";
    // Crossed and ticked cells count as not filled. Rows alone are not enough: with row 3 filled
    // at column 3 instead of 4, every row still shows its clues, but columns 3 and 4 do not.
    struct Case {
        const char* what;
        std::string definition, cells;
        bool solved;
    } cases[] = {
        {"the picture filled", kPicture, kPicture, true},
        {"the picture filled, the rest crossed and ticked", kPicture, "11211" "23232" "11111" "22221" "31311", true},
        {"hinted cells count as their plain form", kPicture, "44011" "55000" "11111" "00001" "01014", true},
        {"nothing entered", kPicture, "", false},
        {"one filled cell missing", kPicture, "11011" "00000" "11110" "00001" "01011", false},
        {"one filled cell too many", kPicture, "11011" "00100" "11111" "00001" "01011", false},
        {"every row right, two columns wrong", kPicture, "11011" "00000" "11111" "22212" "01011", false},
        {"the other diagonal of a puzzle with two solutions", twoWays, "01000" "10000", true},
        {"its own diagonal", twoWays, "10000" "01000", true},
        {"a definition shorter than the board", "1111", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(boardOf(c.definition, c.cells).solved(), c.solved) << c.what;
    Board none;
    // Without reset() there are no lines to check, and that must not pass for a solved board.
    EXPECT_FALSE(none.solved());  // no board at all
}

TEST(Board, FirstWrongCellComparesTheFillingWithTheSolution) {
    // The result is the lowest index whose filling differs, in either direction, or -1 if none
    // does. An extra filled cell in row 3, column 2 gives 2 + 5 * 3 = 17.
    struct Case {
        std::string cells;
        int wrong;
    } cases[] = {
        {"", 0},
        {"11011" "00000" "11111" "00001" "01011", -1},
        {"44211" "25322" "11111" "00001" "01011", -1},  // hinted, crossed and ticked cells read as their filling
        {"11011" "00000" "11111" "00001" "01010", 24},
        {"11011" "00000" "11111" "00101" "01011", 17},
    };
    for (const Case& c : cases) EXPECT_EQ(boardOf(kPicture, c.cells).firstWrongCell(), c.wrong) << c.cells;
}

TEST(Board, ResetStartsAFreshBoardAndANewPuzzleKeepsTheSize) {
    Board b = boardOf(kPicture, kPicture);
    // Gives the board some history and, with the flag below, a finished state, so that reset() has
    // something to clear.
    b.apply(5, kFilled);
    b.commit();
    b.finished = true;
    b.setPuzzle(std::string(25, '0'));
    EXPECT_EQ(b.solution, std::vector<int>(25, kEmpty));
    // A line with no filled cell has an empty list of clues, not a clue of 0.
    EXPECT_EQ(b.rows, std::vector<std::vector<int>>(5));
    b.reset(10);
    EXPECT_EQ(b.size, 10);
    EXPECT_EQ(b.cells, std::vector<int>(100, kEmpty));
    EXPECT_TRUE(b.stroke.empty() && b.undoStack.empty() && b.redoStack.empty());
    EXPECT_FALSE(b.finished);
}

}  // namespace
