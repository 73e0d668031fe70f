// The sheets decode in the background while the logo shows: whole sessions through every screen must
// find each sheet ready when it first draws it (no draw waits), and every sheet must be in by the menu.
// The logo's frames are paced to real time, as in the window (the driver otherwise runs them at once).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "desktop/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/services/TextureCache.h"
#include "support/EngineFixture.h"

namespace {

constexpr int kPacedFrames = 150;  // the logo's 2 s and its fade
constexpr double kFrameMs = 1000.0 / 60;

struct Session {
    const char* scenario;
    const char* language;  // the --lang index: a language's own sheets load beside the base ones
};

TEST(SheetLoadingScenario, EveryScreenFindsTheSheetsReady) {
    const Session sessions[] = {
        {"main_menu", "0"}, {"classic_clear", "0"}, {"special_pack", "0"}, {"main_menu", "7"}};
    for (const auto& s : sessions) {
        SCOPED_TRACE(std::string(s.scenario) + " --lang " + s.language);
        std::ifstream in(std::string(CELLOMA_SOURCE_DIR) + "/tests/scenarios/" + s.scenario + ".txt");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty());
        std::string dir =
            testing_support::freshFolder(std::string("sheets-") + s.scenario + "-" + s.language);
        // After the logo's first frame, at the menu, and at the session's end.
        std::string script = "frames 1\nsheets first\n" + std::string("wait 2.6\nsheets menu\n") +
                             text.str() + "\nsheets end\n";
        std::ofstream(dir + "/script.txt") << script;

        int waitedAtFirst = -1, pendingAtMenu = -1, waitedAtEnd = -1;
        DriverHooks hooks;
        int frame = 0;
        hooks.frameTimer = [&](double ms) {
            if (++frame > kPacedFrames) return;
            std::this_thread::sleep_for(
                std::chrono::duration<double, std::milli>(std::max(0.0, kFrameMs - ms)));
        };
        hooks.commands["sheets"] = [&](const std::vector<std::string>& args) {
            auto& t = engine::Engine::get().textures();
            if (args.at(0) == "first") waitedAtFirst = t.waitedCount();
            if (args.at(0) == "menu") pendingAtMenu = int(t.pendingCount());
            if (args.at(0) == "end") waitedAtEnd = t.waitedCount();
            return std::string();
        };
        int rc = launch({"--headless", "--script", dir + "/script.txt", "--out", dir, "--assets",
                         CELLOMA_ASSETS_DIR, "--seed", "1", "--date", "2026-12-22", "--lang", s.language},
                        "scenario_tests", hooks);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(waitedAtFirst, 0);
        EXPECT_EQ(pendingAtMenu, 0);
        EXPECT_EQ(waitedAtEnd, 0);
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
