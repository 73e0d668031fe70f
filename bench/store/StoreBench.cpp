// What one touch end on a classic board costs the store: the three "saveData" entries (mode, stage,
// seconds), which rewrite "arrayData.json" in full through a temporary file: once when batched as the
// board does it, once per save otherwise.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/services/FileUtils.h"
#include "game/store/StoreBatch.h"
#include "game/store/hDataManager.h"

namespace {

// state.range(0): 1 = the three saves inside one StoreBatch (one file write), 0 = one write each.
void BM_TouchEndSaves(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "celloma-bench-store";
    std::filesystem::remove_all(dir);
    engine::Engine::startup(std::make_unique<engine::HeadlessPlatform>(720, 1280));
    engine::Engine::get().files().setWritablePath(dir.string());
    hDataManager* store = hDataManager::SharedInstance();
    store->reloadForTests();

    constexpr int kClassicEasy = 1, kStage = 42;
    int seconds = 0;
    const bool batched = state.range(0) != 0;
    for (auto _ : state) {
        std::optional<StoreBatch> batch;
        if (batched) batch.emplace(*store);
        store->saveArrayData(ARRAY_SAVEDATA, 0, kClassicEasy);
        store->saveArrayData(ARRAY_SAVEDATA, 1, kStage);
        store->saveArrayData(ARRAY_SAVEDATA, 2, ++seconds);
    }
    state.counters["file_bytes"] = double(std::filesystem::file_size(dir / "arrayData.json"));
    engine::Engine::shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TouchEndSaves)
    ->ArgName("batched")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
