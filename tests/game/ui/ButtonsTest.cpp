/*
 * Drives sprite buttons, image buttons and popups with synthetic touches and back keys, then
 * compares the hooks that ran with an expected list of strings. LoggingButtons and NamedPopup
 * override those hooks and append to one global log, which SetUp clears because it outlives a
 * test. Touches go straight to the engine's event dispatcher as separate Began and Ended phases,
 * so a test can inspect a button while it is held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "game/ui/Button.h"
#include "game/ui/CButtonSprite.h"
#include "game/ui/SBLayer.h"
#include "game/ui/SBPopup.h"
#include "support/EngineFixture.h"

using namespace engine;
using Phase = EventDispatcher::Phase;

namespace {

std::vector<std::string> g_log;

class LoggingButtons : public CButtonSprite {
public:
    void touch_began_btn(int tag) override { g_log.push_back("began " + std::to_string(tag)); }
    void callback_btn(int tag, Vec2) override { g_log.push_back("click " + std::to_string(tag)); }
    void touch_out_btn(int tag) override { g_log.push_back("out " + std::to_string(tag)); }
};

class NamedPopup : public SBPopup {
public:
    explicit NamedPopup(std::string n) : name(std::move(n)) {}
    void callback_btn(Button*, TAG_BTN tag) override { g_log.push_back(name + " " + std::to_string(tag)); }
    std::string name;
};

class ButtonsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
        scene_ = Scene::create();
        show(scene_);
    }
    void tap(Vec2 down, Vec2 up) {
        Engine::get().events().dispatchTouch(Phase::Began, 0, down);
        Engine::get().events().dispatchTouch(Phase::Ended, 0, up);
    }
    // With the anchor in the middle, a square at (200,200) covers 150 to 250 on both axes:
    // (210,190) is a hit and (400,600) a miss. The parent keeps the sprite alive, so the returned
    // pointer is good only while it stays attached.
    Sprite* square(Node* parent, Vec2 at) {
        auto s = Sprite::createRect({100, 100});
        s->setAnchorPoint({0.5f, 0.5f});
        s->setPosition(at);
        return parent->addChild(s);
    }
    RefPtr<Scene> scene_;
};

TEST_F(ButtonsTest, SpriteButtonsClickSwallowAndGiveOpacityFeedback) {
    bool below = false;
    auto under = EventListenerTouchOneByOne::create();
    // Sets the flag and claims the touch in one expression, so below turns true if the layer ever
    // lets a touch through.
    under->onTouchBegan = [&](Touch*, Event*) { return below = true; };
    Engine::get().events().addEventListenerWithSceneGraphPriority(under, scene_.get());
    auto* layer = scene_->addChild(engine::create<LoggingButtons>(), 1);
    Sprite* a = square(layer, {200, 200});
    Sprite* quiet = square(layer, {500, 200});
    layer->addBtn(a, 5);
    // Tags 5 and 200 lie on either side of both limits used here, 199 for the opacity feedback and
    // 99 for removeAllSpr.
    layer->addBtn(quiet, 200);

    tap({600, 900}, {600, 900});  // empty space: claimed, no hook, nothing below
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(below);

    Engine::get().events().dispatchTouch(Phase::Began, 0, {200, 200});
    EXPECT_EQ(a->getOpacity(), 100);
    Engine::get().events().dispatchTouch(Phase::Ended, 0, {210, 190});
    EXPECT_EQ(a->getOpacity(), 255);

    tap({200, 200}, {400, 600});  // slid out before lifting
    Engine::get().events().dispatchTouch(Phase::Began, 0, {500, 200});
    EXPECT_EQ(quiet->getOpacity(), 255);  // tag above 199: no feedback
    Engine::get().events().dispatchTouch(Phase::Ended, 0, {500, 200});
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"began 5", "click 5", "began 5", "out 5", "began 200", "click 200"}));
    EXPECT_EQ(a->getOpacity(), 255);

    // Removed buttons stay on screen but no longer react; removeAllSpr takes tags up to 99 off screen.
    layer->removeBtn(5);
    g_log.clear();
    tap({200, 200}, {200, 200});
    EXPECT_TRUE(g_log.empty());
    RefPtr<Sprite> held(a);  // the layer was its only owner
    layer->removeAllSpr();
    // The sprite leaves the layer although removeBtn had already unregistered its button.
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(quiet->getParent(), layer);
}

TEST_F(ButtonsTest, ButtonWithoutClickImageDimsByTag) {
    auto normal = Sprite::createRect({50, 50});
    auto keep = Sprite::createRect({10, 10});
    keep->setTag(Button::kKeepOpacityTag);
    auto fixed = Sprite::createRect({10, 10});
    // A child's tag is also its resting opacity: 180 becomes 0 while the button is held and 180
    // again on release, whereas kKeepOpacityTag exempts a child from the dimming.
    fixed->setTag(180);
    normal->addChild(keep);
    normal->addChild(fixed);
    auto b = Button::create(normal, nullptr);
    ASSERT_TRUE(b);
    b->setClick(true);
    EXPECT_EQ(normal->getOpacity(), 130);
    EXPECT_EQ(keep->getOpacity(), 255);
    EXPECT_EQ(fixed->getOpacity(), 0);
    b->setClick(false);
    EXPECT_EQ(normal->getOpacity(), 255);
    EXPECT_EQ(fixed->getOpacity(), 180);
    // An empty name or an image that cannot be loaded gives a null button, which a caller has to
    // check for.
    EXPECT_FALSE(Button::create("", nullptr));
    EXPECT_FALSE(Button::create("no/such/image.png", nullptr));
}

TEST_F(ButtonsTest, OverlappingRoutedButtonsPickTheHigherStackingKey) {
    auto* popup = scene_->addChild(engine::create<NamedPopup>("p"), 1);
    std::vector<std::string> clicks;
    auto make = [&](const char* name, int z) {
        auto b = Button::create(Sprite::createRect({100, 100}),
                                [&clicks, name](Button*) { clicks.push_back(name); });
        b->setPosition(300, 300);
        popup->addChild(b, z);
        popup->addButton(b.get());
        // addChild has made the popup an owner, so the raw pointer outlives the local b.
        return b.get();
    };
    make("low", 1);
    make("high", 3);
    make("same-as-high", 3);  // equal key: the earlier one stays current
    tap({300, 300}, {300, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"high"}));
    EXPECT_TRUE(popup->isTouchProcessing());
}

TEST_F(ButtonsTest, BackKeyReachesOnlyTheNewestPopup) {
    scene_->addChild(engine::create<NamedPopup>("first"), 1);
    auto* second = scene_->addChild(engine::create<NamedPopup>("second"), 2);
    Engine::get().events().dispatchKey(kKeyBack, false);
    // The back key arrives as callback_btn with tag 1.
    EXPECT_EQ(g_log, (std::vector<std::string>{"second 1"}));
    second->removeFromParent();
    Engine::get().events().dispatchKey(kKeyBack, false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"second 1", "first 1"}));
    EXPECT_EQ(SBPopup::_popupGravity, -1);
}

}  // namespace
