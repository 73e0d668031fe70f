// The stage argument of --play: which stages each mode accepts.
#include <gtest/gtest.h>

#include <string>

#include "desktop/PlayShortcut.h"
#include "game/puzzle/hGamehandler.h"

namespace {

struct StageCase {
    const char* mode;
    const char* stage;
    bool accepted;
};

class PlayStageTest : public ::testing::TestWithParam<StageCase> {};

// Runs once per row below. The mode word becomes a number first, and parseStage judges the stage
// text against that number, so the same text can pass in one mode and fail in another: 208 is
// refused for easy, 500 is accepted for versus.
TEST_P(PlayStageTest, AcceptsOnlyStagesTheModeHas) {
    const StageCase& c = GetParam();
    const int mode = playshortcut::modeNumber(c.mode);
    // A mode word that maps to kNone ends the case here, so a misspelt mode cannot let a row that
    // expects a refusal pass by accident.
    ASSERT_NE(mode, hGamehandler::kNone) << c.mode;
    EXPECT_EQ(playshortcut::parseStage(mode, c.stage), c.accepted) << c.mode << " " << c.stage;
}

// Rows sit in pairs on the edge of a range: easy takes 207 and refuses 208, special takes 10_2_1_3
// and refuses 10_2_1_4. The text 3x shows that trailing characters after a valid number are
// refused, not ignored.
INSTANTIATE_TEST_SUITE_P(
    Stages, PlayStageTest,
    ::testing::Values(StageCase{"easy", "0", true}, StageCase{"easy", "207", true},
                      StageCase{"easy", "208", false}, StageCase{"normal", "208", false},
                      StageCase{"hard", "207", true}, StageCase{"hard", "1000", false},
                      StageCase{"easy", "-1", false}, StageCase{"easy", "3x", false},
                      StageCase{"challenge", "0", true}, StageCase{"versus", "500", true},
                      StageCase{"special", "10_2_1_3", true}, StageCase{"special", "10_2_1_4", false},
                      StageCase{"special", "20_5_116_24", true}, StageCase{"special", "20_5_117_0", false}));

}  // namespace
