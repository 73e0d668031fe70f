/*
 * Shows two panels of scrolling text, each with a tick box, and turns touches into two flags. A
 * press picks a box and dims it, moving updates the dimming, and a release inside toggles the flag
 * and calls checkAgree, which stores the result and changes the scene once. Slot 0 of the views,
 * ticks and targets is the terms and slot 1 the personal text, so init must add the boxes in that
 * order.
 */
#include "game/app/AgreeScene.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/Events.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScrollView.h"
#include "game/app/FirstScene.h"
#include "game/app/ScenePattern.h"
#include "game/app/hSound.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {

constexpr Color3B kBackground{40, 40, 40};
constexpr const char* kPanel = "res/agree/popup.png";
constexpr const char* kTickBox = "res/agree/notice_check_00.png";
constexpr const char* kTick = "res/agree/notice_check_01.png";
constexpr const char* kTermsKey = "agree_content_%d";
constexpr const char* kPersonalKey = "user_content_%d";
constexpr const char* kButtonSound = "and_sound/button.ogg";

constexpr Size kPanelSize{720, 540};
// Centres at 1010 and 370 with a height of 540 put the panels at 740 to 1280 and 100 to 640,
// leaving room below each for its tick box.
constexpr float kTermsY = 640 + 370, kPersonalY = 370;
constexpr float kFontSize = 20;
constexpr float kTextWidth = 694;
// Leaves the same 13 units on every side of the panel: 694 + 26 = 720 and 514 + 26 = 540.
constexpr Size kViewSize{694, 514};
constexpr Vec2 kViewAt{13, 13};            // inside the box, bottom-left corner
constexpr Vec2 kTickBoxFromBox{360, -50};  // from the box's left and bottom edges
constexpr Vec2 kTickAt{50, 35};            // in the tick box
constexpr int kTickBoxZ = 10;
constexpr uint8_t kPressedOpacity = 100, kRestOpacity = 255;

}  // namespace

RefPtr<Scene> AgreeScene::createScene() {
    return app::makeScene<AgreeScene>();
}

// The texts must be loaded before init, where addBox looks them up.
AgreeScene::AgreeScene() : texts_(readPropertyListFile(kTextFile).values) {}

bool AgreeScene::init() {
    if (!Layer::init()) return false;
    app::placeBackground(this, Sprite::createRect({720, 1280}, kBackground));
    addBox(kTermsY, kTermsKey, kTermsParagraphs, ITEM_TERMS, 0);
    addBox(kPersonalY, kPersonalKey, kPersonalParagraphs, ITEM_PERSONAL, 1);
    return true;
}

void AgreeScene::addBox(float centreY, const char* keyFormat, int count, int id, size_t index) {
    auto panel = Scale9Sprite::create(kPanel);
    panel->setPreferredSize(kPanelSize);
    panel->setPosition(360, centreY);
    Node* box = addChild(panel);

    // Paragraphs stacked upwards from the last, so that the first ends up on top.
    auto text = Layer::create();
    float height = 0;
    for (int n = count - 1; n >= 0; --n) {
        char key[32];
        std::snprintf(key, sizeof key, keyFormat, n);
        auto it = texts_.find(key);
        // A missing paragraph is skipped without leaving a gap.
        if (it == texts_.end()) continue;
        auto label =
            Label::createWithSystemFont(it->second, "", kFontSize, {kTextWidth, 0}, TextHAlign::Left);
        label->setColor(Color3B::black());
        label->setAnchorPoint({0.5f, 0});
        // The bottom edge sits on the height reached so far. If the last paragraph is 40 high and
        // the one before it 60, they start at 0 and 40 and the total is 100.
        label->setPosition(kTextWidth / 2, height);
        height += label->getContentSize().height;
        text->addChild(label);
    }
    // The full height is known only after the loop, and has to be set before the view scrolls to
    // the top.
    text->setContentSize({kTextWidth, height});
    auto view = ScrollView::create(kViewSize, text);
    view->setPosition(kViewAt);
    view->scrollToTop();
    views_[index] = box->addChild(view);

    // Worked out in the layer's coordinates: for the terms, left is 0 and bottom 740, so the tick
    // box lands at (360, 690).
    const float left = 360 - kPanelSize.width / 2, bottom = centreY - kPanelSize.height / 2;
    auto tickBox = Sprite::create(kTickBox);
    tickBox->setPosition(left + kTickBoxFromBox.x, bottom + kTickBoxFromBox.y);
    auto tick = Sprite::create(kTick);
    tick->setPosition(kTickAt);
    tick->setVisible(false);
    ticks_[index] = tickBox->addChild(tick);
    // Added to the layer and not to the panel, because inside compares its bounding box with a
    // point in the layer's space.
    targets_.push_back({addChild(tickBox, kTickBoxZ), id});
}

void AgreeScene::onEnter() {
    Layer::onEnter();
    setTouchOneByOneEnabled(true, true);
    setKeyboardEnabled(true);
}

void AgreeScene::onExit() {
    setTouchOneByOneEnabled(false);
    setKeyboardEnabled(false);
    Layer::onExit();
}

void AgreeScene::setFeedback(Sprite* node, uint8_t opacity) {
    // Does nothing while no item is held, so touchedId_ must be set before dimming and reset only
    // after restoring.
    if (touchedId_ < ITEM_TERMS) return;
    node->setOpacity(opacity);
    // The tick is a child of the box and is given the same opacity here.
    for (auto& c : node->getChildren()) c->setOpacity(opacity);
}

bool AgreeScene::inside(Sprite* node, Vec2 location) const {
    return node->getBoundingBox().containsPoint(convertToNodeSpace(location));
}

bool AgreeScene::onTouchBegan(Touch* t, Event*) {
    for (const Target& target : targets_) {
        if (!inside(target.box, t->getLocation())) continue;
        // Where boxes overlap, the higher z order wins; on a tie the one already held stays. Both
        // boxes use the same z.
        if (touched_ && touched_->getLocalZOrder() >= target.box->getLocalZOrder()) continue;
        if (touched_) setFeedback(touched_, kRestOpacity);
        touched_ = target.box;
        touchedId_ = target.id;
        setFeedback(touched_, kPressedOpacity);
    }
    // True even when no box was hit, which is why the move and end handlers check touched_.
    return true;
}

void AgreeScene::onTouchMoved(Touch* t, Event*) {
    if (touched_) setFeedback(touched_, inside(touched_, t->getLocation()) ? kPressedOpacity : kRestOpacity);
}

void AgreeScene::onTouchEnded(Touch* t, Event*) {
    if (!touched_) return;
    setFeedback(touched_, kRestOpacity);
    Sprite* node = touched_;
    const int id = touchedId_;
    // Cleared before the position test, so a release outside the box also ends the press, without
    // toggling anything.
    touched_ = nullptr;
    touchedId_ = ITEM_NONE;
    if (!inside(node, t->getLocation())) return;
    bool& flag = id == ITEM_TERMS ? termsAgreed_ : personalAgreed_;
    // A tick can be taken back, as long as the other box is not ticked yet.
    flag = !flag;
    ticks_[id == ITEM_TERMS ? 0 : 1]->setVisible(flag);
    checkAgree();
}

void AgreeScene::checkAgree() {
    // left_ stops a further call from saving and replacing the scene a second time.
    if (!termsAgreed_ || !personalAgreed_ || left_) return;
    left_ = true;
    hDataManager::SharedInstance()->saveBaseData(BASE_PERSONALINFO, true);
    Engine::get().director().replaceScene(app::consentOrLogoScene());
}

void AgreeScene::onKeyReleased(int keyCode, Event* e) {
    // Other keys pass on untouched; the back key's event is stopped here before the app is ended.
    if (keyCode != kKeyBack) return;
    e->stopPropagation();
    hSound::SharedInstance()->Sound_Etc(kButtonSound);
    Engine::get().director().end();
}
