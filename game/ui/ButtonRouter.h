// The press/move/lift routing shared by SBLayer and SBPopup: the topmost visible button under the
// finger is pressed, and the click fires when the finger lifts inside it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Events.h"
#include "game/ui/Button.h"

class ButtonRouter {
public:
    // In a popup, buttons in the container (local z-order 100) leave their parent's z-order out of the
    // stacking key.
    explicit ButtonRouter(bool skipContainerParent) : skipContainer_(skipContainerParent) {}

    void add(Button* b) {
        if (b) buttons_.emplace_back(b);
    }
    void remove(Button* b);
    // true when a button was hit.
    bool press(engine::Vec2 world);
    void move(engine::Vec2 world);
    void lift(engine::Vec2 world);
    void cancel();

    // A touch listener that routes through this router. claimAlways: claim every press, not only hits;
    // liftOnCancel: a cancelled touch counts as a lift.
    engine::RefPtr<engine::EventListenerTouchOneByOne> makeTouchListener(bool swallow, bool claimAlways,
                                                                         bool liftOnCancel);
    // A key listener that consumes every key release and calls onBack for the back key.
    static engine::RefPtr<engine::EventListenerKeyboard> makeBackKeyListener(std::function<void()> onBack);
    bool isProcessing() const { return processing_; }
    Button* current() const { return current_.get(); }
    const std::vector<engine::RefPtr<Button>>& buttons() const { return buttons_; }

    static constexpr int kContainerZ = 100;

private:
    int stackingKey(const Button* b) const;
    std::vector<engine::RefPtr<Button>> buttons_;
    engine::RefPtr<Button> current_;
    bool processing_ = false;
    bool skipContainer_;
};
