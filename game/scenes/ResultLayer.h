// The overlay over a finished board: the classic result (classic stages and special pieces), the
// challenge result with the three best times and the versus result (won or lost). Its buttons leave to the
// main menu, retry, go on to the next stage or back to the pack select, or ask the host to share.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/ui/CButtonSprite.h"

class ResultLayer : public CButtonSprite {
public:
    enum Tag { TAG_MENU = 11, TAG_RETRY = 12, TAG_SHARE = 13, TAG_NEXT = 14 };
    static constexpr int kLastClassicStage = 207;
    // Result kinds; a versus result greys its retry once the room is gone.
    static constexpr int kKindSingle = 0, kKindVersus = 10;
    // Versus outcomes of createMultiResult.
    static constexpr int kVersusWon = 1, kVersusLost = 3;
    static constexpr int kVersusWinGold = 5;

    static engine::RefPtr<ResultLayer> create();

    bool init() override;
    // `picture` is centred on its origin (GameUI::createResultSpr) or a whole sprite
    // (SpecialGameScene::createSpecialResultSpr).
    void createClassicResult(const engine::RefPtr<engine::Sprite>& picture);
    // Without a picture only its frame is shown.
    void createChallengeResult(const engine::RefPtr<engine::Sprite>& picture);
    // Reports the record from before this match to the host, then counts the match (won: a win and the
    // win's gold; lost: a loss). The retry asks for a rematch while the room is connected.
    void createMultiResult(int gameResult);
    void update(float dt) override;

    void callback_btn(int tag, engine::Vec2 point) override;
    void onKeyReleased(int keyCode, engine::Event* e) override;

    engine::Sprite* dimmer = nullptr;
    int resultKind = kKindSingle;
    bool roomState = false;

    // One image of a result screen, a button when `button` is not 0.
    struct Element;

private:
    void addElements(const Element* elements, size_t count);
    void addRays(engine::Vec2 at);
    void addPanel(engine::Vec2 at);
    void addPicture(const engine::RefPtr<engine::Sprite>& picture, engine::Vec2 at);
    void askForReview();
    // Message 127 goes out between games while the review flag is set.
    void betweenGames();
    // The replacement for the running scene; nothing happens without one.
    void leaveTo(const engine::RefPtr<engine::Scene>& scene);
    // The versus result's way out: the host leaves the room and the versus data is cleared.
    void leaveMatch();
    void greyRetry();
    engine::Sprite* retry_ = nullptr;
};
