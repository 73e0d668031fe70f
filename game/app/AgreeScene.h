// The terms agreement, shown on the first start of a Korean device: the terms and the text on personal
// information, each in its own scrolling box with a tick box below. Ticking both stores the agreement
// and moves on at once; there is no way to decline but the back key, which ends the app.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/PropertyList.h"

namespace engine {
class ScrollView;
}

class AgreeScene : public engine::Layer {
public:
    static constexpr const char* kTextFile = "res/agree/agree_k.xml";
    static constexpr int kTermsParagraphs = 61, kPersonalParagraphs = 20;
    enum Item { ITEM_NONE = 1, ITEM_TERMS = 2, ITEM_PERSONAL = 3 };

    static engine::RefPtr<engine::Scene> createScene();
    AgreeScene();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Stores the agreement and leaves once both boxes are ticked.
    void checkAgree();

    bool onTouchBegan(engine::Touch* t, engine::Event* e) override;
    void onTouchMoved(engine::Touch* t, engine::Event* e) override;
    void onTouchEnded(engine::Touch* t, engine::Event* e) override;
    void onTouchCancelled(engine::Touch* t, engine::Event* e) override { (void)t, (void)e; }
    void onKeyReleased(int keyCode, engine::Event* e) override;

    bool termsAgreed() const { return termsAgreed_; }
    bool personalAgreed() const { return personalAgreed_; }
    engine::ScrollView* termsView() const { return views_[0]; }
    engine::ScrollView* personalView() const { return views_[1]; }
    engine::Sprite* tickBox(int i) const { return targets_[size_t(i)].box; }

private:
    struct Target {
        engine::Sprite* box;
        int id;
    };
    // The box at `centreY` with the paragraphs prefix0 … prefix(count − 1) and its tick box.
    void addBox(float centreY, const char* keyFormat, int count, int id, size_t index);
    void setFeedback(engine::Sprite* node, uint8_t opacity);
    bool inside(engine::Sprite* node, engine::Vec2 location) const;

    engine::ValueMap texts_;
    bool termsAgreed_ = false, personalAgreed_ = false;
    std::vector<Target> targets_;
    engine::Sprite* touched_ = nullptr;
    int touchedId_ = ITEM_NONE;
    engine::Sprite* ticks_[2] = {nullptr, nullptr};
    engine::ScrollView* views_[2] = {nullptr, nullptr};
    bool left_ = false;  // the agreement is stored and the next scene is on its way
};
