// Building one classic select page of 16 cleared stages: from the cached pictures (files decoded
// afresh each time) and without them (every picture composed, rendered and written).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/SelectScene.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {

// Times SelectScene::changeStageSpr filling one page, with the game's blackCheck choosing between
// the cached pictures and making them anew. openSelect starts an engine on an emptied folder and
// builds the scene, which leaves the picture files there; each benchmark then sets blackCheck,
// loops, and shuts the engine down. The store and the game handler are shared instances, so
// openSelect sets the state it needs each time.
constexpr int kPageStages = 16;
enum BlackCheck { kPicturesGood = 1, kPicturesBlack = 2 };

// A select screen on page 0 with all 16 of its stages cleared, in a fresh writable folder.
SelectScene* openSelect() {
    auto dir = std::filesystem::temp_directory_path() / "celloma-bench-select";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto p = std::make_unique<HeadlessPlatform>(720, 1280);
    p->createSurface("bench");
    Engine::startup(std::move(p));
    Engine& e = Engine::get();
    e.setDesignSize({720, 1280});
    e.files().setAssetsRoot(CELLOMA_ASSETS_DIR);
    e.files().setWritablePath(dir.string());
    // The sheets are loaded after the assets root is set, and before the scene is built.
    for (const char* sheet : AppDelegate::kSheets) e.frames().addSpriteFramesWithFile(sheet);
    hDataManager* store = hDataManager::SharedInstance();
    // Reloaded only once the writable path points at the emptied folder, and before the stages are
    // marked cleared, so the scene is built from these 16 saves alone.
    store->reloadForTests();
    for (int s = 0; s < kPageStages; ++s) store->saveArrayData(ARRAY_EASY, s, 1);
    hGamehandler::SharedInstance()->gameMode = hGamehandler::kEasy;
    hGamehandler::SharedInstance()->blackCheck = 0;
    auto scene = SelectScene::createScene();  // writes the pictures
    e.director().runWithScene(scene);
    e.director().mainLoop();
    // A plain pointer that owns nothing: the benchmarks use it only before Engine::shutdown. The
    // cast relies on the SelectScene being the scene's first child.
    return static_cast<SelectScene*>(scene->getChildren().front().get());
}

void BM_ClassicPageFromCache(benchmark::State& state) {
    SelectScene* select = openSelect();
    // Set after openSelect, which resets it to 0.
    hGamehandler::SharedInstance()->blackCheck = kPicturesGood;
    for (auto _ : state) {
        state.PauseTiming();
        // Dropping the 16 textures makes the next call decode the files again; otherwise later
        // iterations would find them in memory. The removal is kept out of the time.
        for (int s = 0; s < kPageStages; ++s)
            Engine::get().textures().removeTextureForKey(Engine::get().files().getWritablePath() +
                                                         select->pictureName(s));
        state.ResumeTiming();
        select->changeStageSpr(PagedSelectLayer::kCurrentSlot, 0);
    }
    Engine::shutdown();
}
BENCHMARK(BM_ClassicPageFromCache)->Unit(benchmark::kMillisecond);

void BM_ClassicPageWithoutCache(benchmark::State& state) {
    SelectScene* select = openSelect();
    hGamehandler::SharedInstance()->blackCheck = kPicturesBlack;
    // Nothing is dropped between passes, since in this mode each call makes all the pictures
    // again.
    for (auto _ : state) select->changeStageSpr(PagedSelectLayer::kCurrentSlot, 0);
    Engine::shutdown();
}
BENCHMARK(BM_ClassicPageWithoutCache)->Unit(benchmark::kMillisecond);

}  // namespace
