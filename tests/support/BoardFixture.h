// A headless engine whose assets are the real ones plus a few puzzle definitions written by the test,
// with the seven sheets loaded and the store and bridge values at their defaults.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/BridgeLinks.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"
#include "support/EngineFixture.h"

namespace testing_support {

// An assets folder that links every entry of the real one and adds the given files.
inline std::string assetsWith(const std::string& dir, const std::map<std::string, std::string>& files) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(CELLOMA_ASSETS_DIR)) {
        fs::path link = fs::path(dir) / e.path().filename();
        if (!fs::exists(link)) fs::create_directory_symlink(e.path(), link);
    }
    for (const auto& [name, text] : files) {
        fs::path p = fs::path(dir) / name;
        fs::path folder = p.parent_path();
        if (fs::is_symlink(folder)) fs::remove(folder);
        fs::create_directories(folder);
        std::ofstream(p) << text;
    }
    return dir;
}

class BoardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        links::resetForTests();
        hDataManager::SharedInstance()->reloadForTests();
        auto* gh = hGamehandler::SharedInstance();
        gh->rowNumColor = gh->colNumColor = 0;
        gh->popupOpen = gh->shopOpen = gh->noticeOpen = false;
        for (const char* sheet : AppDelegate::kSheets)
            engine::Engine::get().frames().addSpriteFramesWithFile(sheet);
    }
    // Makes the given puzzle files available (names under the assets, e.g. "Easy/Easy0").
    void usePuzzles(const std::map<std::string, std::string>& files) {
        engine::Engine::get().files().setAssetsRoot(assetsWith(dir_ + "/assets", files) + "/");
    }
    void touch(engine::EventDispatcher::Phase phase, float x, float y, int id = 0) {
        engine::Engine::get().events().dispatchTouch(phase, id, {x, y});
    }
    void down(float x, float y, int id = 0) { touch(engine::EventDispatcher::Phase::Began, x, y, id); }
    void move(float x, float y, int id = 0) { touch(engine::EventDispatcher::Phase::Moved, x, y, id); }
    void up(float x, float y, int id = 0) { touch(engine::EventDispatcher::Phase::Ended, x, y, id); }
};

}  // namespace testing_support
