// A routed button: a normal image, an optional pressed image, and a callback for the click.
#pragma once

#include <functional>
#include <string>

#include "engine/actions/Action.h"
#include "engine/scene/Sprite.h"

// Button identities passed to callback_btn; 1 is also what the back key delivers.
enum TAG_BTN { TAG_BTN_0 = 0, TAG_BTN_BACK = 1, TAG_BTN_23 = 23, TAG_BTN_24 = 24 };

// Holds up to two child nodes, one for rest and one for pressed. Without a pressed image, a press
// shows as a change of opacity governed by each node's tag. Creation needs a normal image, yet
// setSprite can leave the button with none.
class Button : public engine::Node {
public:
    using Callback = std::function<void(Button*)>;
    // Nodes with this tag are left alone when the button dims.
    static constexpr int kKeepOpacityTag = 999;
    static constexpr uint8_t kDimmed = 130, kRest = 255;

    static engine::RefPtr<Button> create(const std::string& normalFile, Callback cb);
    static engine::RefPtr<Button> create(const std::string& normalFile, const std::string& clickFile, Callback cb);
    static engine::RefPtr<Button> create(const engine::RefPtr<engine::Node>& normal, Callback cb);
    static engine::RefPtr<Button> create(const engine::RefPtr<engine::Node>& normal,
                                         const engine::RefPtr<engine::Node>& click, Callback cb);

    bool initWithFile(const std::string& normalFile, const std::string& clickFile, Callback cb);
    bool initWithNode(const engine::RefPtr<engine::Node>& normal, const engine::RefPtr<engine::Node>& click,
                      Callback cb);

    void setClick(bool pressed);
    void setSprite(const std::string& normalFile, const std::string& clickFile);
    // A null action or a missing image is skipped, so either half can be set alone.
    void setButtonAction(const engine::RefPtr<engine::Action>& normalAction,
                         const engine::RefPtr<engine::Action>& clickAction);
    // Does nothing unless both images exist.
    void swapButton();
    // The normal image's box in world space.
    engine::Rect getRect() const;
    engine::Node* getNormal() const { return normal_; }
    engine::Node* getClick() const { return click_; }
    // Runs the stored callback, if there is one, without checking position or visibility; the
    // caller decides that a click happened.
    void callback();

private:
    static engine::RefPtr<engine::Node> spriteFor(const std::string& file);
    static void dim(engine::Node* n, bool pressed);
    // Plain pointers to children held by the node tree, so they must be reset when those children
    // are removed.
    engine::Node* normal_ = nullptr;
    engine::Node* click_ = nullptr;
    Callback callback_;
};
