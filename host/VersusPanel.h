// The host's versus panel over the main menu: a quick match, a new private room, joining a room by its
// code (typed or pasted; case, dashes, O/0 and I/L/1 forgiven) and the computer with its level 1 to 5
// and a line on what that level is like. Built in the 720 × 1280 design space, so it fits every window
// the letterbox allows. Its owner routes touches and keys to it while it is open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Events.h"
#include "host/HostButton.h"
#include "host/HostTexts.h"
#include "host/VersusHost.h"

class VersusPanel : public engine::Node {
public:
    static engine::RefPtr<VersusPanel> create(int languageIndex);
    bool init() override;

    std::function<void(const VersusHost::Choice&)> onChoice;
    std::function<void()> onClose;

    // Touches in design units; the panel takes every touch while open.
    void touchBegan(engine::Vec2 at);
    void touchEnded(engine::Vec2 at);
    // A key released (the engine's codes); `ctrl` when Ctrl is held.
    void key(int code, bool ctrl);
    // Keyboard use: the first button takes the focus.
    void focusFirst();

    const std::string& typedCode() const { return typed_; }
    int level() const { return level_; }

private:
    HostButton* button(HostText text, float x, float y, float w, float h, std::function<void()> press);
    void type(const std::string& text);
    void join();
    void paste();
    void setLevel(int level);
    void moveFocus(int step);
    void showTyped();
    std::string t(HostText text) const;

    int language_ = 0;
    std::vector<HostButton*> buttons_;  // in focus order
    std::vector<HostButton*> levels_;   // levels 1 to 5
    HostButton* pressed_ = nullptr;
    int focus_ = -1;  // index into buttons_; -1: none
    HostButton* field_ = nullptr;
    engine::Label* fieldText_ = nullptr;
    engine::Label* error_ = nullptr;
    engine::Label* levelLine_ = nullptr;
    std::string typed_;
    int level_ = ComputerOpponent::kDefaultLevel;
};
