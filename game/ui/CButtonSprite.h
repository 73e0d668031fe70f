// A layer whose plain sprites act as buttons, known by tag. It claims every touch; a press, a move
// inside, a lift inside (the click) and a lift outside reach four hooks. Pressed buttons dim to 100.
#pragma once

#include <vector>

#include "engine/core/Events.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class CButtonSprite : public engine::Layer {
public:
    static constexpr uint8_t kPressedOpacity = 100, kRestOpacity = 255;
    static constexpr int kNoFeedbackAbove = 199;  // tags above this get no opacity feedback
    static constexpr int kRemovableUpTo = 99;     // tags up to this leave the screen in removeAllSpr

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void addBtn(engine::Sprite* sprite, int tag);
    engine::Sprite* getBtn(int tag) const;
    void removeBtn(engine::Sprite* sprite);
    void removeBtn(int tag);
    void removeAllBtn();
    void removeAllSpr();

    virtual void touch_began_btn(int tag) { (void)tag; }
    virtual void touch_move_btn(int tag) { (void)tag; }
    virtual void callback_btn(int tag, engine::Vec2 point) { (void)tag, (void)point; }
    virtual void touch_out_btn(int tag) { (void)tag; }

    void setTouchObjectOpacity(engine::Sprite* sprite, uint8_t value);
    void setTouchEnabled(bool e) { touchEnabled_ = e; }

protected:
    bool onTouchBegan(engine::Touch* t, engine::Event* e) override;
    void onTouchMoved(engine::Touch* t, engine::Event* e) override;
    void onTouchEnded(engine::Touch* t, engine::Event* e) override;
    bool inside(engine::Sprite* b, engine::Vec2 local) const;

    std::vector<engine::RefPtr<engine::Sprite>> buttons_, removed_;
    engine::RefPtr<engine::Sprite> current_;
    bool touchEnabled_ = true;
};
