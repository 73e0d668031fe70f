// Saved-game files that are there but cannot be read: kept aside before anything writes over them, and
// said so on stderr.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "game/puzzle/SavedGame.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"
#include "support/EngineFixture.h"
#include "support/WithoutRoot.h"

namespace {

// Works on real files in the test's own folder, so that permissions can be taken away and the
// bytes compared afterwards.
class SavedGameUnreadableTest : public testing_support::EngineTest {
protected:
    // The folder is set up by the base class first; the reload then makes the shared store drop
    // what an earlier test left in memory.
    void SetUp() override {
        EngineTest::SetUp();
        hDataManager::SharedInstance()->reloadForTests();
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // A file that is missing or cannot be opened reads as an empty string, which is why the test
    // asserts that its first reading is not empty.
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The board and the puzzle take turns at being unreadable while the other stays readable, so each
// file's own handling is tested.
TEST_F(SavedGameUnreadableTest, AnUnreadableBoardOrPuzzleIsKeptAsideBeforeTheNextSave) {
    const std::string board(400, '2'), puzzle = std::string(399, '0') + "1";
    const savedgame::Record challenge{hGamehandler::kChallenge, 0, 30}, next{hGamehandler::kEasy, 3, 5};
    for (const char* name : {savedgame::kBoardFile, savedgame::kChallengeFile}) {
        SCOPED_TRACE(name);
        // A challenge is saved because it fills both files; the second round also needs this to
        // replace the easy game saved by the first.
        savedgame::save(challenge, board, puzzle);
        const std::string before = read(name);
        ASSERT_FALSE(before.empty());
        // Mode 0 takes away even the owner's right to read. Root would ignore that, so the reading
        // and saving below run without root.
        ASSERT_EQ(::chmod(path(name).c_str(), 0), 0);
        testing::internal::CaptureStderr();
        const bool ran = testing_support::withoutRoot(dir_, [&] {
            // Continuing reads both files; the game then saves whatever it plays next.
            savedgame::boardText();
            savedgame::challengeText();
            savedgame::save(next, std::string(100, '1'), "");
        });
        // The capture is ended before the possible skip, so stderr is not left redirected.
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string kept = std::string(name) + ".corrupt";
        ::chmod(path(kept).c_str(), 0644);
        ::chmod(path(name).c_str(), 0644);
        // The skip waits until both modes are restored, so no unreadable file stays behind.
        if (!ran) GTEST_SKIP() << testing_support::kCannotDropRoot;
        // Equal bytes show that the old file itself was set aside, not a copy of what the next
        // save wrote.
        EXPECT_EQ(read(kept), before);
        EXPECT_NE(said.find(std::string(name) + " is unreadable"), std::string::npos) << said;
        std::remove(path(kept).c_str());
    }
}

}  // namespace
