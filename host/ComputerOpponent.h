// A computer opponent for a versus match without a network: it solves its own random 5 × 5 puzzles at a
// human pace, one cell at a time, now and then filling a wrong cell and clearing it again. The level
// sets the pace and the mistakes. Its moves depend only on the seed and the time it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

class ComputerOpponent {
public:
    static constexpr int kLowestLevel = 1, kHighestLevel = 5, kDefaultLevel = 2;
    struct Move {
        enum Kind { Cell, Solve } kind;
        int a = 0, b = 0;  // cell and state, or the number of games solved
    };

    ComputerOpponent(uint32_t seed, int level);
    // Starts (or restarts) a match of three puzzles.
    void start();
    void stop() { playing_ = false; }
    bool playing() const { return playing_; }
    // Advances by `seconds` and returns the moves made meanwhile.
    std::vector<Move> advance(double seconds);
    int solved() const { return solved_; }
    int level() const { return level_; }

private:
    struct Pace {
        double firstLook, perCell, wrongChance;
    };
    static const Pace kPaces[kHighestLevel];
    void newPuzzle();
    double nextDelay();
    std::mt19937 random_;
    int level_;
    bool playing_ = false;
    int solved_ = 0;
    double wait_ = 0;
    std::vector<int> toFill_;       // the cells left to fill, in the order it fills them
    std::vector<int> solvedCells_;  // the cells filled so far
    int wrongCell_ = -1;            // a cell filled by mistake, cleared with the next move
};
