/*
 * Sends touches and keys straight into the event dispatcher and checks which listeners hear them
 * and in what order. Listeners are bound either to a fixed number or to a node of the running
 * scene, and write what they hear into a log that is compared with the expected sequence. A touch
 * is followed by its id from began to ended, and the answer a one-by-one listener gives at the
 * start decides whether it hears the rest. The last test goes through a menu, which turns the same
 * touches into item activations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;
using Phase = EventDispatcher::Phase;

namespace {

class EventTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = Scene::create();
        show(scene_);
    }
    EventDispatcher& events() { return Engine::get().events(); }
    // A one-by-one listener that logs under `name` and claims when `claim` is set.
    RefPtr<EventListenerTouchOneByOne> logger(const std::string& name, bool claim, bool swallow) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim are captured by value because the listener lives on after this
        // function returns. The returned claim decides whether this listener hears the end of the
        // touch.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log_.push_back(name + ":began");
            return claim;
        };
        l->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + ":ended"); };
        return l;
    }
    RefPtr<Scene> scene_;
    std::vector<std::string> log_;
};

TEST_F(EventTest, FixedNegativeFirstThenFrontMostNodeThenFixedPositive) {
    Node* back = scene_->addChild(Node::create(), 0);
    Node* front = scene_->addChild(Node::create(), 5);
    // Registered in a mixed order, so the expected log can come only from the priorities and the
    // node order. No listener claims the touch, so all five hear it.
    events().addEventListenerWithFixedPriority(logger("fixed+1", false, false), 1);
    events().addEventListenerWithSceneGraphPriority(logger("back", false, false), back);
    events().addEventListenerWithSceneGraphPriority(logger("front", false, false), front);
    events().addEventListenerWithFixedPriority(logger("fixed-2", false, false), -2);
    events().addEventListenerWithFixedPriority(logger("fixed-1", false, false), -1);
    events().dispatchTouch(Phase::Began, 0, {10, 10});
    EXPECT_EQ(log_, (std::vector<std::string>{"fixed-2:began", "fixed-1:began", "front:began", "back:began",
                                              "fixed+1:began"}));
}

TEST_F(EventTest, SwallowingClaimKeepsTheTouchFromLaterListeners) {
    Node* front = scene_->addChild(Node::create(), 1);
    Node* back = scene_->addChild(Node::create(), 0);
    events().addEventListenerWithSceneGraphPriority(logger("front", true, true), front);
    events().addEventListenerWithSceneGraphPriority(logger("back", true, false), back);
    auto all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<Touch*>&, Event*) { log_.push_back("all:began"); };
    all->onTouchesEnded = [this](const std::vector<Touch*>&, Event*) { log_.push_back("all:ended"); };
    // Bound to the scene itself, which lies behind both of its children.
    events().addEventListenerWithSceneGraphPriority(all, scene_.get());

    // The front listener claims and swallows, so the other two hear neither the beginning nor the
    // end.
    events().dispatchTouch(Phase::Began, 0, {10, 10});
    events().dispatchTouch(Phase::Ended, 0, {10, 10});
    EXPECT_EQ(log_, (std::vector<std::string>{"front:began", "front:ended"}));

    // Without the swallow, the next one-by-one listener and the all-at-once listener see the touch too;
    // the end goes only to those that claimed it.
    log_.clear();
    events().removeListenersFor(front);
    // Swallowing is set but the claim is not. A swallow counts only together with a claim, so the
    // touch goes on to the others.
    events().addEventListenerWithSceneGraphPriority(logger("front", false, true), front);
    events().dispatchTouch(Phase::Began, 3, {10, 10});
    events().dispatchTouch(Phase::Ended, 3, {10, 10});
    // The front listener heard the beginning but gave up the touch, so it has no end here. The
    // all-at-once listener has no claim to give and hears the end without one.
    EXPECT_EQ(log_, (std::vector<std::string>{"front:began", "back:began", "all:began", "back:ended",
                                              "all:ended"}));
}

TEST_F(EventTest, ListenersOfNodesOutsideTheRunningSceneHearNothing) {
    auto loose = Node::create();
    // This listener would claim and swallow if it were asked, so an empty log shows that it was
    // not called at all.
    events().addEventListenerWithSceneGraphPriority(logger("loose", true, true), loose.get());
    events().dispatchTouch(Phase::Began, 0, {10, 10});
    EXPECT_TRUE(log_.empty());
    // A destroyed node takes its listeners with it.
    loose = nullptr;
    // The last reference to the node is gone by now, so this dispatch runs without the object its
    // listener was bound to.
    events().dispatchTouch(Phase::Ended, 0, {10, 10});
    EXPECT_TRUE(log_.empty());
}

TEST_F(EventTest, KeyEventStopsAtTheFirstHandlerThatConsumesIt) {
    Node* front = scene_->addChild(Node::create(), 1);
    std::vector<int> seen;
    auto consume = EventListenerKeyboard::create();
    consume->onKeyReleased = [&](int code, Event* e) {
        seen.push_back(code);
        e->stopPropagation();
    };
    auto later = EventListenerKeyboard::create();
    // Leaves -1 in the list if the event ever gets this far.
    later->onKeyReleased = [&](int, Event*) { seen.push_back(-1); };
    // Registered first but bound to the scene, so it comes after the listener of the front child.
    events().addEventListenerWithSceneGraphPriority(later, scene_.get());
    events().addEventListenerWithSceneGraphPriority(consume, front);
    // Both phases are sent, but the listeners handle only the release, so a single entry is
    // expected.
    events().dispatchKey(kKeyBack, true);
    events().dispatchKey(kKeyBack, false);
    EXPECT_EQ(seen, (std::vector<int>{kKeyBack}));
}

TEST_F(EventTest, MenuActivatesTheItemUnderTheFingerWhenItLifts) {
    int a = 0, b = 0;
    auto itemA = MenuItemSprite::create(Sprite::createRect({100, 100}), nullptr, [&](MenuItem*) { ++a; });
    auto itemB = MenuItemSprite::create(Sprite::createRect({100, 100}), nullptr, [&](MenuItem*) { ++b; });
    // The items are 100 wide and stand 200 apart, so they do not overlap and a point selects at
    // most one.
    itemA->setPosition(100, 100);
    itemB->setPosition(300, 100);
    scene_->addChild(Menu::create(itemA, itemB));

    events().dispatchTouch(Phase::Began, 0, {100, 100});
    EXPECT_TRUE(itemA->isSelected());
    // Lifted a little away from where it began but still on the first item, which is enough to
    // activate it.
    events().dispatchTouch(Phase::Ended, 0, {110, 90});
    events().dispatchTouch(Phase::Began, 0, {100, 100});
    // The selection follows the finger: sliding from one item to the other moves it along without
    // activating either.
    events().dispatchTouch(Phase::Moved, 0, {300, 100});
    EXPECT_FALSE(itemA->isSelected());
    EXPECT_TRUE(itemB->isSelected());
    events().dispatchTouch(Phase::Moved, 0, {500, 500});
    events().dispatchTouch(Phase::Ended, 0, {500, 500});  // lifted on no item: nothing
    itemB->setEnabled(false);
    events().dispatchTouch(Phase::Began, 0, {300, 100});
    events().dispatchTouch(Phase::Ended, 0, {300, 100});
    // Of the three touches the first lifted on an enabled item, the second on none and the third
    // on a disabled one.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

}  // namespace
