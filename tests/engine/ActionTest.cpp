/*
 * Runs actions and timers on a single node and checks its state after an exact number of frames.
 * The fixture shows a scene and adds the node to it, and time then moves only when a test calls
 * frames(). A frame is worth 1/60 s, so a duration turns into a frame count: 0.5 s is 30 frames.
 * Several checks sit on the very frame where something is due, so a lost or extra frame fails
 * them.
 */
#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ActionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = Scene::create();
        show(scene_);
        node_ = scene_->addChild(Node::create());
    }
    // Frames until `done` turns true (at most `limit`).
    int framesUntil(const bool& done, int limit = 600) {
        // The flag comes in by reference, so the loop sees a callback set it during a frame. A
        // flag that is already true gives 0, and one that never turns true gives the limit instead
        // of hanging.
        int n = 0;
        while (!done && n < limit) frames(1), ++n;
        return n;
    }
    RefPtr<Scene> scene_;
    // Borrowed from the scene, which holds the node as a child. Tests that take the node out keep
    // a RefPtr of their own first.
    Node* node_ = nullptr;
};

TEST_F(ActionTest, SequenceOfMoveDelayAndCallLandsOnTheRightFrame) {
    bool called = false;
    node_->runAction(Sequence::create(MoveBy::create(0.5f, {60, 0}), DelayTime::create(0.25f),
                                      CallFunc::create([&] { called = true; })));
    frames(15);
    EXPECT_NEAR(node_->getPositionX(), 30, 1e-3);  // halfway through the move
    EXPECT_EQ(framesUntil(called) + 15, 45);      // 0.75 s at 60 frames a second
    EXPECT_FLOAT_EQ(node_->getPositionX(), 60);
    // The finished sequence is already gone in the frame that made the call.
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverRestartsAndStopsOnRequest) {
    int calls = 0;
    auto a = node_->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
    a->setTag(7);
    frames(60);
    // 0.1 s is 6 frames, so 60 frames hold ten rounds with the tenth call on the last frame. A
    // frame lost at each restart would give fewer.
    EXPECT_EQ(calls, 10);
    node_->stopActionByTag(7);
    frames(60);
    EXPECT_EQ(calls, 10);
}

TEST_F(ActionTest, FadeScaleAndRotateReachTheirTargets) {
    node_->setOpacity(0);
    // The three run side by side for 12 frames. At frame 6 the opacity is half of 255, about 127,
    // hence the tolerance below.
    node_->runAction(Spawn::create(FadeIn::create(0.2f), ScaleTo::create(0.2f, 2), RotateBy::create(0.2f, 90)));
    frames(6);
    EXPECT_NEAR(node_->getOpacity(), 127, 2);
    frames(6);
    EXPECT_EQ(node_->getOpacity(), 255);
    EXPECT_FLOAT_EQ(node_->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node_->getRotation(), 90);
}

TEST_F(ActionTest, RemoveSelfEndsTheNode) {
    // Removal drops the scene's reference. Without this one the node could be destroyed and the
    // checks below would read freed memory.
    RefPtr<Node> keep(node_);
    node_->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    frames(6);
    EXPECT_EQ(keep->getParent(), nullptr);
    // One reference means that neither the scene nor the finished action still holds the node.
    EXPECT_EQ(keep->referenceCount(), 1);
}

TEST_F(ActionTest, TimersAndActionsPauseWithTheirNodeAndResumeOnEntry) {
    int fired = 0;
    node_->schedule([&](float) { ++fired; }, 0.5f, "tick");
    node_->runAction(MoveBy::create(1, {60, 0}));
    frames(15);
    RefPtr<Node> keep(node_);
    scene_->removeChild(node_, false);  // out of the scene, not cleaned up
    frames(120);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(keep->getPositionX(), 15, 1e-3);

    scene_->addChild(keep);
    frames(15);
    EXPECT_EQ(fired, 1);  // 15 + 15 frames: the first half second
    EXPECT_NEAR(keep->getPositionX(), 30, 1e-3);

    // A stopped frame loop (app in the background) advances nothing either.
    Engine::get().director().stopAnimation();
    frames(120);
    EXPECT_EQ(fired, 1);
    Engine::get().director().startAnimation();
    // The second firing is due after 60 running frames: 15 + 15 + 30. Neither pause of 120 frames
    // counts.
    frames(30);
    EXPECT_EQ(fired, 2);
}

TEST_F(ActionTest, ScheduleOnceFiresOnceAndCanBeCancelled) {
    int a = 0, b = 0;
    node_->scheduleOnce([&](float) { ++a; }, 0.25f, "a");
    node_->scheduleOnce([&](float) { ++b; }, 0.25f, "b");
    // 0.25 s is 15 frames, so this stops one frame short: "b" is cancelled just before it is due,
    // and "a" fires in the next frame.
    frames(14);
    node_->unschedule("b");
    frames(60);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(node_->isScheduled("a"));
}

}  // namespace
