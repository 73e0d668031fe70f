// Drawing only what changed: a still scene draws no frame while its logic runs; each kind of change
// draws exactly the next frame; the changed rectangles hold where a node was and where it is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Overlay.h"
#include "engine/core/ScreenChanges.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

RefPtr<Texture> plainTexture(uint8_t shade) {
    Bitmap b;
    b.width = b.height = 8;
    b.pixels.assign(8 * 8 * 4, shade);
    return Engine::get().renderer()->createTexture(b);
}

bool holds(const std::vector<Rect>& areas, const Rect& r) {
    for (const Rect& a : areas)
        if (a.minX() <= r.minX() && a.minY() <= r.minY() && a.maxX() >= r.maxX() && a.maxY() >= r.maxY())
            return true;
    return false;
}

class ScreenChangesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director().setDrawOnlyChanges(true);
        scene_ = Scene::create();
        sprite_ = scene_->addChild(Sprite::createWithTexture(plainTexture(200)));
        sprite_->setPosition(100, 100);
        rect_ = scene_->addChild(Sprite::createRect({100, 50}, Color3B::white()));
        rect_->setPosition(200, 300);
        label_ = scene_->addChild(Label::createWithSystemFont("12:00", "", 30));
        label_->setPosition(360, 900);
        lines_ = scene_->addChild(DrawNode::create());
        lines_->drawLine({10, 10}, {50, 10}, {255, 0, 0, 255});
        canvas_ = scene_->addChild(RenderTexture::create(32, 32));
        canvas_->setPosition(600, 600);
        show(scene_);
        frames(2);
    }
    static Director& director() { return Engine::get().director(); }
    // Frames drawn over the next n frames.
    uint64_t drawnOver(int n) {
        uint64_t before = director().getDrawnFrames();
        frames(n);
        return director().getDrawnFrames() - before;
    }
    RefPtr<Scene> scene_;
    Sprite *sprite_ = nullptr, *rect_ = nullptr;
    Label* label_ = nullptr;
    DrawNode* lines_ = nullptr;
    RenderTexture* canvas_ = nullptr;
};

TEST_F(ScreenChangesTest, AStillSceneDrawsNothingWhileItsTimersAndActionsRun) {
    int ticks = 0, calls = 0;
    scene_->schedule([&](float) { ++ticks; }, 0, "tick");
    // An action that changes nothing on the screen: it moves a hidden sprite and counts.
    auto hidden = scene_->addChild(Sprite::createRect({10, 10}));
    hidden->setVisible(false);
    hidden->runAction(RepeatForever::create(MoveBy::create(0.5f, {40, 0})));
    scene_->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }))));
    frames(1);  // the hidden sprite's arrival
    EXPECT_EQ(drawnOver(120), 0u);
    EXPECT_EQ(ticks, 121);
    EXPECT_GE(calls, 19);
    EXPECT_NE(hidden->getPositionX(), 0);
    // Without the setting every frame is drawn, as the driver does.
    director().setDrawOnlyChanges(false);
    EXPECT_EQ(drawnOver(5), 5u);
}

TEST_F(ScreenChangesTest, EachKindOfChangeDrawsExactlyTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool draws;
    };
    auto otherTexture = plainTexture(90);
    auto otherFrame = make<SpriteFrame>(otherTexture, Rect{0, 0, 8, 8}, "other");
    auto source = Sprite::createRect({8, 8});
    const Case cases[] = {
        {"add a node",
         [&] {
             auto s = Sprite::createRect({5, 5});
             s->setPosition(50, 50);
             scene_->addChild(s);
         },
         true},
        {"remove a node",
         [&] {
             scene_->removeChild(rect_);
             rect_ = nullptr;
         },
         true},
        {"move", [&] { sprite_->setPosition(120, 100); }, true},
        {"move to the same place", [&] { sprite_->setPosition(120, 100); }, false},
        {"scale", [&] { sprite_->setScale(2); }, true},
        {"rotate", [&] { sprite_->setRotation(30); }, true},
        {"hide", [&] { sprite_->setVisible(false); }, true},
        {"hide again", [&] { sprite_->setVisible(false); }, false},
        {"show", [&] { sprite_->setVisible(true); }, true},
        {"retint",
         [&] {
             sprite_->setColor({255, 0, 0});
         },
         true},
        {"the same tint",
         [&] {
             sprite_->setColor({255, 0, 0});
         },
         false},
        {"fade", [&] { sprite_->setOpacity(100); }, true},
        {"z order", [&] { sprite_->setLocalZOrder(5); }, true},
        {"the same z order", [&] { sprite_->setLocalZOrder(5); }, false},
        {"anchor",
         [&] {
             sprite_->setAnchorPoint({0, 0});
         },
         true},
        {"sprite frame", [&] { sprite_->setSpriteFrame(otherFrame); }, true},
        {"the same sprite frame", [&] { sprite_->setSpriteFrame(otherFrame); }, false},
        {"flip", [&] { sprite_->setFlippedX(true); }, true},
        {"texture rect",
         [&] {
             sprite_->setTextureRect({0, 0, 4, 8});
         },
         true},
        {"label text", [&] { label_->setString("12:01"); }, true},
        {"the same label text", [&] { label_->setString("12:01"); }, false},
        {"label colour",
         [&] {
             label_->setTextColor({10, 20, 30, 255});
         },
         true},
        {"label font size", [&] { label_->setSystemFontSize(40); }, true},
        {"draw node line",
         [&] {
             lines_->drawLine({10, 20}, {50, 20}, {0, 255, 0, 255});
         },
         true},
        {"draw node cleared", [&] { lines_->clear(); }, true},
        {"empty draw node cleared", [&] { lines_->clear(); }, false},
        {"render texture drawn into", [&] { canvas_->render(source.get()); }, true},
        {"render texture cleared",
         [&] {
             canvas_->clear({0, 0, 255, 255});
         },
         true},
        {"a node moved off the screen and back",
         [&] {
             sprite_->setPosition(100, 5000);
             sprite_->setPosition(100, 100);
         },
         true},
        {"a hidden node moved",
         [&] {
             sprite_->setVisible(false);
             frames(1);
             sprite_->setPosition(300, 300);
         },
         false},
        {"a scene replaced", [&] { director().replaceScene(scene_ = Scene::create()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(drawnOver(1), c.draws ? 1u : 0u);
        EXPECT_EQ(drawnOver(3), 0u);
    }
}

TEST_F(ScreenChangesTest, AFadeDrawsEveryFrameUntilItEnds) {
    director().replaceSceneWithFade(Scene::create(), 0.5f);
    EXPECT_EQ(drawnOver(30), 30u);
    EXPECT_TRUE(director().changedAreas().size() == 1 &&
                director().changedAreas()[0] == Rect(0, 0, 720, 1280));
    frames(2);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(drawnOver(10), 0u);
}

TEST_F(ScreenChangesTest, TheChangedAreasHoldANodesOldAndNewPlaces) {
    // A 100 × 50 rectangle centred at (200, 300), moved to (500, 900).
    rect_->setPosition(500, 900);
    frames(1);
    const auto& areas = director().changedAreas();
    EXPECT_TRUE(holds(areas, {150, 275, 100, 50}));
    EXPECT_TRUE(holds(areas, {450, 875, 100, 50}));
    // Two far places stay two rectangles: the screen between them is not redrawn.
    EXPECT_EQ(areas.size(), 2u);
    for (const Rect& a : areas) EXPECT_LT(a.area(), 100 * 50 * 1.5f);

    // Moving a parent moves its children's places; a removed node leaves its last one.
    auto group = scene_->addChild(Node::create());
    auto child = group->addChild(Sprite::createRect({20, 20}));
    child->setPosition(40, 40);
    frames(1);
    group->setPosition(300, 0);
    frames(1);
    EXPECT_TRUE(holds(director().changedAreas(), {30, 30, 20, 20}));
    EXPECT_TRUE(holds(director().changedAreas(), {330, 30, 20, 20}));
    group->removeFromParent();
    frames(1);
    EXPECT_TRUE(holds(director().changedAreas(), {330, 30, 20, 20}));

    // A node that grows past its parent's place: the parent's kept place grows with it, so that
    // removing the parent clears the child's new place too.
    auto box = scene_->addChild(Node::create());
    auto inner = box->addChild(Sprite::createRect({10, 10}));
    inner->setPosition(10, 10);
    frames(1);
    inner->setPosition(600, 1000);
    frames(1);
    box->removeFromParent();
    frames(1);
    EXPECT_TRUE(holds(director().changedAreas(), {595, 995, 10, 10}));
}

// The overlay (a host's banners) is on screen over every scene: its changes draw, and a frame that
// redraws everything also takes its places, so the next move clears where it really was.
TEST_F(ScreenChangesTest, OverlayChangesDrawAndKeepTheirPlacesThroughFullRedraws) {
    auto banner = Engine::get().overlay().root()->addChild(Sprite::createRect({40, 20}));
    banner->setPosition(100, 1200);
    frames(1);
    banner->setPosition(300, 1200);
    EXPECT_EQ(drawnOver(1), 1u);
    EXPECT_TRUE(holds(director().changedAreas(), {80, 1190, 40, 20}));
    EXPECT_TRUE(holds(director().changedAreas(), {280, 1190, 40, 20}));
    banner->setPosition(500, 1200);
    show(Scene::create());  // a new scene: everything is drawn
    frames(1);
    banner->setPosition(600, 1200);
    frames(1);
    EXPECT_TRUE(holds(director().changedAreas(), {480, 1190, 40, 20}));
    banner->removeFromParent();
}

TEST(ScreenChangesMerge, OverlapsJoinAndTheCountStaysBounded) {
    std::vector<Rect> rects;
    addMerged(rects, {0, 0, 10, 10}, 3);
    addMerged(rects, {5, 5, 10, 10}, 3);  // overlaps the first
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], Rect(0, 0, 15, 15));
    addMerged(rects, {100, 100, 10, 10}, 3);
    addMerged(rects, {200, 200, 10, 10}, 3);
    addMerged(rects, {}, 3);  // empty: nothing
    EXPECT_EQ(rects.size(), 3u);
    // A fourth far one: the two whose union is smallest join.
    addMerged(rects, {104, 120, 10, 10}, 3);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_TRUE(holds(rects, {100, 100, 14, 30}));
    EXPECT_TRUE(holds(rects, {0, 0, 15, 15}));
    EXPECT_TRUE(holds(rects, {200, 200, 10, 10}));
    // A rectangle spanning two others swallows both.
    addMerged(rects, {0, 0, 300, 5}, 3);
    addMerged(rects, {150, 0, 5, 300}, 3);
    EXPECT_EQ(rects.size(), 1u);
}

}  // namespace
