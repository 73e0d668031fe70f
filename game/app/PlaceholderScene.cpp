/*
 * Builds a one-layer screen that reacts to touches and to the back key. init() places the texts
 * and registers two listeners tied to this layer; the touch listener draws a fading mark and
 * updates the counter, and the key listener ends the run.
 */
#include "game/app/PlaceholderScene.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/services/Audio.h"
#include "game/app/ScenePattern.h"

using namespace engine;

namespace {
constexpr Color3B kBackground{236, 240, 244};
constexpr Color3B kInk{52, 73, 94};
constexpr const char* kFont = "Noto Sans";
}  // namespace

RefPtr<Scene> PlaceholderScene::createScene() { return app::makeScene<PlaceholderScene>(); }

bool PlaceholderScene::init() {
    if (!Layer::init()) return false;
    app::placeBackground(this, Sprite::createRect({720, 1280}, kBackground), -1);

    auto title = Label::createWithSystemFont("celloma", kFont, 96);
    title->setColor(kInk);
    title->setPosition(360, 760);
    addChild(title);

    auto hint = Label::createWithSystemFont("Tap anywhere", kFont, 36);
    hint->setColor(kInk);
    hint->setPosition(360, 620);
    addChild(hint);
    // addChild() hands back the plain pointer that the touch handler uses later; the layer holds
    // the label, so taps_ is good for as long as the label stays a child.
    taps_ = addChild(Label::createWithSystemFont("0", kFont, 32));
    taps_->setColor(kInk);
    taps_->setPosition(360, 540);

    auto touch = EventListenerTouchOneByOne::create();
    // Claims each touch as it begins, so that its end is delivered to onTouchEnded, where the mark
    // is made.
    touch->onTouchBegan = [](Touch*, Event*) { return true; };
    touch->onTouchEnded = [this](Touch* t, Event*) {
        auto dot = Sprite::createRect({24, 24}, kInk);
        dot->setAnchorPoint({0.5f, 0.5f});
        dot->setPosition(t->getLocation());
        dot->setTag(100);
        addChild(dot);
        // The mark removes itself after the half-second fade; without RemoveSelf, each tap would
        // leave one more invisible child on the layer.
        dot->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create()));
        // Counts before showing, so the first tap changes the text from 0 to 1.
        taps_->setString(std::to_string(++tapCount_));
    };
    Engine::get().events().addEventListenerWithSceneGraphPriority(touch, this);

    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](int code, Event* e) {
        if (code != kKeyBack) return;
        // Keeps the back key from going on to other listeners once this screen has taken it.
        e->stopPropagation();
        Engine::get().audio().playEffect("and_sound/button.ogg");
        Engine::get().director().end();
    };
    Engine::get().events().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}
