// Turns a picture whose clues line logic cannot finish into one it can, by flipping as few cells as
// the greedy search needs, preferring cells whose change the eye misses.
#pragma once

#include <vector>

#include "solver/board.h"

namespace celloma::puzzlegen {

struct PuzzleRules {
    double minFill = 0;  // filled share of the cells, inclusive bounds
    double maxFill = 1;
    bool everyLineMixed = false;  // no row or column all empty or all filled
    int maxFlips = 0;             // give up beyond this many changed cells
};

bool meetsRules(const solver::Picture& picture, const PuzzleRules& rules);

struct FixResult {
    bool ok = false;
    int flips = 0;
};

// `cost` holds one value per cell, 0 (a flip there is invisible) to 1 (it spoils the picture).
// The picture must already meet the rules; it keeps meeting them after every flip.
FixResult makeLineSolvable(solver::Picture& picture, const std::vector<float>& cost,
                           const PuzzleRules& rules);

bool lineSolvable(const solver::Picture& picture);

}  // namespace celloma::puzzlegen
