// The saved game's record and files under kill -9 at every write boundary of a save: afterwards the
// game offers the old saved game, the new one, or none, never one's record with the other's cells.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/puzzle/SavedGame.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"
#include "support/EngineFixture.h"

namespace {

int g_killAt = 0;

void killAtStep(int step) {
    if (step == g_killAt) ::raise(SIGKILL);
}

class SavedGameKillTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hDataManager::SharedInstance()->reloadForTests();
    }
    // Runs the save in a child process that is killed after step `killAt` (0: before it starts).
    void saveKilledAt(int killAt, const savedgame::Record& r, const std::string& board,
                      const std::string& puzzle) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            g_killAt = killAt;
            savedgame::setStepHookForTests(killAtStep);
            if (killAt == 0) ::raise(SIGKILL);
            savedgame::save(r, board, puzzle);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << killAt;
    }
};

constexpr int kLastStep = 5;

TEST_F(SavedGameKillTest, AKillAtAnyWriteLeavesTheOldGameTheNewOneOrNone) {
    const std::string oldBoard(100, '1'), newBoard(400, '2'), oldPuzzle = std::string(100, '1'),
                                                              newPuzzle = std::string(399, '0') + "1";
    const savedgame::Record oldGame{hGamehandler::kEasy, 4, 70}, newGame{hGamehandler::kChallenge, 0, 3};
    struct Case {
        const char* what;
        bool startedAfresh;  // the old game was dropped before the new one's first save
    };
    for (const Case c : {Case{"after an old game", false}, Case{"after starting afresh", true}}) {
        for (int step = 0; step <= kLastStep; ++step) {
            SCOPED_TRACE(std::string(c.what) + ", killed after step " + std::to_string(step));
            savedgame::save(oldGame, oldBoard, "");
            if (c.startedAfresh) savedgame::drop();
            saveKilledAt(step, newGame, newBoard, newPuzzle);

            hDataManager::SharedInstance()->reloadForTests();  // a new start: from the files
            const savedgame::Record r = savedgame::record();
            const std::string board = savedgame::boardText();
            if (step >= 2) {  // the record was written: the new game, whole
                EXPECT_EQ(r, newGame);
                EXPECT_EQ(board, newBoard);
                EXPECT_EQ(savedgame::challengeText(), newPuzzle);
            } else if (c.startedAfresh) {
                EXPECT_EQ(r.mode, 0);
            } else {
                EXPECT_EQ(r, oldGame);
                EXPECT_EQ(board, oldBoard);
            }
        }
    }
}

}  // namespace
