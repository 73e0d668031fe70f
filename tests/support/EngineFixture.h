// A headless engine for one test: 720 × 1280 off-screen screen, design space set, a fresh writable
// folder, the real assets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/services/FileUtils.h"

namespace testing_support {

// Each test gets its own engine, started in SetUp and shut down in TearDown, with a temporary
// folder as its writable path. freshFolder puts the process id in the folder's name, so test
// programs running side by side do not share one. It also empties the folder first, so a second
// call with the same name in one process wipes what the first left. The fixture turns the main
// loop only in show and frames.
inline std::string freshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("celloma-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto p = std::make_unique<engine::HeadlessPlatform>(720, 1280);
        // Taken before the move below, which leaves `p` empty.
        platform_ = p.get();
        engine::Engine::startup(std::move(p));
        ASSERT_TRUE(platform_->createSurface("test"));
        auto& e = engine::Engine::get();
        e.setDesignSize({720, 1280});
        dir_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        e.files().setAssetsRoot(CELLOMA_ASSETS_DIR);
        e.files().setWritablePath(dir_);
    }
    void TearDown() override {
        // The engine goes first, so its writable folder is not removed under it.
        engine::Engine::shutdown();
        std::filesystem::remove_all(dir_);
    }
    // Runs the scene and enters it (one frame).
    void show(const engine::RefPtr<engine::Scene>& s) {
        engine::Engine::get().director().runWithScene(s);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::get().director().mainLoop();
    }
    // Not owned: the engine received the unique_ptr in SetUp.
    engine::HeadlessPlatform* platform_ = nullptr;
    std::string dir_;
};

}  // namespace testing_support
