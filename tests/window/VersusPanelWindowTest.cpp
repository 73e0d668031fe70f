// The versus panel in a real game window (Xvfb), used with the mouse as a player would: xdotool clicks
// the main menu's VS tab, the computer's level and play; the match runs to its result. What the game and
// its host did is read from the host log (--out) and the data folder. Skipped (failed under CI) without
// Xvfb or xdotool.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "host/HostLog.h"
#include "support/EngineFixture.h"
#include "support/Process.h"
#include "window/XvfbDisplay.h"

namespace {

using testing_support::eventually;
using testing_support::linesOf;
using testing_support::Process;
using namespace std::chrono_literals;

// The window shows the 720 × 1280 design at half size, with no bars.
constexpr int kWindowW = 360, kWindowH = 640;
constexpr float kScale = 0.5f;
// Design points (y up) of the VS tab, the computer's level 5 and play.
constexpr engine::Vec2 kTab{668, 400}, kLevel5{580, 465}, kPlay{360, 320};

bool haveXdotool() {
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

class VersusPanelWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { started_ = xvfb_.start(problem_); }
    static void TearDownTestSuite() { xvfb_.stop(); }
    void SetUp() override {
        testing_support::XvfbDisplay::requireOrSkip(started_, problem_);
        if (IsSkipped() || HasFailure()) return;
        testing_support::XvfbDisplay::requireOrSkip(haveXdotool(),
                                                    "xdotool is not installed (apt-get install xdotool)");
        if (IsSkipped() || HasFailure()) return;
        dir_ = testing_support::freshFolder("versus-panel-window");
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::vector<Json::Value> log() const { return testing_support::readHostLog(dir_ + "/out/host.log"); }
    bool logged(const std::string& kind, const std::string& name, const std::string& first = "") const {
        return testing_support::hasLine(log(), kind, name, first);
    }
    // A left click at a design point, through the X server's pointer.
    bool click(engine::Vec2 design) const {
        int x = int(design.x * kScale), y = int((1280 - design.y) * kScale);
        std::string cmd = "xdotool search --sync --name '^celloma$' mousemove --window %1 " +
                          std::to_string(x) + " " + std::to_string(y) + " click 1 >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }
    std::string dir_;
    static inline testing_support::XvfbDisplay xvfb_;
    static inline bool started_ = false;
    static inline std::string problem_;
};

TEST_F(VersusPanelWindow, TheMouseOpensThePanelAndStartsAMatchAgainstTheComputerToItsResult) {
    Process game(CELLOMA_EXECUTABLE,
                 {"--assets", CELLOMA_ASSETS_DIR, "--data", dir_ + "/data", "--out", dir_ + "/out", "--cloud",
                  dir_ + "/cloud", "--country", "US", "--lang", "0", "--seed", "3", "--size",
                  std::to_string(kWindowW) + "x" + std::to_string(kWindowH)},
                 dir_ + "/stdout", dir_ + "/stderr");
    ASSERT_TRUE(eventually([&] { return logged("method", "doJniMessage", "123"); }, 30s)) << game.err();
    // The tab is drawn once the menu is up; a click before that lands on the menu.
    ASSERT_TRUE(eventually(
        [&] {
            click(kTab);
            return logged("host", "versusPanel");  // its first line: opened
        },
        20s))
        << game.err();
    EXPECT_FALSE(logged("entry", "setGooPlayMessage", "c"));
    ASSERT_TRUE(click(kLevel5));
    ASSERT_TRUE(click(kPlay));
    ASSERT_TRUE(eventually([&] { return logged("entry", "setGooPlayMessage", "s"); }, 20s)) << game.err();
    auto names = linesOf(log(), "entry", "setGooPlayOppName");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back()[0].asString(), "Computer 5");
    // Level 5 solves its three puzzles in under a minute while the player only watches.
    ASSERT_TRUE(eventually([&] { return logged("method", "doJniMessage", "54"); }, 120s)) << game.err();
    ASSERT_TRUE(eventually(
        [&] {
            Json::Value record;
            Json::Reader().parse(Process::read(dir_ + "/data/iRecordData.json"), record);
            return record["multilose"].asInt() == 1;
        },
        10s));
    game.kill(SIGTERM);
    EXPECT_EQ(game.wait(20s), 0) << game.err();
}

}  // namespace
