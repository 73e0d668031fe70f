// The host's versus interface over the game, in the engine's overlay:
// - a VS tab at the main menu's right edge (and the V key) opening the versus panel;
// - while the host waits (connecting, for an opponent, for the opponent to accept a rematch), a banner
//   at the top with the state, the private room's code and a copy button, the time waited and a
//   cancel button; when the opponent asks for a rematch, the same banner with accept and decline;
// - under a versus result that came from the opponent leaving or the connection going, a line saying so.
// All of it reads the VersusHost's state once a frame; the texts are the host's own, in the game's
// language.
#pragma once

#include "engine/core/Events.h"
#include "host/HostButton.h"
#include "host/VersusHost.h"
#include "host/VersusPanel.h"

class VersusOverlay {
public:
    VersusOverlay(VersusHost& versus, int languageIndex);
    ~VersusOverlay();
    VersusOverlay(const VersusOverlay&) = delete;
    VersusOverlay& operator=(const VersusOverlay&) = delete;

    // Whether the main menu is on screen with nothing over it that the host knows of.
    void setMenuOpen(bool open) { menuOpen_ = open; }
    bool menuOpen() const { return menuOpen_; }
    void openPanel(bool byKeyboard);
    void closePanel();
    bool panelOpen() const { return panel_ != nullptr; }
    // Once a frame, after the versus side's own tick.
    void update(double seconds);

private:
    bool touchBegan(engine::Vec2 at);
    void touchEnded(engine::Vec2 at);
    void buildTab();
    void buildBanner();
    void updateBanner();
    std::string t(HostText text) const { return hostText(text, language_); }

    VersusHost& versus_;
    int language_;
    bool menuOpen_ = false;
    engine::RefPtr<engine::Node> layer_;  // everything of the versus interface, under the overlay's root
    HostButton* tab_ = nullptr;
    VersusPanel* panel_ = nullptr;
    engine::RefPtr<engine::Node> closing_;  // a panel just closed
    engine::Node* banner_ = nullptr;
    engine::Label* bannerState_ = nullptr;
    engine::Label* bannerDetail_ = nullptr;
    HostButton* copy_ = nullptr;
    HostButton* cancel_ = nullptr;
    HostButton* accept_ = nullptr;
    HostButton* decline_ = nullptr;
    engine::Label* resultLine_ = nullptr;
    HostButton* pressed_ = nullptr;  // a tab or banner button under a touch
    bool panelTouch_ = false;
    std::string copiedCode_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touches_;
    engine::RefPtr<engine::EventListenerKeyboard> keys_;
};
