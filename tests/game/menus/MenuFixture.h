// The store fixture with the sheets loaded, a fixed local date, an empty host queue and the handler's
// menu state as at the start of a run.
#pragma once

#include <ctime>

#include "engine/core/EventDispatcher.h"
#include "engine/services/Clock.h"
#include "engine/services/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/StoreFixture.h"

class MenuTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        for (const char* sheet : AppDelegate::kSheets)
            engine::Engine::get().frames().addSpriteFramesWithFile(sheet);
        net = hNetworkManager::SharedInstance();
        net->messageQueue.clear();
        net->rewardGold = 0;
        net->languageIndex = -1;
        hGamehandler::SharedInstance()->mainBanner = 99;
        setDate(20261222);
    }
    // The local date as YYYYMMDD, at noon.
    void setDate(int ymd) {
        std::tm t{};
        t.tm_year = ymd / 10000 - 1900;
        t.tm_mon = ymd / 100 % 100 - 1;
        t.tm_mday = ymd % 100;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        engine::Engine::get().clock().setFixed(std::mktime(&t));
    }
    void tap(engine::Vec2 at) {
        auto& events = engine::Engine::get().events();
        events.dispatchTouch(engine::EventDispatcher::Phase::Began, 0, at);
        events.dispatchTouch(engine::EventDispatcher::Phase::Ended, 0, at);
        frames(1);
    }
    // The first child of `parent` of class T, or null.
    template <typename T>
    static T* find(engine::Node* parent) {
        for (auto& c : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    std::vector<Message> messagesWithCode(int code) const {
        std::vector<Message> out;
        for (auto& m : messages)
            if (m.code == code) out.push_back(m);
        return out;
    }
    hNetworkManager* net = nullptr;
};
