// A button of the host's own interface, in the game's look: a nine-slice frame of the game's sheets with
// a label (or a picture) on it. It only draws and answers hit tests; whoever owns it routes the touches.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

class HostButton : public engine::Node {
public:
    static constexpr const char* kFrame = "popup.png";
    static engine::RefPtr<HostButton> create(const std::string& text, engine::Size size, float fontSize = 30);
    bool init() override;

    void setText(const std::string& text);
    const std::string& text() const { return label_->getString(); }
    // A disabled button is greyed and never hit.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    // The keyboard's choice: a warm tint.
    void setFocused(bool on);
    // A chosen one of a group (the computer's level).
    void setSelected(bool on);
    // Whether a design-space point falls on the button as it shows (visible up its parents).
    bool hit(engine::Vec2 world) const;
    std::function<void()> onPress;

private:
    void tint();
    engine::RefPtr<engine::Scale9Sprite> frame_;
    engine::RefPtr<engine::Label> label_;
    bool enabled_ = true, focused_ = false, selected_ = false;
};

// A label of the host's interface in the game's dark text colour, shrunk to fit `maxWidth` when longer.
engine::RefPtr<engine::Label> hostLabel(const std::string& text, float fontSize, float maxWidth,
                                        engine::Color3B color = {52, 62, 72});
// Shrinks a label to `maxWidth` after its text changed.
void fitLabel(engine::Label& label, float maxWidth);
