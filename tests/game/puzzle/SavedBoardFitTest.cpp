// Which saved boards can go on with their puzzle: a table of puzzles and boards.
#include <gtest/gtest.h>

#include "game/puzzle/core/SavedBoardFit.h"

using namespace puzzle;

namespace {

// 5 × 5: row 0 filled at 0, 1, 3, 4; row 1 empty; row 2 full; row 3 at 4; row 4 at 1, 3, 4.
const std::string kFive = "1101100000111110000101011";

// kFive's board size with one character replaced.
std::string boardWith(size_t at, char c) {
    // Every other cell is '0' and the length is the 25 cells of kFive, so the replaced character
    // is the only thing that can make the board a misfit. `at` must be below 25, since operator[]
    // does not check it.
    std::string b(25, '0');
    b[at] = c;
    return b;
}

// Each row is judged twice, once with its board and once as a bare puzzle, so a row states both
// what is wrong and which side is at fault.
TEST(SavedBoardFit, ABoardFitsOnlyItsOwnPuzzle) {
    struct Case {
        const char* what;
        std::string definition, board;
        int size;
        Fit fit;
    };
    // A 20 x 20 puzzle has 400 cells. With all of them filled, a board of nothing but '4' has
    // every hint-filled mark on a filled cell.
    const std::string twenty(400, '1');
    // A size of 0 asks for no particular size, so the definition's length decides; 5 or 20 must
    // match it. The puzzle is judged before the board: the row with neither expects kNoPuzzle,
    // although its empty board would also be of the wrong size.
    const Case cases[] = {
        {"every state where it may stand", kFive, "4152350000400000000050004", 0, Fit::kFits},
        {"an empty board", kFive, std::string(25, '0'), 0, Fit::kFits},
        {"plain marks disagree freely", kFive, "2222211111333332222211111", 0, Fit::kFits},
        {"a definition with a trailing byte", kFive + "\n", kFive, 0, Fit::kFits},
        {"the size asked for", twenty, std::string(400, '4'), 20, Fit::kFits},
        {"hint-crossed on a filled cell", kFive, boardWith(0, '5'), 0, Fit::kHintedCell},
        {"hint-filled on an empty cell", kFive, boardWith(5, '4'), 0, Fit::kHintedCell},
        {"hint-crossed on the last filled cell", kFive, boardWith(24, '5'), 0, Fit::kHintedCell},
        {"a character that is no state", kFive, boardWith(7, '6'), 0, Fit::kCellValue},
        {"a letter", kFive, boardWith(24, 'x'), 0, Fit::kCellValue},
        {"a NUL byte", kFive, boardWith(3, '\0'), 0, Fit::kCellValue},
        {"a board one cell short", kFive, std::string(24, '0'), 0, Fit::kBoardSize},
        {"a board one cell long", kFive, std::string(26, '0'), 0, Fit::kBoardSize},
        {"no board at all", kFive, "", 0, Fit::kBoardSize},
        {"a 10 x 10 board on a 5 x 5 puzzle", kFive, std::string(100, '0'), 0, Fit::kBoardSize},
        {"a 5 x 5 puzzle where 20 x 20 is asked", kFive, std::string(25, '0'), 20, Fit::kNoPuzzle},
        {"a 20 x 20 puzzle where 5 x 5 is asked", twenty, std::string(400, '0'), 5, Fit::kNoPuzzle},
        {"no puzzle", "", "", 0, Fit::kNoPuzzle},
        {"a size the board has not", std::string(36, '1'), std::string(36, '0'), 0, Fit::kNoPuzzle},
        {"a puzzle with nothing to fill", std::string(25, '0'), std::string(25, '0'), 0, Fit::kNoPuzzle},
        {"a puzzle of other characters", std::string(25, '2'), std::string(25, '0'), 0, Fit::kNoPuzzle},
        {"a puzzle with a bad cell", "1101100000111110000101012", kFive, 0, Fit::kNoPuzzle},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(savedBoardFit(c.definition, c.board, c.size), c.fit) << c.what;
        // puzzleFit never sees the board, so it has to accept the definition even in rows where
        // the board is too short, holds a bad character or contradicts a hint.
        const bool puzzleOk = c.fit != Fit::kNoPuzzle;
        EXPECT_EQ(puzzleFit(c.definition, c.size) == Fit::kFits, puzzleOk) << c.what;
    }
}

TEST(SavedBoardFit, EachMisfitSaysWhatIsWrong) {
    // STREQ and STRNE compare the characters, not the pointers, so a fit must give a real empty
    // string.
    EXPECT_STREQ(fitText(Fit::kFits), "");
    for (Fit f : {Fit::kNoPuzzle, Fit::kBoardSize, Fit::kCellValue, Fit::kHintedCell})
        EXPECT_STRNE(fitText(f), "") << int(f);
}

}  // namespace
