#include "host/ComputerOpponent.h"

#include <algorithm>
#include <numeric>

namespace {
constexpr int kCells = 25, kFilledCells = 15, kGames = 3;
constexpr int kFilled = 10, kEmpty = 0;
}  // namespace

// Seconds before the first cell of a puzzle, seconds per cell, chance of a wrong cell. Measured by
// bench/computer (the README's table): level 1 is a first-time player's pace, about five minutes for
// the three puzzles, level 5 under a minute, which few players beat.
const ComputerOpponent::Pace ComputerOpponent::kPaces[kHighestLevel] = {
    {8.0, 5.2, 0.20}, {6.0, 3.6, 0.12}, {4.5, 2.5, 0.07}, {3.0, 1.7, 0.04}, {2.0, 0.95, 0.02},
};

ComputerOpponent::ComputerOpponent(uint32_t seed, int level)
    : random_(seed), level_(std::clamp(level, kLowestLevel, kHighestLevel)) {}

void ComputerOpponent::start() {
    playing_ = true;
    solved_ = 0;
    newPuzzle();
}

void ComputerOpponent::newPuzzle() {
    std::vector<int> cells(kCells);
    std::iota(cells.begin(), cells.end(), 0);
    std::shuffle(cells.begin(), cells.end(), random_);
    toFill_.assign(cells.begin(), cells.begin() + kFilledCells);
    std::sort(toFill_.begin(), toFill_.end());  // reads the board row by row, as people tend to
    wrongCell_ = -1;
    wait_ = kPaces[level_ - 1].firstLook;
}

double ComputerOpponent::nextDelay() {
    // Between 0.6 and 1.4 times the level's pace, so the rhythm is not mechanical.
    std::uniform_real_distribution<double> spread(0.6, 1.4);
    return kPaces[level_ - 1].perCell * spread(random_);
}

std::vector<ComputerOpponent::Move> ComputerOpponent::advance(double seconds) {
    std::vector<Move> moves;
    wait_ -= seconds;
    while (playing_ && wait_ <= 0) {
        wait_ += nextDelay();
        if (wrongCell_ >= 0) {
            moves.push_back({Move::Cell, wrongCell_, kEmpty});
            wrongCell_ = -1;
            continue;
        }
        std::bernoulli_distribution mistake(kPaces[level_ - 1].wrongChance);
        if (mistake(random_)) {
            std::uniform_int_distribution<int> anyCell(0, kCells - 1);
            int c = anyCell(random_);
            if (std::find(toFill_.begin(), toFill_.end(), c) == toFill_.end()) {
                // Only a cell that stays empty in the solution can be a mistake worth clearing.
                bool solutionCell = false;
                for (int done : solvedCells_) solutionCell |= done == c;
                if (!solutionCell) {
                    wrongCell_ = c;
                    moves.push_back({Move::Cell, c, kFilled});
                    continue;
                }
            }
        }
        int c = toFill_.front();
        toFill_.erase(toFill_.begin());
        solvedCells_.push_back(c);
        moves.push_back({Move::Cell, c, kFilled});
        if (!toFill_.empty()) continue;
        moves.push_back({Move::Solve, ++solved_, 0});
        solvedCells_.clear();
        if (solved_ == kGames)
            playing_ = false;
        else
            newPuzzle();
    }
    return moves;
}
