// One line's clue numbers: where they sit, their colours, and which show satisfied.
#include <gtest/gtest.h>

#include "game/puzzle/GameData.h"
#include "game/puzzle/core/CellState.h"
#include "support/BoardFixture.h"

using namespace engine;
using namespace puzzle;

// Builds single lines of clues and reads their look back from the number nodes. The tests change
// cells through modifyData and then compare the colours with what checkSprite answers, so display
// and completion are checked side by side.
class GameDataTest : public testing_support::BoardTest {
protected:
    // The clues are assigned before createData, which receives only the index, board size and
    // orientation and has to find the clues already in place.
    RefPtr<GameData> line(std::vector<int> clues, int n = 5, int index = 0,
                          int orientation = GameData::kRow) {
        auto g = GameData::create();
        g->clues = std::move(clues);
        g->createData(index, n, orientation);
        return g;
    }
    // Which clues show grey, checking that each number's digits share one look.
    static std::vector<bool> grey(GameData& g) {
        std::vector<bool> out;
        // A line without clues still has one number node, the 0 under tag 0, so at least one node
        // is read even when clues is empty.
        for (int k = 0; k < std::max<int>(1, int(g.clues.size())); ++k) {
            Node* number = g.clueHolder->getChildByTag(k);
            // The first digit decides what the whole number counts as; the loop below then holds
            // every digit to that look, so a half-grey 12 fails here and not in the calling test.
            bool isGrey = number->getChildren()[0]->getColor() == GameData::kSatisfiedColor;
            for (const auto& d : number->getChildren()) {
                EXPECT_EQ(d->getColor(), isGrey ? GameData::kSatisfiedColor : GameData::kOpenColor);
                EXPECT_EQ(d->getOpacity(), isGrey ? GameData::kSatisfiedOpacity : GameData::kOpenOpacity);
            }
            out.push_back(isGrey);
        }
        return out;
    }
};

// Clue tags follow the clue order, and the last clue lies next to the board. On a 5 × 5 board each
// earlier clue sits 30 further out: to the left for rows (141, then 111), upwards for columns
// (907, then 937).
TEST_F(GameDataTest, CluesSitBesideTheBoardLastClueNearest) {
    auto row0 = line({2, 2}, 5, 0, GameData::kRow);
    Node* last = row0->clueHolder->getChildByTag(1);
    Node* first = row0->clueHolder->getChildByTag(0);
    EXPECT_EQ(last->getPosition(), (Vec2{141, 823}));
    EXPECT_EQ(first->getPosition(), (Vec2{111, 823}));
    EXPECT_FLOAT_EQ(last->getScaleX(), 1.5f);
    auto col4 = line({1, 3}, 5, 4, GameData::kColumn);
    EXPECT_EQ(col4->clueHolder->getChildByTag(1)->getPosition(), (Vec2{657, 907}));
    EXPECT_EQ(col4->clueHolder->getChildByTag(0)->getPosition(), (Vec2{657, 937}));
    auto wide = line({4}, 20, 3, GameData::kRow);
    // A 20 × 20 cell is 27 high and its half is cut to 13, so row 3 lies at 877 - 13 - 81 = 783.
    EXPECT_EQ(wide->clueHolder->getChildByTag(0)->getPosition(), (Vec2{151, 877 - 13 - 27 * 3}));
    EXPECT_FLOAT_EQ(wide->clueHolder->getChildByTag(0)->getScaleX(), 1.0f);
}

TEST_F(GameDataTest, ALineWithoutCluesShowsAGreyZeroUntilACellIsFilled) {
    auto g = line({});
    EXPECT_EQ(grey(*g), std::vector<bool>{true});
    EXPECT_FLOAT_EQ(g->clueHolder->getChildByTag(0)->getScaleX(), 1.0f);  // the 0 is never scaled
    g->modifyData(2, kFilled);
    EXPECT_EQ(grey(*g), std::vector<bool>{false});
    // The 0 is open here, yet checkSprite stays true: a line without clues does not block
    // completion.
    EXPECT_TRUE(g->checkSprite());
    g->modifyData(2, kEmpty);
    EXPECT_EQ(grey(*g), std::vector<bool>{true});
}

TEST_F(GameDataTest, GreyCluesAfterEachChange) {
    const int E = kEmpty, F = kFilled, X = kCrossed, T = kTicked;
    struct Case {
        const char* what;
        std::vector<int> clues, cells;
        int changed;
        std::vector<bool> expected;
    } cases[] = {
        {"partial checks and whole runs agree", {1, 1}, {F, X, E, X, F}, 4, {true, true}},
        {"more runs than clues reopen all", {1}, {F, E, F, E, E}, 2, {false}},
        {"front run up to an empty cell", {2, 1}, {F, F, E, E, E}, 1, {true, false}},
        {"a short run greys nothing", {3}, {F, F, E, E, E}, 1, {false}},
        {"complete wrong line judged from the front", {1, 3}, {F, X, F, F, X}, 0, {true, false}},
        {"complete wrong line judged from the back", {1, 3}, {F, X, F, F, X}, 4, {false, false}},
        {"ticks end runs like crosses", {2, 1}, {F, F, T, F, E}, 3, {true, true}},
        {"back check alone", {2, 1}, {E, E, E, X, F}, 4, {false, true}},
        {"hinted states count as plain", {1, 1}, {kHintFilled, kHintCrossed, F, X, X}, 2, {true, true}},
    };
    for (const auto& c : cases) {
        auto g = line(c.clues);
        // The changed cell is held back and set last, because in a complete but wrong line the
        // last change picks the end the clues are judged from. Clues {1, 3} on F X F F X grey the
        // 1 after a change at 0 and nothing after one at 4.
        for (int p = 0; p < 5; ++p)
            if (p != c.changed) g->modifyData(p, c.cells[size_t(p)]);
        g->modifyData(c.changed, c.cells[size_t(c.changed)]);
        EXPECT_EQ(grey(*g), c.expected) << c.what;
        bool all = true;
        for (bool b : c.expected) all = all && b;
        EXPECT_EQ(g->checkSprite(), all) << c.what;
    }
}

// The colour turn is shared by all lines of one orientation and outlives a single GameData, so the
// order in which the lines are created here matters. With one turn common to rows and columns, the
// 11 below would come out yellow.
TEST_F(GameDataTest, TwoDigitCluesAlternateRedAndYellowPerOrientationAcrossBoards) {
    auto prefixOf = [](GameData& g, int clue) {
        auto* digit = static_cast<Sprite*>(g.clueHolder->getChildByTag(clue)->getChildren()[0].get());
        return digit->sourceName().substr(0, 12);
    };
    auto r1 = line({12, 3, 14}, 20, 0, GameData::kRow);  // created last clue first: 14 red, 12 yellow
    EXPECT_EQ(prefixOf(*r1, 2), "ingame/rnum_");
    // The single-digit 3 is white and takes no turn; otherwise the 12 created after it would be
    // red again.
    EXPECT_EQ(prefixOf(*r1, 1), "ingame/wnum_");
    EXPECT_EQ(prefixOf(*r1, 0), "ingame/ynum_");
    auto c1 = line({15}, 20, 0, GameData::kColumn);  // columns keep their own alternation
    EXPECT_EQ(prefixOf(*c1, 0), "ingame/rnum_");
    auto r2 = line({11}, 20, 1, GameData::kRow);  // a later line, as on the next board, goes on
    EXPECT_EQ(prefixOf(*r2, 0), "ingame/rnum_");
    auto r3 = line({10}, 20, 2, GameData::kRow);
    EXPECT_EQ(prefixOf(*r3, 0), "ingame/ynum_");
}
