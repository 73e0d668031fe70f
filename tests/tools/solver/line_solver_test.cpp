/*
 * Checks the line solver against a table of known answers, through a stride as for a column of a
 * grid, and against brute force on random lines. The solver writes its deductions into the line it
 * is given, and its result tells whether the line changed or no placement fits. For the
 * brute-force check a recursive enumerator marks, for each cell, whether some fitting placement
 * fills it and whether some leaves it empty. A cell with only one of the two marks is one the
 * solver must deduce.
 */
#include "solver/line_solver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace celloma::solver {
namespace {

std::vector<Cell> cellsOf(std::string_view text) {
    std::vector<Cell> cells;
    for (char c : text) cells.push_back(c == '#' ? Cell::Filled : c == '.' ? Cell::Empty : Cell::Unknown);
    return cells;
}

std::string textOf(const std::vector<Cell>& cells) {
    std::string text;
    for (Cell c : cells) text += c == Cell::Filled ? '#' : c == Cell::Empty ? '.' : '?';
    return text;
}

struct LineCase {
    Clue clue;
    const char* before;
    const char* after;  // nullptr: no placement fits
};

TEST(LineSolver, DeducesWhatEveryPlacementShares) {
    const LineCase cases[] = {
        {{3}, "?????", "??#??"},
        {{}, "????", "...."},
        {{4}, "????", "####"},
        {{2, 1}, "????", "##.#"},
        {{1}, "#????", "#...."},
        {{2}, "?#???", "?#?.."},
        // Overlap of the free runs finds nothing here; the known empty cell limits the 3 to the right.
        {{3}, "??.????", "...?##?"},
        // The filled cell must belong to the second run, which fixes the first one.
        {{1, 2}, "????#", "??.##"},
        {{1, 1}, "?#?#", ".#.#"},
        {{2, 2}, "??.??", "##.##"},
        {{3}, "#...#", nullptr},
        {{1, 1}, "##??", nullptr},
        {{5}, "????", nullptr},
        {{}, "?#", nullptr},
    };
    LineSolver solver;
    for (const LineCase& c : cases) {
        std::vector<Cell> line = cellsOf(c.before);
        const LineResult result = solver.solve(c.clue, line.data(), static_cast<int>(line.size()), 1);
        // On a contradiction only the result is checked, not what the solver left in the line.
        if (!c.after) {
            EXPECT_EQ(result, LineResult::Contradiction) << c.before;
            continue;
        }
        EXPECT_EQ(textOf(line), c.after) << c.before;
        EXPECT_EQ(result, textOf(line) == c.before ? LineResult::Unchanged : LineResult::Changed) << c.before;
    }
}

TEST(LineSolver, ReadsAndWritesThroughAStride) {
    // Column 1 of a 3-wide grid: the clue [2] over 3 cells fixes only the middle one.
    std::vector<Cell> grid(9, Cell::Unknown);
    LineSolver solver;
    EXPECT_EQ(solver.solve({2}, grid.data() + 1, 3, 3), LineResult::Changed);
    // The stride visits indices 1, 4 and 7, so the middle cell is index 4; the full text also
    // shows that the other columns were not touched.
    EXPECT_EQ(textOf(grid), "????#????");
}

// Every placement of the clue, enumerated directly: the reference the solver must match exactly.
void placements(const Clue& clue, size_t run, int from, std::vector<Cell>& line,
                const std::vector<Cell>& known, std::vector<int>& canFill, std::vector<int>& canEmpty,
                int& count) {
    const int length = static_cast<int>(line.size());
    if (run == clue.size()) {
        for (int i = from; i < length; ++i) line[i] = Cell::Empty;
        // Known cells are compared only once the line is complete, which keeps the reference
        // simple; an empty clue comes straight here as one all-empty placement.
        for (int i = 0; i < length; ++i)
            if (known[i] != Cell::Unknown && known[i] != line[i]) return;
        ++count;
        for (int i = 0; i < length; ++i) (line[i] == Cell::Filled ? canFill : canEmpty)[i] = 1;
        return;
    }
    for (int start = from; start + clue[run] <= length; ++start) {
        // The line is shared by all branches, so the cells that an earlier start filled must be
        // emptied again.
        for (int i = from; i < start; ++i) line[i] = Cell::Empty;
        for (int i = start; i < start + clue[run]; ++i) line[i] = Cell::Filled;
        // A run is followed by one empty cell unless it ends at the border, where only the last
        // run may stop. For [2,1] on 4 cells, start 0 puts the gap at 2 and the 1 at 3; start 1
        // leaves the 1 no room, and start 2 returns here.
        int next = start + clue[run];
        if (next < length)
            line[next++] = Cell::Empty;
        else if (run + 1 < clue.size())
            return;
        placements(clue, run + 1, next, line, known, canFill, canEmpty, count);
    }
}

TEST(LineSolver, MatchesExhaustivePlacementOnRandomLines) {
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    LineSolver solver;
    for (int trial = 0; trial < 3000; ++trial) {
        const int length = 1 + static_cast<int>(random() % 14);
        std::vector<std::uint8_t> bits(length);
        for (auto& b : bits) b = random() % 2;
        Clue clue = clueOfLine(bits.data(), length, 1);
        // Reveal some cells, sometimes wrongly, so that contradictions are covered too.
        std::vector<Cell> known(length, Cell::Unknown);
        for (int i = 0; i < length; ++i) {
            // Of ten rolls, 0 to 2 reveal the true cell, 3 reveals its opposite and the rest leave
            // it unknown.
            const unsigned roll = random() % 10;
            if (roll < 3) known[i] = bits[i] ? Cell::Filled : Cell::Empty;
            if (roll == 3) known[i] = bits[i] ? Cell::Empty : Cell::Filled;
        }
        std::vector<Cell> scratch(length);
        std::vector<int> canFill(length), canEmpty(length);
        int count = 0;
        placements(clue, 0, 0, scratch, known, canFill, canEmpty, count);

        std::vector<Cell> line = known;
        const LineResult result = solver.solve(clue, line.data(), length, 1);
        if (count == 0) {
            EXPECT_EQ(result, LineResult::Contradiction) << textOf(known);
            continue;
        }
        ASSERT_NE(result, LineResult::Contradiction) << textOf(known);
        for (int i = 0; i < length; ++i) {
            // With at least one fitting placement each cell has a mark, so a cell that cannot be
            // filled is surely empty.
            const Cell expected = canFill[i] && canEmpty[i] ? Cell::Unknown
                                  : canFill[i]              ? Cell::Filled
                                                            : Cell::Empty;
            EXPECT_EQ(line[i], expected) << "cell " << i << " of " << textOf(known);
        }
    }
}

}  // namespace
}  // namespace celloma::solver
