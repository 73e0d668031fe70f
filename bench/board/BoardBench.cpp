// The board's frame cost and the cost of entering one cell, on the headless backend (software renderer).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/ScenePattern.h"
#include "game/puzzle/GameUI.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"
#include "support/BoardFixture.h"

using namespace engine;

namespace {

// A 20 × 20 stage whose every cell is filled in the solution: filling them all solves it.
GameUI* openFullBoard() {
    auto p = std::make_unique<HeadlessPlatform>(720, 1280);
    p->createSurface("bench");
    Engine::startup(std::move(p));
    auto& e = Engine::get();
    e.setDesignSize({720, 1280});
    auto base = std::filesystem::temp_directory_path() / "celloma-board-bench";
    std::filesystem::remove_all(base);
    e.files().setWritablePath((base / "data").string());
    e.files().setAssetsRoot(
        testing_support::assetsWith((base / "assets").string(), {{"Hard/Hard0", std::string(400, '1')}}));
    for (const char* sheet : AppDelegate::kSheets) e.frames().addSpriteFramesWithFile(sheet);
    hDataManager::SharedInstance()->reloadForTests();
    auto* gh = hGamehandler::SharedInstance();
    gh->gameMode = hGamehandler::kHard;
    gh->stageNum = 0;
    e.director().runWithScene(app::makeScene<GameUI>());
    e.director().mainLoop();
    return dynamic_cast<GameUI*>(e.director().getRunningScene()->getChildren().at(0).get());
}

Vec2 centre(GameUI* ui, int i) {
    float x, y;
    ui->geometry().cellCentre({i % 20, i / 20}, x, y);
    return {x, y};
}

void BM_FrameOfAFull20x20Board(benchmark::State& state) {
    GameUI* ui = openFullBoard();
    ui->tool = puzzle::kToolFill;
    for (int i = 0; i < 400; ++i) {
        Vec2 c = centre(ui, i);
        ui->inputData(c.x, c.y, i, puzzle::kEmpty);
    }
    auto& d = Engine::get().director();
    d.mainLoop();
    for (auto _ : state) d.mainLoop();
    Engine::shutdown();
}
BENCHMARK(BM_FrameOfAFull20x20Board)->Unit(benchmark::kMillisecond);

// One entered cell with the completion check on the last cell of a nearly solved 20 × 20 board: the
// cell is filled, then emptied again (start state = filled), so every iteration runs the whole check.
void BM_InputDataWithCompletionCheck20x20(benchmark::State& state) {
    GameUI* ui = openFullBoard();
    ui->tool = puzzle::kToolFill;
    for (int i = 0; i < 399; ++i) {
        Vec2 c = centre(ui, i);
        ui->inputData(c.x, c.y, i, puzzle::kEmpty);
    }
    const Vec2 last = centre(ui, 399);
    bool filled = false;
    for (auto _ : state) {
        ui->inputData(last.x, last.y, 399, filled ? puzzle::kFilled : puzzle::kEmpty);
        filled = !filled;
        ui->stroke.clear();
    }
    Engine::shutdown();
}
BENCHMARK(BM_InputDataWithCompletionCheck20x20)->Unit(benchmark::kMicrosecond);

}  // namespace
