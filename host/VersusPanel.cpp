/*
 * Builds a sheet of buttons and turns touches and keys into choices for its owner. init() lays out
 * the children and then fills the labels; afterwards a touch or key ends in a button's onPress, a
 * move of the focus or an edit of typed_, and showTyped() and setLevel() bring the labels into
 * line with the state. The panel starts no match itself: it hands the kind of match, the code and
 * the level to onChoice, or calls onClose, and either may be unset. A code goes out only after
 * normalizeCode() has accepted it.
 */
#include "host/VersusPanel.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Keys.h"
#include "engine/services/Dialogs.h"
#include "host/rooms/RoomProtocol.h"

using namespace engine;

namespace {
constexpr float kWidth = 720, kHeight = 1280;
// kPanelY is the panel's centre, so its top edge lies at 640 + 880 / 2 = 1080; init() places the
// rows by their distance below that.
constexpr float kPanelW = 620, kPanelH = 880, kPanelY = 640;
constexpr uint8_t kDimmer = 190;
constexpr size_t kLongestTyped = 16;  // a code with dashes and spaces, and some slack
const Color3B kHint{150, 150, 150}, kError{200, 70, 60};
// Indexed by level - 1, so the order must follow the levels.
const HostText kLevelLines[] = {HostText::Level1, HostText::Level2, HostText::Level3, HostText::Level4,
                                HostText::Level5};
}  // namespace

RefPtr<VersusPanel> VersusPanel::create(int languageIndex) {
    auto p = make<VersusPanel>();
    // init() already looks up texts, so the language has to be set before it runs.
    p->language_ = languageIndex;
    if (!p->init()) return nullptr;
    return p;
}

std::string VersusPanel::t(HostText text) const {
    return hostText(text, language_);
}

HostButton* VersusPanel::button(HostText text, float x, float y, float w, float h,
                                std::function<void()> press) {
    auto b = HostButton::create(t(text), {w, h});
    b->setPosition({x, y});
    b->onPress = std::move(press);
    // The local reference ends with this call, so the child link keeps the button alive while
    // buttons_ holds a bare pointer. The order of calls is the order in which the focus moves.
    HostButton* raw = addChild(b, 2);
    buttons_.push_back(raw);
    return raw;
}

bool VersusPanel::init() {
    setContentSize({kWidth, kHeight});
    auto dimmer = Sprite::createRect({kWidth, kHeight}, Color3B::black());
    dimmer->setPosition({kWidth / 2, kHeight / 2});
    dimmer->setOpacity(kDimmer);
    addChild(dimmer, -1);
    auto panel = Scale9Sprite::createWithSpriteFrameName(HostButton::kFrame);
    if (!panel) return false;
    panel->setPreferredSize({kPanelW, kPanelH});
    panel->setPosition({kWidth / 2, kPanelY});
    addChild(panel, 0);

    const float top = kPanelY + kPanelH / 2;
    if (auto vs = Sprite::createWithSpriteFrameName("vs.png")) {
        vs->setPosition({kWidth / 2, top - 62});
        addChild(vs, 1);
    }
    auto title = hostLabel(t(HostText::Versus), 34, kPanelW - 160);
    title->setPosition({kWidth / 2, top - 122});
    addChild(title, 1);

    button(HostText::QuickMatch, 360, top - 205, 520, 84, [this] {
        if (onChoice) onChoice({VersusHost::Choice::Quick, "", level_});
    });
    button(HostText::NewRoom, 360, top - 300, 520, 84, [this] {
        if (onChoice) onChoice({VersusHost::Choice::NewPrivate, "", level_});
    });

    auto joinTitle = hostLabel(t(HostText::JoinByCode), 26, kPanelW - 80);
    joinTitle->setPosition({kWidth / 2, top - 375});
    addChild(joinTitle, 1);
    auto field = HostButton::create("", {290, 76});
    field->setPosition({235, top - 438});
    field->onPress = [this] { paste(); };
    // The field stays out of buttons_: the focus passes it by, and touchBegan() has to test it
    // separately.
    field_ = addChild(field, 2);
    auto fieldText = hostLabel("", 28, 260);
    fieldText->setPosition({235, top - 438});
    fieldText_ = addChild(fieldText, 3);
    button(HostText::Paste, 452, top - 438, 120, 76, [this] { paste(); });
    button(HostText::Join, 580, top - 438, 116, 76, [this] { join(); });
    auto error = hostLabel("", 22, kPanelW - 60, kError);
    error->setPosition({kWidth / 2, top - 494});
    error_ = addChild(error, 1);

    auto computerTitle = hostLabel(t(HostText::Computer), 26, kPanelW - 80);
    computerTitle->setPosition({kWidth / 2, top - 548});
    addChild(computerTitle, 1);
    for (int l = ComputerOpponent::kLowestLevel; l <= ComputerOpponent::kHighestLevel; ++l) {
        // Levels 1 to 5 stand at x = 140, 250, 360, 470 and 580, around the panel's centre. Count
        // is only a placeholder, since setText() puts the number in at once.
        levels_.push_back(
            button(HostText::Count, 140 + 110 * (l - 1), top - 615, 92, 80, [this, l] { setLevel(l); }));
        levels_.back()->setText(std::to_string(l));
    }
    auto levelLine = hostLabel("", 24, kPanelW - 60);
    levelLine->setPosition({kWidth / 2, top - 680});
    levelLine_ = addChild(levelLine, 1);
    button(HostText::Play, 360, top - 760, 300, 84, [this] {
        if (onChoice) onChoice({VersusHost::Choice::Computer, "", level_});
    });
    // The close button: the sheets' own cross, in the panel's corner.
    auto close = HostButton::create("", {76, 76});
    close->setPosition({kWidth / 2 + kPanelW / 2 - 52, top - 52});
    if (auto cross = Sprite::createWithSpriteFrameName("close.png")) {
        cross->setPosition({38, 38});
        close->addChild(cross, 2);
    }
    close->onPress = [this] {
        if (onClose) onClose();
    };
    buttons_.push_back(addChild(close, 2));

    setLevel(level_);
    showTyped();
    return true;
}

void VersusPanel::touchBegan(Vec2 at) {
    pressed_ = nullptr;
    // No early exit: where buttons overlap, the one added last wins, and the field wins over them.
    for (HostButton* b : buttons_)
        if (b->hit(at)) pressed_ = b;
    if (field_->hit(at)) pressed_ = field_;
    if (pressed_) pressed_->setScale(0.96f);
}

void VersusPanel::touchEnded(Vec2 at) {
    HostButton* b = pressed_;
    pressed_ = nullptr;
    if (!b) return;
    b->setScale(1);
    if (b->hit(at) && b->onPress) b->onPress();
}

void VersusPanel::key(int code, bool ctrl) {
    if (ctrl && code == keyLetter('v')) return paste();
    if (code == kKeyBack) {
        if (!typed_.empty()) {
            typed_.pop_back();
            return showTyped();
        }
        if (onClose) onClose();
        return;
    }
    if (code == kKeyDown || code == kKeyRight || code == kKeyTab) return moveFocus(1);
    if (code == kKeyUp || code == kKeyLeft) return moveFocus(-1);
    // Space presses the focused button, so a space gets into the code only by pasting, and so does
    // a dash, which has no branch here. Without a focus nothing happens.
    if (code == kKeyEnter || code == kKeySpace) {
        if (focus_ >= 0 && buttons_[focus_]->onPress) buttons_[focus_]->onPress();
        return;
    }
    if (code >= kKeyA && code < kKeyA + 26) return type(std::string(1, char('A' + code - kKeyA)));
    if (code >= kKey0 && code < kKey0 + 10) return type(std::string(1, char('0' + code - kKey0)));
}

void VersusPanel::focusFirst() {
    if (focus_ < 0) moveFocus(1);
}

void VersusPanel::moveFocus(int step) {
    if (focus_ >= 0) buttons_[focus_]->setFocused(false);
    int n = int(buttons_.size());
    // Adding n keeps the sum from going negative: with 11 buttons, a step of -1 from 0 gives (0 -
    // 1 + 11) % 11 = 10, the last. With no focus, either direction starts at button 0.
    focus_ = focus_ < 0 ? 0 : (focus_ + step + n) % n;
    buttons_[focus_]->setFocused(true);
}

void VersusPanel::type(const std::string& text) {
    for (unsigned char c : text) {
        // Counts kept characters only, so rejected ones in a pasted text use up none of the 16.
        if (typed_.size() >= kLongestTyped) break;
        if (std::isalnum(c) || c == '-' || c == ' ') typed_ += char(std::toupper(c));
    }
    error_->setString("");
    showTyped();
}

void VersusPanel::paste() {
    typed_.clear();
    type(Engine::get().dialogs().clipboard());
}

void VersusPanel::join() {
    auto code = rooms::normalizeCode(typed_);
    if (!code) {
        error_->setString(t(HostText::NotACode));
        fitLabel(*error_, kPanelW - 60);
        return;
    }
    if (onChoice) onChoice({VersusHost::Choice::Code, *code, level_});
}

// The level must lie within 1 to 5, as it indexes kLevelLines: level 3 reads entry 2 and selects
// levels_[2].
void VersusPanel::setLevel(int level) {
    level_ = level;
    for (size_t i = 0; i < levels_.size(); ++i) levels_[i]->setSelected(int(i) + 1 == level);
    levelLine_->setString(t(kLevelLines[level - 1]));
    fitLabel(*levelLine_, kPanelW - 60);
}

void VersusPanel::showTyped() {
    fieldText_->setString(typed_.empty() ? t(HostText::CodeHint) : typed_);
    fieldText_->setColor(typed_.empty() ? kHint : Color3B{52, 62, 72});
    fitLabel(*fieldText_, 260);
}
