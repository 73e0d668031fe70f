// Whole-board logic on small puzzles whose answers are worked out in the comments.
#include <gtest/gtest.h>

#include "solver/grade.h"
#include "solver/propagate.h"
#include "solver/search.h"
#include "test_boards.h"

namespace celloma::solver {
namespace {

using testing::pictureFromRows;
using testing::rowsOf;

// Rows [1] [1] [5] [1] [1], columns the same: the rows fix the full middle row, then each column's
// single run is that row's cell, so one pass of rows and columns completes the board.
const Picture kCross = pictureFromRows({"..#..", "..#..", "#####", "..#..", "..#.."});

// Rows [1,1] [2] [] [], columns [1] each. Line logic finds only the two empty rows. By hand: the [2]
// at columns 0-1 or 2-3 would leave row 1's two runs adjacent cells, so it sits at 1-2 and row 0 is
// columns 0 and 3: unique, yet beyond line logic.
const Picture kNeedsProbing = pictureFromRows({"#..#", ".##.", "....", "...."});

// Rows [1] [1] [] [], columns [1] [1] [] []: the two cells may sit on either diagonal.
const Picture kTwoDiagonals = pictureFromRows({"#...", ".#..", "....", "...."});

TEST(Clues, AreTheRunsOfEachRowAndColumn) {
    const Clues clues = cluesOf(pictureFromRows({"##.#", "....", "#..#"}));
    EXPECT_EQ(clues.rows, (std::vector<Clue>{{2, 1}, {}, {1, 1}}));
    EXPECT_EQ(clues.columns, (std::vector<Clue>{{1, 1}, {1}, {}, {1, 1}}));
}

TEST(Definition, RoundTripsAndRejectsMalformedText) {
    Picture picture;
    ASSERT_TRUE(parseDefinition("1001", picture));
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(toDefinition(picture), "1001");
    for (const char* bad : {"", "100", "10a1", "1001\n"}) EXPECT_FALSE(parseDefinition(bad, picture)) << bad;
    EXPECT_EQ(toDefinition(picture), "1001");
}

TEST(Propagator, SolvesTheCrossInOnePass) {
    const Clues clues = cluesOf(kCross);
    Propagator propagator(clues);
    Grid grid(5, 5);
    PropagateStats stats;
    EXPECT_EQ(propagator.run(grid, &stats), Outcome::Solved);
    EXPECT_EQ(stats.passes, 1);
    EXPECT_EQ(rowsOf(grid), "..#..\n..#..\n#####\n..#..\n..#..\n");
}

TEST(Propagator, StopsWhereLineLogicEnds) {
    const Clues clues = cluesOf(kNeedsProbing);
    Propagator propagator(clues);
    Grid grid(4, 4);
    EXPECT_EQ(propagator.run(grid), Outcome::Stuck);
    EXPECT_EQ(rowsOf(grid), "????\n????\n....\n....\n");

    Grid probed(4, 4);
    EXPECT_EQ(propagator.runWithProbing(probed), Outcome::Solved);
    EXPECT_EQ(rowsOf(probed), "#..#\n.##.\n....\n....\n");
}

TEST(Propagator, ReportsCluesThatNoBoardFits) {
    // Row clues ask for 3 filled cells, column clues for 2.
    Clues clues{2, 2, {{2}, {1}}, {{1}, {1}}};
    Propagator propagator(clues);
    Grid grid(2, 2);
    EXPECT_EQ(propagator.run(grid), Outcome::Contradiction);
    EXPECT_EQ(countSolutions(clues), 0);
}

TEST(Search, CountsUpToTheLimit) {
    Grid first;
    EXPECT_EQ(countSolutions(cluesOf(kTwoDiagonals), 2, &first), 2);
    EXPECT_TRUE(first.complete());
    EXPECT_EQ(cluesOf(pictureOf(first)).rows, cluesOf(kTwoDiagonals).rows);
    EXPECT_EQ(countSolutions(cluesOf(kTwoDiagonals), 1), 1);

    EXPECT_EQ(countSolutions(cluesOf(kNeedsProbing), 2, &first), 1);
    EXPECT_EQ(toDefinition(pictureOf(first)), toDefinition(kNeedsProbing));

    // Rows and columns [1] on 3x3: the six permutation matrices.
    const Clues permutations{3, 3, {{1}, {1}, {1}}, {{1}, {1}, {1}}};
    EXPECT_EQ(countSolutions(permutations, 5), 5);
    EXPECT_EQ(countSolutions(permutations, 100), 6);
}

TEST(Grade, SortsThePuzzlesByWhatTheyNeed) {
    struct Case {
        const Picture* picture;
        int solutions;
        bool lineSolvable, needsProbing, needsSearch;
    };
    const Case cases[] = {
        {&kCross, 1, true, false, false},
        {&kNeedsProbing, 1, false, true, false},
        {&kTwoDiagonals, 2, false, false, true},
    };
    for (const Case& c : cases) {
        const Grade g = grade(cluesOf(*c.picture));
        EXPECT_EQ(g.solutions, c.solutions) << toDefinition(*c.picture);
        EXPECT_EQ(g.lineSolvable, c.lineSolvable) << toDefinition(*c.picture);
        EXPECT_EQ(g.needsProbing, c.needsProbing) << toDefinition(*c.picture);
        EXPECT_EQ(g.needsSearch, c.needsSearch) << toDefinition(*c.picture);
    }
    EXPECT_EQ(grade(cluesOf(kCross)).linePasses, 1);
}

}  // namespace
}  // namespace celloma::solver
