// A running scene with a fresh store, a fresh bridge in a chosen language, a cleared game handler, and
// the host's messages and the audio requests captured.
#pragma once

#include <json/json.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/services/Audio.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/StoreFixture.h"

// net and handler come from SharedInstance and are not rebuilt for each test, so SetUp resets
// their fields by hand. A test that depends on a further field of theirs must set it itself or
// have it reset here.
class OverlayTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        for (const char* sheet : AppDelegate::kSheets)
            engine::Engine::get().frames().addSpriteFramesWithFile(sheet);
        net = hNetworkManager::SharedInstance();
        net->messageQueue.clear();
        net->priceText.fill("BUY");
        net->signedIn = false;
        net->uuid = "a1b2c3d4e5";
        net->versionName = "1.0.0";
        setLanguage(0);
        handler = hGamehandler::SharedInstance();
        handler->gameMode = handler->stageNum = 0;
        handler->popupOpen = handler->noticeOpen = handler->shopOpen = handler->openShopRequest = false;
        engine::Engine::get().audio().setLog(path("sound.log"));
        scene = engine::Scene::create();
        show(scene);
        // Cleared last, so that whatever the set-up steps sent to the host does not count in a
        // test.
        messages.clear();
        texts.clear();
    }
    void TearDown() override {
        engine::Engine::get().audio().setLog("");
        // The scene is released before the base class tears down what it was built on.
        scene = nullptr;
        StoreTest::TearDown();
    }
    // The old texts go before loadNotice runs, so none from the previous language can remain. Call
    // it before opening the notice whose text is to be checked.
    void setLanguage(int index) {
        net->languageIndex = index;
        net->noticeTexts.clear();
        net->loadNotice();
    }

    void touch(engine::EventDispatcher::Phase p, engine::Vec2 at) {
        engine::Engine::get().events().dispatchTouch(p, 0, at);
    }
    // Both phases are sent before the frame runs, so the touch has no duration in frames.
    void tap(engine::Vec2 at) {
        touch(engine::EventDispatcher::Phase::Began, at);
        touch(engine::EventDispatcher::Phase::Ended, at);
        frames(1);
    }
    // Taps the centre of a node, wherever it sits in the tree.
    void tap(engine::Node* n) {
        // The centre is taken in the node's own coordinates and then converted, so parents'
        // offsets are accounted for.
        engine::Size s = n->getContentSize();
        tap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    void backKey() {
        engine::Engine::get().events().dispatchKey(engine::kKeyBack, true);
        engine::Engine::get().events().dispatchKey(engine::kKeyBack, false);
        frames(1);
    }
    // Counts 60 frames to the second. Adding a half makes the cast round to the nearest frame, so
    // 0.1 gives 6 even if the float product falls slightly short.
    void seconds(float s) { frames(int(s * 60 + 0.5f)); }

    // Every label text under a node, in tree order.
    static std::vector<std::string> labels(const engine::Node* n) {
        // Goes depth first, a parent before its children, and includes n itself. Visibility is not
        // checked, so hidden labels are listed too.
        std::vector<std::string> out;
        std::function<void(const engine::Node*)> walk = [&](const engine::Node* m) {
            if (auto* l = dynamic_cast<const engine::Label*>(m)) out.push_back(l->getString());
            for (auto& c : m->getChildren()) walk(c.get());
        };
        walk(n);
        return out;
    }
    // The audio requests so far, one JSON object each.
    std::vector<Json::Value> soundLog() {
        std::ifstream in(path("sound.log"));
        std::vector<Json::Value> out;
        for (std::string line; std::getline(in, line);) {
            Json::Value v;
            // Lines that do not parse are skipped, and a log that cannot be opened gives an empty
            // list.
            if (Json::Reader().parse(line, v)) out.push_back(v);
        }
        return out;
    }
    // Matches all three values exactly: leaving out b asks for 0, not for any value.
    bool sent(int code, int a, int b = 0) const {
        for (auto& m : messages)
            if (m == Message{code, a, b}) return true;
        return false;
    }

    hNetworkManager* net = nullptr;
    hGamehandler* handler = nullptr;
    engine::RefPtr<engine::Scene> scene;
};
