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
#include "game/net/hNetworkManager.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"
#include "support/EngineFixture.h"

namespace testing_support {

// Turns a linked folder into a real one whose entries link to the original's, so that files can be
// added to it without touching the original.
inline void unlinkFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    if (!fs::is_symlink(folder)) return;
    fs::path target = fs::read_symlink(folder);
    fs::remove(folder);
    fs::create_directory(folder);
    for (const auto& e : fs::directory_iterator(target)) {
        fs::path link = folder / e.path().filename();
        if (e.is_directory())
            fs::create_directory_symlink(e.path(), link);
        else
            fs::create_symlink(e.path(), link);
    }
}

// An assets folder that links every entry of the real one and adds the given files; the real assets
// are never written.
inline std::string assetsWith(const std::string& dir, const std::map<std::string, std::string>& files) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(CELLOMA_ASSETS_DIR)) {
        fs::path link = fs::path(dir) / e.path().filename();
        if (!fs::exists(fs::symlink_status(link))) fs::create_directory_symlink(e.path(), link);
    }
    for (const auto& [name, text] : files) {
        fs::path at = fs::path(dir);
        fs::path rel = fs::path(name);
        for (auto it = rel.begin(); it != rel.end() && std::next(it) != rel.end(); ++it) {
            at /= *it;
            unlinkFolder(at);
            fs::create_directories(at);
        }
        fs::path p = fs::path(dir) / name;
        if (fs::is_symlink(p)) fs::remove(p);
        std::ofstream(p) << text;
    }
    return dir;
}

class BoardTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hNetworkManager::SharedInstance()->pauseRequested = false;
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
