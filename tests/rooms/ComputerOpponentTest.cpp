/*
 * Runs the computer opponent on simulated time and checks the moves it returns, so no test waits
 * for a real clock. A helper starts a match, advances it frame by frame until play ends, and hands
 * back the moves with the simulated seconds. The tests replay those moves on a small model of the
 * board, or compare whole runs by seed and level.
 */
#include <gtest/gtest.h>

#include <set>

#include "host/ComputerOpponent.h"

namespace {

using Move = ComputerOpponent::Move;

// Plays a whole match in steps of one frame; the moves and the seconds it took.
std::vector<Move> playOut(ComputerOpponent& c, double& seconds) {
    std::vector<Move> all;
    c.start();
    seconds = 0;
    // The limit is an hour of simulated time, about 216000 frames. An opponent that never finishes
    // leaves the loop still playing, and the caller can fail instead of hanging.
    constexpr double kFrame = 1.0 / 60, kLimit = 3600;
    while (c.playing() && seconds < kLimit) {
        for (const Move& m : c.advance(kFrame)) all.push_back(m);
        seconds += kFrame;
    }
    return all;
}

TEST(ComputerOpponent, SolvesThreePuzzlesCellByCellAndClearsItsMistakes) {
    for (int level = ComputerOpponent::kLowestLevel; level <= ComputerOpponent::kHighestLevel; ++level) {
        SCOPED_TRACE(level);
        ComputerOpponent c(1234, level);
        double seconds = 0;
        auto moves = playOut(c, seconds);
        ASSERT_FALSE(c.playing());
        std::vector<int> solves;
        // The cells filled at this point of the replay: a move with b of 10 adds its cell, one
        // with 0 removes it, and a solve empties the set for the next puzzle.
        std::set<int> filled;
        for (const Move& m : moves) {
            if (m.kind == Move::Solve) {
                solves.push_back(m.a);
                EXPECT_EQ(filled.size(), 15u) << "a solve with the board as it stands";
                filled.clear();
                continue;
            }
            ASSERT_GE(m.a, 0);
            ASSERT_LT(m.a, 25);
            ASSERT_TRUE(m.b == 0 || m.b == 10);
            if (m.b == 10)
                filled.insert(m.a);
            else
                EXPECT_EQ(filled.erase(m.a), 1u) << "only a wrong cell is cleared";
        }
        EXPECT_EQ(solves, (std::vector<int>{1, 2, 3}));
        // A human pace: at least half a second a cell, 45 cells.
        EXPECT_GT(seconds, 45 * 0.5 * 0.6);
    }
}

TEST(ComputerOpponent, TheSameSeedPlaysTheSameMatchAndLevelsSetThePace) {
    auto run = [](uint32_t seed, int level, double& seconds) {
        ComputerOpponent c(seed, level);
        std::vector<std::pair<int, int>> out;
        // Solves are stored negated so they can't be mistaken for cells: solves count from 1,
        // giving -1 to -3, while cells run from 0 to 24.
        for (const Move& m : playOut(c, seconds)) out.push_back({m.kind == Move::Solve ? -m.a : m.a, m.b});
        return out;
    };
    double t1 = 0, t2 = 0, t3 = 0, slow = 0, fast = 0;
    EXPECT_EQ(run(7, 2, t1), run(7, 2, t2));
    EXPECT_DOUBLE_EQ(t1, t2);
    EXPECT_NE(run(7, 2, t1), run(8, 2, t3));
    run(7, ComputerOpponent::kLowestLevel, slow);
    run(7, ComputerOpponent::kHighestLevel, fast);
    EXPECT_GT(slow, 2 * fast);
}

TEST(ComputerOpponent, StopsWhenTold) {
    ComputerOpponent c(3, 5);
    c.start();
    c.stop();
    // A step of 100 seconds gives any move still pending ample time to show up.
    EXPECT_TRUE(c.advance(100).empty());
}

}  // namespace
