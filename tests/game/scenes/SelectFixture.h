// A headless engine with the sheets loaded, a fresh store in the test's writable folder, the selection
// flags of hGamehandler at rest, and counts of the screens the selection screens open.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/services/Audio.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/menus/MainScene.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/SingleGameScene.h"
#include "game/shop/addPopupLayer.h"
#include "game/store/hDataManager.h"
#include "support/EngineFixture.h"

class SelectTest : public testing_support::EngineTest {
protected:
    using Phase = engine::EventDispatcher::Phase;

    void SetUp() override {
        EngineTest::SetUp();
        auto& e = engine::Engine::get();
        for (const char* sheet : AppDelegate::kSheets) ASSERT_TRUE(e.frames().addSpriteFramesWithFile(sheet));
        e.audio().setLog(dir_ + "/sound.log");
        hDataManager::SharedInstance()->reloadForTests();
        hGamehandler* h = hGamehandler::SharedInstance();
        h->gameMode = hGamehandler::kEasy;
        h->stageNum = -1;
        h->blackCheck = 0;
        h->openPackageRequest = h->openShopRequest = h->refreshPageRequest = h->shopOpen = false;
        h->refreshPack = 0;
        games = menus = 0;
        seen_ = nullptr;
    }

    hDataManager* store() { return hDataManager::SharedInstance(); }

    // The screen's layer, once its scene is running.
    template <typename L>
    L* open(const engine::RefPtr<engine::Scene>& scene) {
        show(scene);
        return static_cast<L*>(scene->getChildren().front().get());
    }

    void touch(Phase phase, engine::Vec2 at) {
        engine::Engine::get().events().dispatchTouch(phase, 0, at);
        frames(1);
    }
    void tap(engine::Vec2 at) {
        touch(Phase::Began, at);
        touch(Phase::Ended, at);
    }
    // A finger drag in `steps` equal moves.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps) {
        touch(Phase::Began, from);
        for (int i = 1; i <= steps; ++i) touch(Phase::Moved, from + (to - from) * (float(i) / float(steps)));
        touch(Phase::Ended, to);
    }
    void seconds(float s) { frames(int(s * 60 + 0.5f)); }

    // Runs frames, counting each classic game scene and main menu that comes to run.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            EngineTest::frames(1);
            engine::Scene* running = engine::Engine::get().director().getRunningScene();
            if (!running || running == seen_ || running->getChildren().empty()) continue;
            seen_ = running;
            engine::Node* root = running->getChildren().front().get();
            games += dynamic_cast<SingleGameScene*>(root) != nullptr;
            menus += dynamic_cast<MainScene*>(root) != nullptr;
        }
    }

    // The types of the reward and package popups open on the running screen, oldest first.
    static std::vector<int> popups() {
        std::vector<int> types;
        collectPopups(engine::Engine::get().director().getRunningScene(), types);
        return types;
    }

    // The number a digit holder shows, read from its digit frames ("<prefix><d>.png").
    static std::string digits(const engine::Node* holder) {
        std::string out;
        for (const auto& d : holder->getChildren()) {
            const std::string& frame = static_cast<engine::Sprite*>(d.get())->sourceName();
            out += frame[frame.size() - 5];
        }
        return out;
    }
    // Every frame or file name in a subtree.
    static void images(const engine::Node* n, std::vector<std::string>& out) {
        if (auto* s = dynamic_cast<const engine::Sprite*>(n); s && !s->sourceName().empty())
            out.push_back(s->sourceName());
        for (const auto& c : n->getChildren()) images(c.get(), out);
    }
    static bool shows(const engine::Node* n, const std::string& image) {
        std::vector<std::string> all;
        images(n, all);
        return std::find(all.begin(), all.end(), image) != all.end();
    }

    int soundCount(const std::string& file) const {
        std::ifstream in(dir_ + "/sound.log");
        std::string line;
        int n = 0;
        while (std::getline(in, line)) n += line.find(file) != std::string::npos;
        return n;
    }

    std::string writable(const std::string& name) const {
        return engine::Engine::get().files().getWritablePath() + name;
    }

    int games = 0, menus = 0;

private:
    static void collectPopups(const engine::Node* n, std::vector<int>& out) {
        if (!n) return;
        if (auto* p = dynamic_cast<const addPopupLayer*>(n)) out.push_back(p->getPopupType());
        for (const auto& c : n->getChildren()) collectPopups(c.get(), out);
    }
    const engine::Scene* seen_ = nullptr;
};
