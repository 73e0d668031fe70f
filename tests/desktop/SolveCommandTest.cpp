// The driver's solve command: it solves the running board through touches with each of the three pads,
// clearing wrong cells first, and stops the script when there is no board or the board takes no touches.
#include <gtest/gtest.h>

#include "desktop/driver/Driver.h"
#include "desktop/driver/SolveCommand.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "game/menus/NoticeLayer.h"
#include "game/puzzle/core/CellState.h"
#include "game/scenes/SingleGameScene.h"
#include "support/BoardFixture.h"

using namespace engine;

namespace {

// Gives the Driver the Application it asks for without starting the game: launching reports
// success and the other callbacks do nothing, so the tests choose the scene themselves.
class NoApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void applicationScreenSizeChanged(int, int) override {}
};

class SolveCommandTest : public testing_support::BoardTest {
protected:
    // Each call builds a new Driver, so solve has to be registered again before the script that
    // names it runs. The result is 0 for a script that ran through and 2 for one that was stopped.
    int run(const std::string& script) {
        driver::Driver d(app_, *platform_, dir_);
        d.addCommand("solve", driver::solveCommand(d));
        return d.run(script);
    }
    // The pad, the cleared saved-game mode and the stage are all set before the scene is created,
    // since the new board starts from them. The returned pointer is borrowed from the running
    // scene's first child, so it must not be used after another scene is shown.
    GameUI* openStage(int pad) {
        hDataManager::SharedInstance()->saveGameData(GAME_PAD, pad);
        hDataManager::SharedInstance()->saveArrayData(ARRAY_SAVEDATA, 0, 0);
        auto* gh = hGamehandler::SharedInstance();
        gh->gameMode = hGamehandler::kEasy;
        gh->stageNum = 0;
        show(SingleGameScene::createScene());
        return static_cast<GameUI*>(Engine::get().director().getRunningScene()->getChildren().front().get());
    }
    NoApp app_;
};

TEST_F(SolveCommandTest, SolvesWithEveryPadAndClearsWrongCellsFirst) {
    for (int pad : {GameUI::kDragPad, GameUI::kGamePad, GameUI::kPenPad}) {
        GameUI* ui = openStage(pad);
        ASSERT_EQ(ui->padType, pad);
        // A wrong mark the solve has to take back.
        int wrong = 0;
        while (ui->board().solution[size_t(wrong)] != 0) ++wrong;
        ui->tool = puzzle::kToolFill;
        Vec2 c;
        // Cells are numbered row by row: on a board 10 wide, index 13 becomes column 3, row 1.
        ui->geometry().cellCentre({wrong % ui->board().size, wrong / ui->board().size}, c.x, c.y);
        // Only the drag pad gets the wrong mark, by a tap on the cell itself. With the other pads
        // the later check on this cell just shows that solve left it empty.
        if (pad == GameUI::kDragPad) {
            down(c.x, c.y);
            up(c.x, c.y);
            frames(1);
            ASSERT_EQ(ui->cellState(wrong), puzzle::kFilled);
        }
        EXPECT_EQ(run("solve\nframes 1\n"), 0) << pad;
        EXPECT_TRUE(ui->board().finished) << pad;
        EXPECT_EQ(ui->cellState(wrong), puzzle::kEmpty) << pad;
        EXPECT_EQ(hDataManager::SharedInstance()->loadArrayData(ARRAY_EASY, 0), 1) << pad;
        // Resets the cleared mark of stage 0, so that the 1 expected for the next pad can come
        // only from that pad's own solve.
        hDataManager::SharedInstance()->saveArrayData(ARRAY_EASY, 0, 0);
    }
}

TEST_F(SolveCommandTest, StopsTheScriptWithoutABoardOrWhenSomethingCoversIt) {
    show(Scene::create());
    EXPECT_EQ(run("solve\n"), 2);
    GameUI* ui = openStage(GameUI::kDragPad);
    // The board is open and uncovered here, so the extra word alone causes the stop.
    EXPECT_EQ(run("solve now\n"), 2);
    // A notice claims every touch.
    ui->addChild(NoticeLayer::createNotice(NoticeLayer::NOTICE_LEAVE), 9);
    frames(1);
    EXPECT_EQ(run("solve\n"), 2);
    EXPECT_FALSE(ui->board().finished);
}

}  // namespace
