// Frame cost of every screen and overlay on the headless backend (the software renderer), each reached
// through the driver as a player reaches it, and whole scripted sessions with their frame-time spread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ScreenWalks.h"
#include "desktop/Launcher.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

using bench::kToMenu;
using bench::kToResult;
using bench::kToSpecial;

namespace {

// Runs the whole game headless from driver scripts written to emptied temporary folders, and
// measures it through hooks that the script or the driver calls. The screen benchmarks enter the
// benchmark loop from inside a script command, so the launch and the walk to the screen stay out
// of their time. The shot, launch and session benchmarks do the reverse: each iteration is a full
// launch, and the figures come from clock marks or frame times that the hooks collect. The hooks
// write to locals of the function that calls launch, which reads them once launch returns. Every
// launch gets the same seed and date.
constexpr const char* kDate = "2026-12-22";
constexpr long kFramesPerScreen = 120;
constexpr int kShots = 20;

std::filesystem::path benchFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / "celloma-screen-bench" / name;
    // Emptied first, so that nothing from an earlier run or iteration is found there; the name
    // keeps the benchmarks' folders apart.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs the game headless with the script, then the script's last line `measure` times one frame per
// iteration; the counters give the renderer's calls per frame.
void measureScreen(benchmark::State& state, const std::string& name, const std::string& script,
                   std::vector<std::string> extraArgs = {}) {
    auto dir = benchFolder(name);
    // The script has to end in a newline, or "measure" would join its last command. The temporary
    // stream closes at the end of this statement, so the file is complete before launch reads it.
    std::ofstream(dir / "script.txt") << script << "measure\n";
    bool measured = false;
    DriverHooks hooks;
    hooks.commands["measure"] = [&](const std::vector<std::string>&) {
        auto& director = engine::Engine::get().director();
        engine::Renderer* r = engine::Engine::get().renderer();
        double calls = 0;
        // The clock starts on entering this loop, with the game already on its screen. Each pass
        // advances the game by one frame, so the iteration count is also the number of frames the
        // screen moves on.
        for (auto _ : state) {
            r->resetStats();
            director.mainLoop();
            calls += r->drawCalls();
        }
        // kAvgIterations divides the sum by the iterations: 5400 calls over 120 frames are shown
        // as 45.
        state.counters["drawCalls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
        measured = true;
        return std::string();
    };
    std::vector<std::string> args{"--headless",
                                  "--script",
                                  (dir / "script.txt").string(),
                                  "--out",
                                  dir.string(),
                                  "--assets",
                                  CELLOMA_ASSETS_DIR,
                                  "--seed",
                                  "1",
                                  "--date",
                                  kDate};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    int rc = launch(args, "screen_bench", hooks);
    // A zero return code alone does not prove that "measure" ran, so both are checked; a failure
    // after the loop also discards the timing.
    if (rc != 0 || !measured) state.SkipWithError("the script did not reach the screen");
}

// The script and the extra arguments go through __VA_ARGS__ because the preprocessor splits a
// braced list at its commas; the variadic part puts {"--play", "hard", "0"} back together. The
// fixed iteration count spares the trial runs that would relaunch the game, and keeps short-lived
// screens within their span. The name is also the folder's, so it must be unique.
#define SCREEN(name, frames, ...)                 \
    void BM_##name(benchmark::State& state) {     \
        measureScreen(state, #name, __VA_ARGS__); \
    }                                             \
    BENCHMARK(BM_##name)->Iterations(frames)->Unit(benchmark::kMillisecond)

// The logo shows for 2 s from the first frame, then fades into the menu for 0.5 s (30 frames).
SCREEN(Logo, 60, "frames 30\n");
// At 60 frames a second the logo ends at frame 120 and the fade at 150: the script stops at 122,
// and 28 timed frames reach 150. Raising either number would time the menu as well.
SCREEN(LogoFadeToMenu, 28, "frames 122\n");
SCREEN(MainMenu, kFramesPerScreen, kToMenu);
SCREEN(MainMenuRewardPopup, kFramesPerScreen, "frames 30\nwait 2.6\n");
SCREEN(Shop, kFramesPerScreen, kToMenu + "tap 361 1129\nwait 0.3\n");
SCREEN(OptionsPopup, kFramesPerScreen, kToMenu + "tap 677 1128\nwait 0.6\n");
SCREEN(GameMenuPopup, kFramesPerScreen, kToMenu + "tap 648 60\nwait 0.6\n");
SCREEN(QuitNotice, kFramesPerScreen, kToMenu + "tap 43 1130\nwait 0.5\n");
SCREEN(EasySelect, kFramesPerScreen, kToMenu + "tap 148 656\nwait 0.3\n");
SCREEN(SpecialSelect, kFramesPerScreen, kToSpecial);
SCREEN(SpecialPiecePopup, kFramesPerScreen, kToSpecial + "tap 597 347\nwait 0.3\n");
SCREEN(SpecialPackagePopup, kFramesPerScreen, kToSpecial + "tap 632 1130\nwait 1\n");
SCREEN(ChallengeBoard, kFramesPerScreen, kToMenu + "tap 471 404\nwait 0.2\n");
SCREEN(ClassicBoard10x10, kFramesPerScreen, kToMenu + "tap 148 656\nwait 0.3\ntap 126 932\nwait 0.3\n");
SCREEN(ClassicResult, kFramesPerScreen, kToResult);
SCREEN(HardBoard20x20, kFramesPerScreen, "frames 2\n", {"--play", "hard", "0"});

// The driver's `shot` on the main menu (720 × 1280), a few frames apart as scripts take them: the
// screen drawn, read and handed to the PNG writer.
void BM_Shot(benchmark::State& state) {
    auto dir = benchFolder("shot");
    std::string script = kToMenu;
    // The marks enclose only the shot; the six frames between shots fall outside each pair.
    for (int i = 0; i < kShots; ++i) script += "mark\nshot s" + std::to_string(i) + ".png\nmark\nframes 6\n";
    std::ofstream(dir / "script.txt") << script;
    std::vector<std::chrono::steady_clock::time_point> marks;
    DriverHooks hooks;
    hooks.commands["mark"] = [&](const std::vector<std::string>&) {
        marks.push_back(std::chrono::steady_clock::now());
        return std::string();
    };
    for (auto _ : state) {
        // The hook is shared by all iterations, so the marks of the previous launch have to go
        // before the count is checked.
        marks.clear();
        int rc = launch({"--headless", "--script", (dir / "script.txt").string(), "--out", dir.string(),
                         "--assets", CELLOMA_ASSETS_DIR, "--seed", "1", "--date", kDate},
                        "screen_bench", hooks);
        if (rc != 0 || marks.size() != 2 * kShots) state.SkipWithError("the shots failed");
        double ms = 0;
        // Steps by two, from a shot's opening mark to its closing one: marks 0 and 1 are the first
        // shot, 1 to 2 the skipped frames, 2 and 3 the second shot.
        for (size_t i = 0; i + 1 < marks.size(); i += 2)
            ms += std::chrono::duration<double, std::milli>(marks[i + 1] - marks[i]).count();
        // Manual time is in seconds, here the mean of one shot: 20 shots taking 300 ms in all give
        // 0.015 s.
        state.SetIterationTime(ms / 1000 / kShots);
    }
}
BENCHMARK(BM_Shot)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// From the launch (engine, host, game, sheets started) to the end of the first frame, the logo's.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    auto dir = benchFolder("launch");
    std::ofstream(dir / "script.txt") << "frames 1\nfirst\n";
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        double ms = 0;
        DriverHooks hooks;
        // The clock is read inside the command, so the game's shutdown, which also happens within
        // launch, is not counted.
        hooks.commands["first"] = [&](const std::vector<std::string>&) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            return std::string();
        };
        int rc = launch({"--headless", "--script", (dir / "script.txt").string(), "--out", dir.string(),
                         "--assets", CELLOMA_ASSETS_DIR, "--seed", "1", "--date", kDate},
                        "screen_bench", hooks);
        if (rc != 0) state.SkipWithError("the launch failed");
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// A whole scenario script: every frame timed; the counters give the median, the 99th percentile and the
// share of frames over 8 ms.
void measureSession(benchmark::State& state, const std::string& scenario) {
    std::ifstream in(std::string(CELLOMA_SOURCE_DIR) + "/tests/scenarios/" + scenario + ".txt");
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> times;
    for (auto _ : state) {
        auto dir = benchFolder(scenario);
        std::ofstream(dir / "script.txt") << script;
        DriverHooks hooks;
        hooks.frameTimer = [&](double ms) { times.push_back(ms); };
        int rc = launch({"--headless", "--script", (dir / "script.txt").string(), "--out", dir.string(),
                         "--assets", CELLOMA_ASSETS_DIR, "--seed", "1", "--date", kDate},
                        "screen_bench", hooks);
        if (rc != 0) state.SkipWithError("the scenario failed");
    }
    // With no frames, the size minus one below would wrap round and the share would divide by
    // zero.
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    // Takes the sorted time at index q × size, without interpolating: of 1000 frames the median is
    // index 500 and the 99th percentile index 990, with nine frames after it. The cap keeps the
    // index inside the vector.
    auto at = [&](double q) { return times[std::min(times.size() - 1, size_t(q * double(times.size())))]; };
    state.counters["frames"] = double(times.size());
    state.counters["medianMs"] = at(0.5);
    state.counters["p99Ms"] = at(0.99);
    // upper_bound finds the first time above 8.0, so a frame of exactly 8 ms is not counted. The
    // result is a fraction: 30 such frames of 1000 give 0.03.
    state.counters["over8ms"] =
        double(times.end() - std::upper_bound(times.begin(), times.end(), 8.0)) / double(times.size());
}

void BM_SessionMainMenu(benchmark::State& state) {
    measureSession(state, "main_menu");
}
// The time reported for a session covers the launch and the whole scenario; the cost of a frame is
// in the counters.
BENCHMARK(BM_SessionMainMenu)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_SessionClassicClear(benchmark::State& state) {
    measureSession(state, "classic_clear");
}
BENCHMARK(BM_SessionClassicClear)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
