/*
 * Draws the versus controls over the game and turns touches and keys into calls on VersusHost. The
 * constructor builds the nodes once under layer_, hidden at first, and registers the two
 * listeners; update() then copies the host's state into their visibility and texts each frame.
 * Nothing flows back except through button and panel handlers, which call begin(), cancel(),
 * acceptRematch() or declineRematch(). The raw node pointers stay valid because layer_ holds their
 * nodes, and a closed panel is kept alive by closing_ until the next update.
 */
#include "host/VersusOverlay.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Overlay.h"
#include "engine/services/Dialogs.h"
#include "engine/services/HostCalls.h"

using namespace engine;

namespace {
constexpr float kTabX = 668, kTabY = 400;
constexpr float kBannerW = 700, kBannerH = 100, kBannerY = 1226;
constexpr float kResultLineY = 290;
const Color3B kResultLine{255, 236, 190};

// Fractions are cut off: 125.9 gives "2:05". Minutes are not carried into hours, so 3725 seconds
// read "62:05".
std::string minutes(double seconds) {
    int s = int(seconds);
    char out[16];
    std::snprintf(out, sizeof out, "%d:%02d", s / 60, s % 60);
    return out;
}

void note(const std::string& what, const HostArgs& args) {
    Engine::get().host().note("host", what, args);
}
}  // namespace

VersusOverlay::VersusOverlay(VersusHost& versus, int languageIndex)
    : versus_(versus), language_(languageIndex) {
    layer_ = Node::create();
    Engine::get().overlay().root()->addChild(layer_);
    buildTab();
    buildBanner();
    auto line = hostLabel("", 28, 660, kResultLine);
    line->setPosition({360, kResultLineY});
    line->setVisible(false);
    resultLine_ = layer_->addChild(line, 1);

    touches_ = EventListenerTouchOneByOne::create();
    // A touch that touchBegan() claims by returning true is swallowed, so the game below does not
    // react to it too.
    touches_->setSwallowTouches(true);
    touches_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t->getLocation()); };
    touches_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t->getLocation()); };
    touches_->onTouchCancelled = [this](Touch*, Event*) {
        if (pressed_) pressed_->setScale(1);
        pressed_ = nullptr, panelTouch_ = false;
    };
    Engine::get().events().addEventListenerWithFixedPriority(touches_, Overlay::kOverlayPriority);
    // While the panel is open every key is its own.
    keys_ = EventListenerKeyboard::create();
    keys_->onKeyPressed = [this](int, Event* e) {
        if (panel_) e->stopPropagation();
    };
    // The panel acts on the release of a key; the press is only kept from the game.
    keys_->onKeyReleased = [this](int code, Event* e) {
        if (!panel_) return;
        e->stopPropagation();
        panel_->key(code, Engine::get().events().isKeyDown(kKeyCtrl));
    };
    Engine::get().events().addEventListenerWithFixedPriority(keys_, Overlay::kOverlayPriority);
}

VersusOverlay::~VersusOverlay() {
    // At shutdown the engine may already be gone, and there is nothing left to unregister from.
    // Otherwise the listeners must go, since their handlers hold this object's address.
    if (!Engine::exists()) return;
    Engine::get().events().removeEventListener(touches_.get());
    Engine::get().events().removeEventListener(keys_.get());
    layer_->removeFromParent();
}

void VersusOverlay::buildTab() {
    auto tab = HostButton::create("", {120, 160});
    tab->setPosition({kTabX, kTabY});
    // Without the sprite frame the tab still works, showing its label alone.
    if (auto vs = Sprite::createWithSpriteFrameName("vs.png")) {
        vs->setPosition({52, 104});
        vs->setScale(0.85f);
        tab->addChild(vs, 2);
    }
    auto label = hostLabel(t(HostText::Versus), 22, 96);
    label->setPosition({52, 40});
    tab->addChild(label, 2);
    tab->onPress = [this] { openPanel(false); };
    tab->setVisible(false);
    tab_ = layer_->addChild(tab, 0);
}

void VersusOverlay::buildBanner() {
    auto banner = Node::create();
    banner->setVisible(false);
    banner_ = layer_->addChild(banner, 2);
    auto frame = Scale9Sprite::createWithSpriteFrameName(HostButton::kFrame);
    if (frame) {
        frame->setPreferredSize({kBannerW, kBannerH});
        frame->setPosition({360, kBannerY});
        banner_->addChild(frame, 0);
    }
    auto state = hostLabel("", 26, 420);
    state->setAnchorPoint({0, 0.5f});
    state->setPosition({36, kBannerY + 20});
    bannerState_ = banner_->addChild(state, 1);
    auto detail = hostLabel("", 22, 420, {90, 100, 110});
    detail->setAnchorPoint({0, 0.5f});
    detail->setPosition({36, kBannerY - 22});
    bannerDetail_ = banner_->addChild(detail, 1);
    auto copy = HostButton::create(t(HostText::Copy), {112, 64}, 24);
    copy->setPosition({506, kBannerY});
    copy->onPress = [this] {
        Engine::get().dialogs().setClipboard(versus_.roomCode());
        note("clipboard", {versus_.roomCode()});
        // The code itself is remembered, not a flag, so the button reads "copied" for this room
        // and goes back to "copy" when another room has a different code.
        copiedCode_ = versus_.roomCode();
    };
    copy_ = banner_->addChild(copy, 1);
    auto cancel = HostButton::create(t(HostText::Cancel), {130, 64}, 24);
    cancel->setPosition({636, kBannerY});
    cancel->onPress = [this] { versus_.cancel(); };
    cancel_ = banner_->addChild(cancel, 1);
    auto accept = HostButton::create(t(HostText::Accept), {120, 64}, 24);
    accept->setPosition({500, kBannerY});
    accept->onPress = [this] { versus_.acceptRematch(); };
    accept_ = banner_->addChild(accept, 1);
    auto decline = HostButton::create(t(HostText::Decline), {130, 64}, 24);
    // Decline stands where cancel does; updateBanner() shows one or the other, depending on
    // whether a rematch is offered.
    decline->setPosition({636, kBannerY});
    decline->onPress = [this] { versus_.declineRematch(); };
    decline_ = banner_->addChild(decline, 1);
}

void VersusOverlay::openPanel(bool byKeyboard) {
    if (panel_ || !menuOpen_ || versus_.state() != VersusHost::State::Idle) return;
    auto panel = VersusPanel::create(language_);
    if (!panel) return;
    panel->onChoice = [this](const VersusHost::Choice& c) {
        // Closing comes first, so the panel is gone before the host leaves Idle. The handler and
        // its argument may belong to the panel, which closing_ keeps alive until this returns.
        closePanel();
        versus_.begin(c);
    };
    panel->onClose = [this] { closePanel(); };
    if (byKeyboard) panel->focusFirst();
    panel_ = layer_->addChild(panel, 5);
    note("versusPanel", {true});
}

void VersusOverlay::closePanel() {
    if (!panel_) return;
    // Removed on the next update: the panel may be in the middle of its own handler.
    closing_ = RefPtr<Node>(panel_);
    closing_->setVisible(false);
    // From here on touches and keys treat the panel as closed, although its node stays in the tree
    // until update() removes it.
    panel_ = nullptr, panelTouch_ = false;
    note("versusPanel", {false});
}

bool VersusOverlay::touchBegan(Vec2 at) {
    if (panel_) {
        panel_->touchBegan(at);
        panelTouch_ = true;
        return true;  // the panel is modal
    }
    pressed_ = nullptr;
    for (HostButton* b : {tab_, copy_, cancel_, accept_, decline_})
        if (b->hit(at)) pressed_ = b;
    // A touch on none of the buttons is refused, which leaves it to the game.
    if (!pressed_) return false;
    pressed_->setScale(0.96f);
    return true;
}

void VersusOverlay::touchEnded(Vec2 at) {
    if (panelTouch_) {
        panelTouch_ = false;
        if (panel_) panel_->touchEnded(at);
        return;
    }
    HostButton* b = pressed_;
    // Cleared before the handler runs, since that may open the panel or change the host's state.
    // The button acts only if the finger lifts over it; sliding off gives the press up.
    pressed_ = nullptr;
    if (!b) return;
    b->setScale(1);
    if (b->hit(at) && b->onPress) b->onPress();
}

void VersusOverlay::update(double) {
    // Removes the panel closed since the last update. One closed two lines below is hidden at once
    // and removed on the next call.
    if (closing_) closing_->removeFromParent(), closing_ = nullptr;
    bool idle = versus_.state() == VersusHost::State::Idle;
    if (panel_ && (!menuOpen_ || !idle)) closePanel();
    tab_->setVisible(menuOpen_ && idle && !panel_);
    updateBanner();
    VersusHost::Ending e = versus_.resultEnding();
    resultLine_->setVisible(e != VersusHost::Ending::None);
    // Emptied so that the next reason differs from the label even when it is the same sentence,
    // and is fitted and noted again.
    if (e == VersusHost::Ending::None) resultLine_->setString("");
    if (e != VersusHost::Ending::None) {
        std::string line =
            t(e == VersusHost::Ending::OpponentLeft ? HostText::OpponentLeft : HostText::ConnectionLost);
        if (resultLine_->getString() != line) {
            resultLine_->setString(line);
            fitLabel(*resultLine_, 660);
            note("resultReason", {line});
        }
    }
}

void VersusOverlay::updateBanner() {
    // An offer takes precedence over the player's own request, and both over the waiting states.
    // When nothing applies the banner is hidden and its labels keep their old texts until it is
    // shown again.
    const bool offered = versus_.rematchOffered();
    bool shown = versus_.waiting() || versus_.rematchAsked() || offered;
    banner_->setVisible(shown);
    if (!shown) return;
    accept_->setVisible(offered);
    decline_->setVisible(offered);
    cancel_->setVisible(!offered);
    std::string state, detail;
    if (offered) {
        state = hostText(HostText::WantsRematch, language_, versus_.opponentName());
    } else if (versus_.rematchAsked()) {
        state = hostText(HostText::WaitingAccept, language_, versus_.opponentName());
    } else if (versus_.state() == VersusHost::State::Connecting) {
        state = t(HostText::Connecting);
        detail = minutes(versus_.waitedSeconds());
    } else {
        state = t(HostText::Waiting);
        detail = minutes(versus_.waitedSeconds());
        if (!versus_.roomCode().empty())
            detail = hostText(HostText::RoomCode, language_, versus_.roomCode()) + "   " + detail;
    }
    // Set and fitted only when the text changes, not on each frame; the detail below changes about
    // once a second with the time.
    if (bannerState_->getString() != state) {
        bannerState_->setString(state);
        fitLabel(*bannerState_, versus_.roomCode().empty() ? 560 : 420);
    }
    if (bannerDetail_->getString() != detail) {
        bannerDetail_->setString(detail);
        fitLabel(*bannerDetail_, 420);
    }
    bool code = !versus_.roomCode().empty() && !offered;
    copy_->setVisible(code);
    std::string copyText = t(code && copiedCode_ == versus_.roomCode() ? HostText::Copied : HostText::Copy);
    if (copy_->text() != copyText) copy_->setText(copyText);
}
