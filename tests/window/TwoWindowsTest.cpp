// Two game windows on one X server race each other with no set-up: the first starts a room server in
// its own process, the second finds it on this machine's default port, and a quick match pairs them.
// What each window's host did is read from its host log (--out).
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "host/HostLog.h"
#include "support/EngineFixture.h"
#include "support/Process.h"
#include "window/XvfbDisplay.h"

namespace {

using testing_support::eventually;
using testing_support::linesOf;
using testing_support::Process;
using namespace std::chrono_literals;

class Window {
public:
    Window(const std::string& dir, const std::string& name) : dir_(dir + "/" + name) {
        std::filesystem::create_directories(dir_);
        proc_ = std::make_unique<Process>(
            CELLOMA_EXECUTABLE,
            std::vector<std::string>{"--assets", CELLOMA_ASSETS_DIR, "--data", dir_ + "/data", "--out",
                                     dir_ + "/out", "--cloud", dir_ + "/cloud", "--country", "KR", "--size",
                                     "360x640", "--versus"},
            dir_ + "/stdout", dir_ + "/stderr");
    }
    std::vector<Json::Value> log() const { return testing_support::readHostLog(dir_ + "/out/host.log"); }
    bool logged(const std::string& kind, const std::string& name) const {
        return !linesOf(log(), kind, name).empty();
    }
    // The letters the host gave the game, in order, but the pauses ("t") of focus moving between windows.
    std::string letters() const {
        std::string out;
        for (auto& a : linesOf(log(), "entry", "setGooPlayMessage"))
            if (a[0].asString() != "t") out += a[0].asString();
        return out;
    }
    Process& process() { return *proc_; }

private:
    std::string dir_;
    std::unique_ptr<Process> proc_;
};

class TwoWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { started_ = xvfb_.start(problem_); }
    static void TearDownTestSuite() { xvfb_.stop(); }
    void SetUp() override {
        testing_support::XvfbDisplay::requireOrSkip(started_, problem_);
        dir_ = testing_support::freshFolder("two-windows");
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::string dir_;
    static inline testing_support::XvfbDisplay xvfb_;
    static inline bool started_ = false;
    static inline std::string problem_;
};

TEST_F(TwoWindows, AQuickMatchOnOneMachineNeedsNoSetUp) {
    Window a(dir_, "a");
    ASSERT_TRUE(eventually([&] { return a.logged("host", "roomWaiting"); }, 30s)) << a.process().err();
    EXPECT_TRUE(a.logged("host", "roomServerStarted"));

    Window b(dir_, "b");
    auto started = [](const Window& w) { return w.letters().find('s') != std::string::npos; };
    ASSERT_TRUE(eventually([&] { return started(a) && started(b); }, 60s))
        << "a: " << a.letters() << "\nb: " << b.letters() << "\n" << b.process().err();
    // The second window used the first one's server; each learned its opponent before the room.
    EXPECT_FALSE(b.logged("host", "roomServerStarted"));
    for (const Window* w : {&a, &b}) {
        EXPECT_EQ(w->letters().substr(0, 2), "cs");
        EXPECT_TRUE(w->logged("entry", "setGooPlayOppName"));
    }

    // Closing one window leaves the match: the other is told its opponent left.
    b.process().kill(SIGTERM);
    EXPECT_EQ(b.process().wait(20s), 0) << b.process().err();
    ASSERT_TRUE(eventually([&] { return a.letters().find('o') != std::string::npos; }, 20s)) << a.letters();
    a.process().kill(SIGTERM);
    EXPECT_EQ(a.process().wait(20s), 0) << a.process().err();
}

}  // namespace
