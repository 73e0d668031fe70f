#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/scene/Scene.h"

#include <thread>
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

class TraceScene : public Scene {
public:
    explicit TraceScene(std::string n) : n_(std::move(n)) {}
    void onEnter() override {
        Scene::onEnter();
        g_log.push_back(n_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        g_log.push_back(n_ + ".enterFinished");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        g_log.push_back(n_ + ".exitStarted");
    }
    void onExit() override {
        Scene::onExit();
        g_log.push_back(n_ + ".exit");
    }

private:
    std::string n_;
};

class DirectorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
    Director& director() { return Engine::get().director(); }
};

TEST_F(DirectorTest, ImmediateReplaceExitsTheOldSceneBeforeEnteringTheNew) {
    director().runWithScene(create<TraceScene>("a"));
    frames(1);
    director().replaceScene(create<TraceScene>("b"));
    EXPECT_EQ(g_log.size(), 2u);  // nothing happens until the next frame
    frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.enter", "a.enterFinished", "a.exitStarted", "a.exit", "b.enter",
                                               "b.enterFinished"}));
}

TEST_F(DirectorTest, FadeRunsBothScenesThenFinishesAfterItsDuration) {
    director().runWithScene(create<TraceScene>("a"));
    frames(1);
    g_log.clear();
    auto b = create<TraceScene>("b");
    director().replaceSceneWithFade(b, 0.5f);
    frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.exitStarted", "b.enter"}));
    EXPECT_TRUE(director().isInTransition());
    EXPECT_FALSE(Engine::get().events().isEnabled());  // no touches while fading
    frames(28);
    EXPECT_TRUE(director().isInTransition());
    frames(1);  // 30 frames = 0.5 s
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.exitStarted", "b.enter", "a.exit", "b.enterFinished"}));
    EXPECT_EQ(director().getRunningScene(), b.get());
    EXPECT_TRUE(Engine::get().events().isEnabled());
}

TEST_F(DirectorTest, FrameHooksRunEveryFrameAlsoWhileStoppedUntilRemoved) {
    auto& d = Engine::get().director();
    int a = 0, b = 0;
    int idA = d.addFrameHook([&] { ++a; });
    d.addFrameHook([&] { ++b; });
    frames(2);
    d.stopAnimation();
    frames(1);
    d.startAnimation();
    EXPECT_EQ(a, 3);
    d.removeFrameHook(idA);
    frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    // Nothing is left queued, so a wait for the queue to empty is not held up.
    EXPECT_EQ(Engine::get().mainQueue().pending(), 0u);
}

TEST_F(DirectorTest, WorkPostedFromAnotherThreadRunsAtTheStartOfAFrame) {
    director().runWithScene(Scene::create());
    int ran = 0;
    std::thread t([&] { Engine::get().mainQueue().post([&] { ++ran; }); });
    t.join();
    EXPECT_EQ(ran, 0);
    frames(1);
    EXPECT_EQ(ran, 1);
}

}  // namespace
