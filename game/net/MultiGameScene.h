// The versus match: the board of the three small random puzzles, the start screen with both players'
// cards, the top bar with both players' progress markers and the match clock, and the host's match
// records (start, the opponent's changes and solves, leaving, lost connection).
//
// Host-facing side, for a host that forms the rooms: before record 202 ("c") the host delivers the
// opponent's name, country, record and stage numbers; one second after the scene is shown it sends
// message 51 and from then on reads the queue: 203 starts the match, 204 draws an opponent cell, 211
// reports the opponent's solves, 205/207/209 end or question the match, 202/206 start a new one. The
// player's side goes out as 53 (cell, 10 or 0) for each changed cell and 61 (k) for each solve.
#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/puzzle/GameUI.h"

class MultiGameScene : public GameUI {
public:
    static constexpr int kGames = 3;
    // Outgoing messages.
    static constexpr int kMessageReady = 51, kMessageCellChange = 53, kMessageSolved = 61;
    // The start is awaited this long after the ready message before the network notice shows.
    static constexpr float kStartTimeout = 15.0f;
    // A report that the player left waits this long after the ready message before it is acted on.
    static constexpr float kLeftGate = 0.5f;
    static constexpr float kReadyDelay = 1.0f;
    // The name of the network notice raised by the start timeout.
    static constexpr const char* kNetworkNoticeName = "networkerror";
    // Tags of the match clock's glyphs: minute tens and ones, second tens and ones.
    static constexpr int kClockTags[4] = {21, 22, 23, 24};

    static engine::RefPtr<engine::Scene> createScene();

    ~MultiGameScene() override;
    bool init() override;
    void onKeyReleased(int keyCode, engine::Event* e) override;
    void update(float dt) override;

    void createMultiStart();
    void createGameScene();
    void createVs();
    void updateGame(float dt);
    void timer(float dt);
    // Draws one cell of a miniature board on a progress marker; cells outside the board are ignored.
    void changeTopSpr(engine::Sprite* marker, int cell, int state);

    void refreshTopSprite(int index, int state) override;
    void inputData(float x, float y, int index, int startState) override;
    void setTile() override;
    void gameResult() override;

    // Fields, in their own order.
    engine::Node* startLayer = nullptr;
    float waitClock = 0;
    engine::Sprite* myMarks[kGames] = {};
    engine::Sprite* enemyMarks[kGames] = {};
    int myGame = 0;
    int enemyGame = 0;
    bool matchStarted = false;
    bool acceptMessages = false;

    // A flag image for a country code; codes that are not plain letters, and codes without an image,
    // get "nationflag/none.png".
    static engine::RefPtr<engine::Sprite> createFlag(const std::string& code);

private:
    void addNetworkNotice(const char* name);
    void showResult(int outcome);
    void smile(engine::Sprite* marker);
    // Moves on to the next puzzle of the match.
    void nextGame();
    // The rest of a stroke that solved a puzzle must not reach the next one; set until the next frame.
    bool strokeHandedOver_ = false;
};
