/*
 * Checks the order in which the director does its work: scene changes, fades, frame hooks, posted
 * work and the ticking of nodes. Scenes and timers append short names to one shared log, and each
 * test compares that log with the expected sequence after stepping frames by hand. A scene change
 * is only requested by the call and takes place in a later frame, so tests step a frame before
 * they look. The log outlives a test, so the fixture clears it at the start of each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// A scene that logs its four life-cycle calls. Each override calls the base first, so an entry in
// the log means that the base has finished its part of that step.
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
    // The two entries are a's own enter and enterFinished; the replace has added none so far.
    EXPECT_EQ(g_log.size(), 2u);  // nothing happens until the next frame
    frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.enter", "a.enterFinished", "a.exitStarted", "a.exit", "b.enter",
                                               "b.enterFinished"}));
}

TEST_F(DirectorTest, FadeRunsBothScenesThenFinishesAfterItsDuration) {
    director().runWithScene(create<TraceScene>("a"));
    frames(1);
    g_log.clear();
    // Kept here so that the running scene can be compared with this very object after the fade.
    auto b = create<TraceScene>("b");
    director().replaceSceneWithFade(b, 0.5f);
    frames(1);
    // Unlike the immediate replace, b enters while a has only begun to leave: a.exit is still
    // missing, as both scenes are shown during the fade.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.exitStarted", "b.enter"}));
    EXPECT_TRUE(director().isInTransition());
    EXPECT_FALSE(Engine::get().events().isEnabled());  // no touches while fading
    // With the frame above this makes 29, one short of the end, so the fade must still be running.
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
    // The id is the handle for removing this hook later. The second hook stays to the end, so its
    // id is not kept.
    int idA = d.addFrameHook([&] { ++a; });
    d.addFrameHook([&] { ++b; });
    frames(2);
    d.stopAnimation();
    frames(1);
    d.startAnimation();
    // Two running frames and the stopped one.
    EXPECT_EQ(a, 3);
    d.removeFrameHook(idA);
    frames(2);
    EXPECT_EQ(a, 3);
    // 2 + 1 + 2 frames: taking out the first hook leaves the second one running.
    EXPECT_EQ(b, 5);
    // Nothing is left queued, so a wait for the queue to empty is not held up.
    EXPECT_EQ(Engine::get().mainQueue().pending(), 0u);
}

TEST_F(DirectorTest, WorkPostedFromAnotherThreadRunsAtTheStartOfAFrame) {
    director().runWithScene(Scene::create());
    int ran = 0;
    std::thread t([&] { Engine::get().mainQueue().post([&] { ++ran; }); });
    // After the join the post has surely been made, so a count of 0 on the next line means the
    // work is waiting in the queue and did not run on the posting thread.
    t.join();
    EXPECT_EQ(ran, 0);
    frames(1);
    EXPECT_EQ(ran, 1);
}

// Every frame the nodes tick in the order of the tree as it is when the frame starts (depth first): one
// added meanwhile ticks from the next frame, one removed meanwhile ticks no more, and one that is given
// something to do by an earlier node ticks in that same frame. A node removed between frames is let go at
// once.
TEST_F(DirectorTest, NodesTickInTheOrderOfTheTreeAsEachFrameFindsIt) {
    // One tree for each row, so no row sees the changes of another. The loop below puts a, b and c
    // under the scene; d is a spare that a row adds where it needs it.
    struct Tree {
        RefPtr<Scene> scene = Scene::create();
        RefPtr<Node> a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    };
    // A node that logs its name every frame it ticks.
    auto logging = [](Node* n, const std::string& name) {
        // An interval of 0 fires in every frame. The name is captured by value because the timer
        // lives on after this call has returned.
        n->schedule([name](float) { g_log.push_back(name); }, 0, "log");
    };
    struct TickCase {
        const char* name;
        std::function<void(Tree&)> change;  // after the first frame
        std::vector<std::string> next;      // the names logged by the two frames after it
    };
    const TickCase cases[] = {
        {"nothing changes", [](Tree&) {}, {"a", "b", "c", "a", "b", "c"}},
        {"added between frames, under b",
         [&](Tree& t) {
             // The timer is set while d is still outside the tree and begins to tick once d is in.
             // As a child of b, d comes after b and before c.
             logging(t.d.get(), "d");
             t.b->addChild(t.d);
         },
         {"a", "b", "d", "c", "a", "b", "d", "c"}},
        {"added by a's tick",
         [&](Tree& t) {
             logging(t.d.get(), "d");
             // Fires once, in a's next tick, which is in the middle of a frame. That frame's order
             // is already fixed, so d is missing from it and appears in the second one.
             t.a->scheduleOnce([&t](float) { t.scene->addChild(t.d); }, 0, "add");
         },
         {"a", "b", "c", "a", "b", "c", "d"}},
        {"removed by a's tick",
         [](Tree& t) { t.a->scheduleOnce([&t](float) { t.c->removeFromParent(); }, 0, "rm"); },
         {"a", "b", "a", "b"}},
        {"removed between frames", [](Tree& t) { t.b->removeFromParent(); }, {"a", "c", "a", "c"}},
        {"given a timer between frames, the tree unchanged",
         [&](Tree& t) {
             t.scene->addChild(t.d);
             t.d->unscheduleAllCallbacks();
             // This frame takes in the new child, so that afterwards d's timer is the one change
             // and the tree stays as it is. The names it logs are cleared.
             frames(1);
             g_log.clear();
             logging(t.d.get(), "d");
         },
         {"a", "b", "c", "d", "a", "b", "c", "d"}},
        {"given a timer by a's tick",
         [&](Tree& t) {
             t.scene->addChild(t.d);
             frames(1);
             g_log.clear();
             // d stands after a in the tree, so its turn in this frame is still to come and it
             // logs in both frames.
             t.a->scheduleOnce([&t, logging](float) { logging(t.d.get(), "d"); }, 0, "give");
         },
         {"a", "b", "c", "d", "a", "b", "c", "d"}},
        {"given an action by a's tick",
         [&](Tree& t) {
             t.scene->addChild(t.d);
             frames(1);
             g_log.clear();
             t.a->scheduleOnce(
                 [&t](float) {
                     // The call takes no time, yet the repeat makes one call a frame: d is logged
                     // once in each of the two frames, not twice in the first.
                     t.d->runAction(Repeat::create(CallFunc::create([] { g_log.push_back("d"); }), 2));
                 },
                 0, "give");
         },
         {"a", "b", "c", "d", "a", "b", "c", "d"}},
        {"given a timer by c's tick, earlier in the tree",
         [&](Tree& t) {
             // Under a, d comes before b and c. When c's tick gives it the timer its turn in that
             // frame has passed, so d first logs in the second frame.
             t.a->addChild(t.d);
             frames(1);
             g_log.clear();
             t.c->scheduleOnce([&t, logging](float) { logging(t.d.get(), "d"); }, 0, "give");
         },
         {"a", "b", "c", "a", "d", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        logging(t.a.get(), "a");
        logging(t.b.get(), "b");
        logging(t.c.get(), "c");
        for (Node* n : {t.a.get(), t.b.get(), t.c.get()}) t.scene->addChild(RefPtr<Node>(n));
        director().runWithScene(t.scene);
        frames(1);
        // The frame that brought the scene in has logged a, b and c already; the expected names
        // start after it.
        g_log.clear();
        c.change(t);
        frames(2);
        EXPECT_EQ(g_log, c.next);
        g_log.clear();
    }
    // Let go at once: only the test holds it.
    Tree t;
    t.scene->addChild(t.a);
    director().runWithScene(t.scene);
    frames(2);
    t.a->removeFromParent();
    // A count of 1 also shows that no list left over from ticking still holds the node between
    // frames.
    EXPECT_EQ(t.a->referenceCount(), 1);
}

}  // namespace
