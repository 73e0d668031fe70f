// Frame cost and start-up time on the headless backend (the software renderer).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"

using namespace engine;

namespace {

std::string benchFolder() {
    auto dir = std::filesystem::temp_directory_path() / "celloma-bench";
    std::filesystem::create_directories(dir);
    return dir.string();
}

void startEngine() {
    auto p = std::make_unique<HeadlessPlatform>(720, 1280);
    p->createSurface("bench");
    Engine::startup(std::move(p));
    Engine::get().setDesignSize({720, 1280});
    Engine::get().files().setAssetsRoot(CELLOMA_ASSETS_DIR);
    Engine::get().files().setWritablePath(benchFolder());
}

void BM_Frame1000SpritesAnd100Labels(benchmark::State& state) {
    startEngine();
    // One 48 × 48 image shared by every sprite, as sheet frames share their sheet.
    Bitmap img{48, 48, std::vector<uint8_t>(48 * 48 * 4, 200)};
    std::string path = benchFolder() + "/cell.png";
    savePng(img, path);
    auto scene = Scene::create();
    std::srand(1);
    for (int i = 0; i < 1000; ++i) {
        auto s = Sprite::create(path);
        s->setPosition(float(std::rand() % 720), float(std::rand() % 1280));
        if (state.range(0) == 1 && i % 10 == 0) s->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        scene->addChild(s);
    }
    for (int i = 0; i < 100; ++i) {
        auto l = Label::createWithSystemFont("Stage " + std::to_string(i), "Noto Sans", 24);
        l->setPosition(float(std::rand() % 720), float(std::rand() % 1280));
        scene->addChild(l);
    }
    auto& d = Engine::get().director();
    d.runWithScene(scene);
    d.mainLoop();
    for (auto _ : state) d.mainLoop();
    Engine::shutdown();
}
// Arg 0: still sprites; arg 1: a tenth of them rotating (rotated quads take the slow textured-triangle path).
BENCHMARK(BM_Frame1000SpritesAnd100Labels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One large effect from a sheet turning over a still backdrop, as on the result screen (arg 0: its rays)
// and the package offer (arg 1: its glow): the rotated-texture path with little else in the frame.
void BM_TurningEffect(benchmark::State& state) {
    struct Effect {
        const char* sheet;
        const char* frame;
        Vec2 at;
    };
    const Effect effects[] = {{"plist/result.plist", "reeffect.png", {360, 810}},
                              {"plist/popup.plist", "speffect.png", {360, 780}}};
    const Effect& e = effects[state.range(0)];
    startEngine();
    if (!Engine::get().frames().addSpriteFramesWithFile(e.sheet)) {
        state.SkipWithError("the sheet did not load");
        Engine::shutdown();
        return;
    }
    auto scene = Scene::create();
    auto backdrop = Sprite::createRect({720, 1280}, {40, 60, 70});
    backdrop->setAnchorPoint({0, 0});
    scene->addChild(backdrop);
    auto effect = Sprite::createWithSpriteFrameName(e.frame);
    effect->setPosition(e.at);
    effect->runAction(RepeatForever::create(RotateBy::create(5, 360)));
    scene->addChild(effect);
    auto& d = Engine::get().director();
    d.runWithScene(scene);
    d.mainLoop();
    for (auto _ : state) d.mainLoop();
    Engine::shutdown();
}
BENCHMARK(BM_TurningEffect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstDrawnFrame(benchmark::State& state) {
    for (auto _ : state) {
        startEngine();
        AppDelegate* app = enterLibrary();
        app->setSeed(1);
        app->applicationDidFinishLaunching();
        Engine::get().director().mainLoop();
        state.PauseTiming();
        Engine::shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstDrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace
