/*
 * Launches the app through its delegate on the surface the engine fixture has made, then checks
 * the state the launch leaves in the director, the view and the random generator. Most tests call
 * launch() first and then drive the delegate as the platform would, with resizes and with trips to
 * the background and back. Views, scenes and frame counts are read from the one shared engine, so
 * what a test prepares before launch() shapes the launch itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/services/Clock.h"
#include "game/app/AppDelegate.h"
#include "game/app/InitScene.h"
#include "game/app/SafeareaManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AppShellTest : public testing_support::EngineTest {
protected:
    // The fixture made the surface; the app makes its own view around it.
    View* launch() {
        app_ = enterLibrary();
        app_->setSeed(7);
        EXPECT_TRUE(app_->applicationDidFinishLaunching());
        frames(1);
        return Engine::get().director().getView();
    }
    AppDelegate* app_ = nullptr;
};

TEST_F(AppShellTest, LaunchSetsTheViewDesignSpaceFrameRateAndFirstScene) {
    View* view = launch();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getName(), "celloma");
    EXPECT_EQ(view->getDesignResolutionSize(), Size(720, 1280));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::ExactFit);
    EXPECT_DOUBLE_EQ(Engine::get().director().getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(Engine::get().director().isDisplayStats());
    ASSERT_NE(Engine::get().director().getRunningScene(), nullptr);
    EXPECT_EQ(Engine::get().director().getRunningScene()->getChildren().at(0)->className(), "InitScene");
}

TEST_F(AppShellTest, LaunchSeedsTheRandomGeneratorWithTheGivenSeed) {
    launch();
    int first = std::rand();
    // Seeding again with 7 restarts the sequence, so its first number must equal the one drawn
    // after launch. This holds only while nothing in the launch or its first frame draws from
    // std::rand after the seeding.
    std::srand(7);
    EXPECT_EQ(first, std::rand());
}

TEST_F(AppShellTest, ResizeRuleIgnoresBadAndUnchangedSizesAndKeepsTheDesignSpace) {
    View* view = launch();
    struct Case {
        int w, h;
        Size expected;
    } cases[] = {
        {0, 900, {720, 1280}},     // non-positive: ignored
        {500, -1, {720, 1280}},    // non-positive: ignored
        {720, 1280, {720, 1280}},  // the size in force: nothing changes
        {450, 800, {450, 800}},    // a new size
        {1080, 1920, {1080, 1920}},
    };
    // The cases share one view and run in order, so an ignored size must leave the size before it
    // in force. The design space stays at 720x1280 throughout: at 450x800 both axes scale by
    // 0.625, at 1080x1920 by 1.5.
    for (const auto& c : cases) {
        app_->applicationScreenSizeChanged(c.w, c.h);
        EXPECT_EQ(view->getFrameSize(), c.expected) << c.w << "x" << c.h;
        EXPECT_EQ(view->getDesignResolutionSize(), Size(720, 1280));
        EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::ExactFit);
    }
}

TEST_F(AppShellTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    launch();
    auto& d = Engine::get().director();
    uint64_t before = d.getTotalFrames();
    app_->applicationDidEnterBackground();
    frames(10);
    EXPECT_EQ(d.getTotalFrames(), before);
    app_->applicationWillEnterForeground();
    frames(10);
    // Exactly ten more, not twenty: the frames asked for in the background are not made up later.
    EXPECT_EQ(d.getTotalFrames(), before + 10);
}

TEST_F(AppShellTest, MissingSheetsAreReportedOnceEachAndLaunchGoesOn) {
    // Set before launch(), because the sheets are looked for during the launch.
    Engine::get().files().setAssetsRoot(dir_);  // an assets folder without sheets
    testing::internal::CaptureStderr();
    View* view = launch();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(view, nullptr);
    EXPECT_NE(Engine::get().director().getRunningScene(), nullptr);
    for (const char* sheet : AppDelegate::kSheets) {
        std::string line = std::string("sprite sheet ") + sheet + " is missing";
        size_t at = err.find(line);
        EXPECT_NE(at, std::string::npos) << sheet;
        // The second search starts one character past the first hit, so it finds only a repeated
        // report.
        EXPECT_EQ(err.find(line, at + 1), std::string::npos) << sheet;
    }
}

TEST_F(AppShellTest, BothScalePairsStartAtOne) {
    auto* s = SafeareaManager::getInstance();
    EXPECT_EQ(s, SafeareaManager::getInstance());
    EXPECT_EQ(s->getScreenScale(), Vec2(1, 1));
    EXPECT_EQ(s->getBgScale(), Vec2(1, 1));
}

}  // namespace
