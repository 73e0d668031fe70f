// Puzzle sources and number sprites.
#include <gtest/gtest.h>

#include <fstream>

#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"
#include "support/BoardFixture.h"

using namespace engine;

namespace {
// Counts the filled cells of one 5 x 5 block, with `bx` counting blocks across and `by` down.
// Cells are stored row by row: for n = 20, block (1, 2) starts at 5 + 20 * 10 = 205.
int onesInBlock(const std::string& def, int n, int bx, int by) {
    int ones = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) ones += def[size_t(c + 5 * bx + n * (r + 5 * by))] == '1';
    return ones;
}
}  // namespace

// The count has to hold in each block by itself; a right total over the whole board would not be
// enough.
TEST(hGamehandler, CreateDataFillsEveryBlockWithExactlyKCells) {
    auto* gh = hGamehandler::SharedInstance();
    // A fixed seed makes the std::rand sequence the same on every run, so a failure can be
    // repeated.
    std::srand(7);
    struct Case {
        int n, k;
    } cases[] = {{20, 19}, {5, 15}, {10, 25}, {15, 1}};
    for (auto c : cases) {
        std::string def = gh->createData(c.n, c.k);
        // The size is asserted first because onesInBlock indexes the string without a check.
        ASSERT_EQ(int(def.size()), c.n * c.n);
        for (int bx = 0; bx < c.n / 5; ++bx)
            for (int by = 0; by < c.n / 5; ++by)
                EXPECT_EQ(onesInBlock(def, c.n, bx, by), c.k) << c.n << "/" << c.k;
    }
    // A 4 x 4 board has no whole 5 x 5 block, so nothing is filled although 9 cells were asked
    // for.
    EXPECT_EQ(gh->createData(4, 9), std::string(16, '0'));
    EXPECT_EQ(gh->createData(5, 0), std::string(25, '0'));
}

// Each pair holds the tens and units of one clock part, with seconds in the last pair. 3725
// seconds is 1 h 2 min 5 s, giving 01 02 05; with room for two pairs, 75 seconds gives 01 15.
TEST(hGamehandler, CreateTimeWritesPairsFromTheLastAndLeavesTheRest) {
    auto* gh = hGamehandler::SharedInstance();
    struct Case {
        int seconds, count;
        std::vector<int> expected;
    } cases[] = {
        {3725, 6, {0, 1, 0, 2, 0, 5}},        {75, 4, {0, 1, 1, 5}},
        {0, 6, {-1, -1, -1, -1, -1, -1}},      // nothing written
        {59, 6, {-1, -1, -1, -1, 5, 9}},       // pairs above the highest stay as they were
        {3600 * 100, 6, {10, 0, 0, 0, 0, 0}},  // the first pair is not reduced
    };
    for (const auto& c : cases) {
        // -1 is no digit, so a slot that createTime skips can be told from one where it wrote 0.
        // The caller therefore has to fill the array beforehand.
        std::vector<int> d(size_t(c.count), -1);
        gh->createTime(d.data(), c.seconds, c.count);
        EXPECT_EQ(d, c.expected) << c.seconds;
    }
}

class NumSpriteTest : public testing_support::BoardTest {};

// The last argument is the least number of digits: 7 with 2 gives "07", while 123 keeps all three.
TEST_F(NumSpriteTest, DigitsWithLeadingZerosAndAlignedByTheirWidth) {
    auto* gh = hGamehandler::SharedInstance();
    // The cast is unchecked, so each child of the holder must be a sprite. The temporary holders
    // passed below live until the end of their full expression, long enough for the names to be
    // copied.
    auto frames = [](Node* holder) {
        std::string s;
        for (const auto& d : holder->getChildren()) s += static_cast<Sprite*>(d.get())->sourceName() + " ";
        return s;
    };
    EXPECT_EQ(frames(gh->createNumSprite(0, "hint/hintnum_", 1, 2).get()),
              "hint/hintnum_0.png hint/hintnum_0.png ");
    EXPECT_EQ(frames(gh->createNumSprite(7, "hint/hintnum_", 1, 2).get()),
              "hint/hintnum_0.png hint/hintnum_7.png ");
    EXPECT_EQ(frames(gh->createNumSprite(123, "ingame/wnum_", 1, 2).get()),
              "ingame/wnum_1.png ingame/wnum_2.png ingame/wnum_3.png ");

    // One digit's width is used for all three, so the expected positions need the frames of 1, 2
    // and 3 to be equally wide.
    const float w = Sprite::createWithSpriteFrameName("ingame/wnum_1.png")->getContentSize().width;
    ASSERT_GT(w, 0);
    struct Case {
        int align;
        float first;
    } cases[] = {{0, 0}, {1, -w}, {2, -2 * w}};
    // For three digits, alignment 0 puts the first at 0, alignment 1 puts the middle one there
    // (-w, 0, w), and alignment 2 the last (-2w, -w, 0).
    for (auto c : cases) {
        auto holder = gh->createNumSprite(123, "ingame/wnum_", c.align, 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(holder->getChildren()[size_t(i)]->getPositionX(), c.first + w * float(i))
                << c.align;
            EXPECT_FLOAT_EQ(holder->getChildren()[size_t(i)]->getPositionY(), 0);
        }
    }
}

// One handler goes through the modes in turn, so each step sets every field its mode reads before
// it loads.
TEST_F(NumSpriteTest, QuestionsComeFromTheModesSources) {
    usePuzzles({{"Easy/Easy12", std::string(100, '1') + "x"}, {"Special/10_2/1_3", std::string(100, '0')}});
    auto* gh = hGamehandler::SharedInstance();
    gh->gameMode = hGamehandler::kEasy;
    // The extra 'x' is counted too: a stage's text comes back as stored, not cut to its 100 cells.
    EXPECT_EQ(gh->loadQuestion(12).size(), 101u);
    gh->gameMode = hGamehandler::kSpecial;
    // These four values make up the name Special/10_2/1_3. The stage number 99 passed next has no
    // part in it.
    gh->specialSize = 10, gh->specialCut = 2, gh->specialPack = 1, gh->specialPiece = 3;
    EXPECT_EQ(gh->loadQuestion(99), std::string(100, '0'));

    // The NUL ends the saved puzzle: the last challenge load below returns the 400 cells without
    // "tail".
    std::ofstream(dir_ + "/Challenge") << std::string(400, '1') << '\0' << "tail";
    gh->gameMode = hGamehandler::kChallenge;
    // A saved mode of 0 means no unfinished game, so the file must be ignored and a new 20 x 20
    // puzzle made.
    hDataManager::SharedInstance()->saveArrayData(ARRAY_SAVEDATA, 0, 0);
    std::string fresh = gh->loadQuestion(0);
    EXPECT_EQ(fresh.size(), 400u);
    EXPECT_NE(fresh, std::string(400, '1'));  // a saved challenge is only read while one is unfinished
    // Only the saved mode changes here, which shows that it alone decides between the file and a
    // new puzzle.
    hDataManager::SharedInstance()->saveArrayData(ARRAY_SAVEDATA, 0, hGamehandler::kChallenge);
    EXPECT_EQ(gh->loadQuestion(0), std::string(400, '1'));
    gh->gameMode = hGamehandler::kVersus;
    // A versus puzzle is 5 x 5, hence 25 cells.
    EXPECT_EQ(gh->loadQuestion(0).size(), 25u);
    gh->gameMode = hGamehandler::kNone;
    EXPECT_EQ(gh->loadQuestion(0), "");
}
