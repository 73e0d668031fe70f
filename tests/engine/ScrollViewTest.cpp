// The vertical scroll view: dragging, its ends, the glide after a flick, and clipping to its box.
#include <gtest/gtest.h>

#include "engine/core/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;
using Phase = EventDispatcher::Phase;

namespace {

constexpr Size kView{200, 300};
constexpr float kInner = 1000;  // content height: offsets run from 300 − 1000 = −700 (top) to 0

class ScrollViewTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto scene = Scene::create();
        auto content = Node::create();
        content->setContentSize({kView.width, kInner});
        // Red fills the whole content, so that anything drawn outside the box would show.
        auto red = Sprite::createRect({kView.width, kInner}, {255, 0, 0});
        red->setAnchorPoint({0, 0});
        content->addChild(red);
        auto v = ScrollView::create(kView, content);
        v->setPosition(100, 200);
        view_ = scene->addChild(v);
        show(scene);
        view_->scrollToTop();
    }
    void touch(Phase p, float x, float y) { Engine::get().events().dispatchTouch(p, 0, {x, y}); }
    // A drag by dy in `steps` moves, one frame each; the finger rests `rest` frames before it lifts.
    void drag(float x, float y, float dy, int steps, int rest = 0) {
        touch(Phase::Began, x, y);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            touch(Phase::Moved, x, y + dy * float(i) / float(steps));
            frames(1);
        }
        frames(rest);
        touch(Phase::Ended, x, y + dy);
    }
    ScrollView* view_ = nullptr;
};

TEST_F(ScrollViewTest, OpensAtTheTopAndFollowsTheFingerBetweenItsEnds) {
    EXPECT_FLOAT_EQ(view_->getContentOffset(), -700);
    drag(200, 250, 120, 30, 6);  // the finger stops before it lifts: no glide
    EXPECT_FLOAT_EQ(view_->getContentOffset(), -580);
    frames(60);
    EXPECT_FLOAT_EQ(view_->getContentOffset(), -580);
    EXPECT_FALSE(view_->isGliding());
    drag(200, 250, -400, 40);  // past the top stops at the top
    EXPECT_FLOAT_EQ(view_->getContentOffset(), -700);
    drag(200, 210, 280, 20);
    drag(200, 210, 280, 20);
    drag(200, 210, 280, 20);
    frames(120);
    EXPECT_FLOAT_EQ(view_->getContentOffset(), 0);  // the bottom
}

TEST_F(ScrollViewTest, AFlickGlidesOnSlowsDownAndStops) {
    drag(200, 250, 100, 4);
    const float lifted = view_->getContentOffset();
    EXPECT_FLOAT_EQ(lifted, -600);
    EXPECT_TRUE(view_->isGliding());
    frames(10);
    const float early = view_->getContentOffset() - lifted;
    EXPECT_GT(early, 20);
    frames(10);
    const float later = view_->getContentOffset() - lifted - early;
    EXPECT_GT(later, 0);
    EXPECT_LT(later, early);  // slowing down
    frames(300);
    EXPECT_FALSE(view_->isGliding());
    const float rest = view_->getContentOffset();
    frames(30);
    EXPECT_FLOAT_EQ(view_->getContentOffset(), rest);
    EXPECT_LT(rest, 0);

    // A new touch stops a glide at once.
    drag(200, 250, -100, 4);
    ASSERT_TRUE(view_->isGliding());
    touch(Phase::Began, 200, 250);
    frames(1);
    EXPECT_FALSE(view_->isGliding());
    touch(Phase::Ended, 200, 250);
}

TEST_F(ScrollViewTest, TouchesOutsideTheBoxOrWhileHiddenDoNothing) {
    drag(50, 250, 200, 20);    // left of the box
    drag(200, 600, -200, 20);  // above it
    EXPECT_FLOAT_EQ(view_->getContentOffset(), -700);
    view_->setVisible(false);
    drag(200, 250, 200, 20);
    EXPECT_FLOAT_EQ(view_->getContentOffset(), -700);
}

TEST_F(ScrollViewTest, ContentShorterThanTheBoxStaysAtTheTop) {
    view_->getContainer()->setContentSize({kView.width, 100});
    view_->setInnerHeight(100);
    EXPECT_FLOAT_EQ(view_->getContentOffset(), 200);
    drag(200, 250, -150, 10);
    EXPECT_FLOAT_EQ(view_->getContentOffset(), 200);
}

TEST_F(ScrollViewTest, DrawsOnlyInsideItsBox) {
    view_->setContentOffset(-350);  // the content spans y −150 to 850 on the screen; the box 200 to 500
    Engine::get().director().drawScene();
    Bitmap b;
    ASSERT_TRUE(platform_->capture(b));
    auto red = [&](int x, int y) {
        const uint8_t* p = &b.pixels[(size_t(b.height - 1 - y) * b.width + x) * 4];
        return p[0] > 200 && p[1] < 50 && p[2] < 50 && p[3] > 200;
    };
    EXPECT_TRUE(red(110, 210));
    EXPECT_TRUE(red(290, 490));
    EXPECT_FALSE(red(200, 505));
    EXPECT_FALSE(red(200, 800));
    EXPECT_FALSE(red(200, 195));
    EXPECT_FALSE(red(200, 0));
}

}  // namespace
