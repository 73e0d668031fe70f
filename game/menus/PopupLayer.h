// The modal popup with three faces: the pause popup during play, the option popup of the main menu
// and the game menu that slides in from the right edge. Pause and option choose the input pad and
// switch the sound; option and game menu reach the game services through the host.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/ui/CButtonSprite.h"

class PopupLayer : public CButtonSprite {
public:
    enum Type { POPUP_PAUSE = 0, POPUP_OPTION = 1, POPUP_GMENU = 2 };
    enum Tag {
        TAG_PENPAD = 0,
        TAG_GAMEPAD = 1,
        TAG_DRAG = 2,
        TAG_SOUND = 3,
        TAG_MENU = 5,
        TAG_RETRY = 6,
        TAG_CONTINUE = 9,
        TAG_REVIEW = 10,
        TAG_REWARD = 11,
        TAG_FACE = 12,
        TAG_INFO = 13,
        TAG_CLOSE = 14,
        TAG_ACHIEVE = 16,
        TAG_LEADER = 17,
        TAG_SIGN = 20,
        TAG_CONSENT = 21,
        TAG_SLIDE_OUT = 200,  // the game menu's panel and its dimmer
    };
    static constexpr float kSlideTime = 0.5f;
    static constexpr int kNoticeZ = 9;
    static constexpr int kConsentPopupZ = 100;

    // A popup of the type, or null for a type without a face.
    static engine::RefPtr<PopupLayer> createPopup(int type);

    PopupLayer();
    ~PopupLayer() override;
    bool initPopup(int type);
    int getType() const { return type_; }

    void createPopupPause();
    void createPopupOption();
    void createPopupGMenu();

    void callback_btn(int tag, engine::Vec2 point) override;
    void onKeyReleased(int keyCode, engine::Event* event) override;
    void update(float dt) override { (void)dt, updateGame(); }
    void updateGame();
    void removeSlide();
    void removePopup();

private:
    struct Item;
    void addItems(const Item* items, size_t count);
    void addPanel(engine::Size size, engine::Vec2 at);
    void showPad(int gamePad);
    void toggleSound();

    engine::Sprite* dim_ = nullptr;
    engine::Sprite* content_ = nullptr;
    int type_ = -1;
    bool shownSignedIn_ = false;
    bool closing_ = false;  // the slide out or the delayed close has started
};
