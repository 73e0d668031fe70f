// The game's short messages: yes/no questions, the review request with one button, the quit question,
// the saved-game question and the self-dismissing toasts. Texts come from the host bridge in the
// language the host reported. A notice claims every touch while it is on top and removes itself.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/ui/CButtonSprite.h"

class NoticeLayer : public CButtonSprite {
public:
    enum Type {
        NOTICE_LACK_HINT = 0,
        NOTICE_GAME_END = 1,
        NOTICE_LEAVE = 2,
        NOTICE_RESTART = 3,
        NOTICE_REVIEW = 4,
        NOTICE_NETWORK = 6,
        NOTICE_LOADFILE = 7,
        NOTICE_LACK_GOLD = 9,
        NOTICE_SUCCESS = 10,
    };
    // Button tags, shared by every type.
    enum Tag {
        TAG_END_APP = 0,
        TAG_LEAVE = 1,
        TAG_RESTART = 2,
        TAG_REVIEW = 3,
        TAG_CLOSE = 4,
        TAG_MORE_GAMES = 5,
        TAG_LEAVE_MATCH = 6,
        TAG_START_AFRESH = 7,
        TAG_CONTINUE = 8,
    };
    static constexpr float kReturnDelay = 0.4f;  // the return step waits this long before the menu
    static constexpr float kToastFade = 1.0f;    // each way

    // A notice of the type, or null for a type that has no notice. Callers add it; they never place it.
    static engine::RefPtr<NoticeLayer> createNotice(int type);

    NoticeLayer();
    ~NoticeLayer() override;
    bool initNotice(int type);
    int getType() const { return type_; }

    // Builders. `unused` is kept for the callers' argument order; it changes nothing.
    void createNotice(int message, int unused, int yesTag, bool oneButton);
    void createNoticeGameEnd();
    void createNoticeLoadfile();
    void createNoticeLack(int message);

    void callback_btn(int tag, engine::Vec2 point) override;
    void onKeyReleased(int keyCode, engine::Event* event) override;

private:
    struct Item;
    struct Panel;
    void addPanel(const Panel& p);
    void addItems(const Item* items, size_t count);
    void addText(const char* text, engine::Vec2 at, float size, float panelWidth);
    void returnToMenu();
    void leaveMatch();
    void replaceScene(engine::RefPtr<engine::Scene> scene);
    void close();

    engine::Sprite* dim_ = nullptr;
    engine::Sprite* content_ = nullptr;
    int type_ = -1;
    bool leaving_ = false;  // the return step or the back key has started; later presses are ignored
};
