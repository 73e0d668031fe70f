/*
 * Shows the outcome of a finished game above the board and carries out the button the player
 * picks. A create function for the kind of game must follow create(): it plays the sound, places
 * sprites from the element tables and registers those with a tag as buttons. Presses arrive in
 * callback_btn, which reads the mode and stage from hGamehandler and replaces the scene. Versus
 * results also save the win or loss and poll the room connection in update, so that the retry
 * button goes grey when the connection changes.
 */
#include "game/scenes/ResultLayer.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "game/app/hSound.h"
#include "game/menus/MainScene.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/OverlayParts.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/GameFlow.h"
#include "game/scenes/ModeSceneParts.h"
#include "game/scenes/SpecialSelectScene.h"
#include "game/store/Balance.h"
#include "game/store/hDataManager.h"

using namespace engine;

struct ResultLayer::Element {
    const char* frame;
    Vec2 at;
    int z;
    int button;  // 0: not a button
};

namespace {

constexpr const char* kResultSound = "and_sound/result.ogg";
constexpr const char* kButtonSound = "and_sound/button.ogg";
constexpr int kMessageShare = 101, kShareFromGame = 30;
constexpr int kMessageBetweenGames = 127;
constexpr int kMessageLeaveMatch = 52, kMessageRecord = 54, kMessageRematch = 55;
constexpr const char* kWinSound = "and_sound/net_win.ogg";
constexpr const char* kLoseSound = "and_sound/net_lose.ogg";
constexpr uint8_t kGreyOpacity = 100;
constexpr float kRewardPulseScale = 1.05f, kRewardPulseSeconds = 0.4f;
constexpr int kRewardZ = 4;

constexpr float kRaysTurnSeconds = 6;
constexpr int kRaysZ = -10, kPanelZ = 2, kPictureZ = 4, kPictureFrameZ = 3;
constexpr Size kPanelSize{369, 390};
constexpr int kReviewNoticeZ = 9;
// Stages cleared in all three difficulties before the review is asked for.
constexpr int kReviewAfterClears = 3;

// The between-games counter grows by the difficulty of the stage just played; from this value on the
// host hears about it.
constexpr int kReviewCounterDue = 10;
// Starting from zero, one hard stage reaches kReviewCounterDue at once, two normal ones do (5 +
// 5), and easy stages need four (3, 6, 9, 12).
int reviewStep(int mode) {
    switch (mode) {
        case hGamehandler::kNormal:
            return 5;
        case hGamehandler::kHard:
            return 10;
        default:
            return 3;
    }
}

constexpr Vec2 kClassicRaysAt{360, 780}, kClassicPanelAt{360, 675}, kClassicPictureAt{360, 660};

constexpr Vec2 kChallengeRaysAt{360, 855}, kChallengePanelAt{360, 750}, kChallengePictureAt{360, 730};

struct Place {
    const char* label;
    Vec2 labelAt;
    _iRecordKey record;
    float timeY;
};
constexpr Place kPlaces[] = {
    {"challenge_0.png", {277, 475}, RECORD_CHALLENGE_1ST, 464},
    {"challenge_1.png", {282, 425}, RECORD_CHALLENGE_2ND, 424},
    {"challenge_2.png", {284, 385}, RECORD_CHALLENGE_3RD, 384},
};
constexpr int kPlaceZ = 3;
constexpr float kPlaceTimeRightX = 438, kPlaceTimeStep = 14;

hDataManager* store() {
    return hDataManager::SharedInstance();
}
hNetworkManager* net() {
    return hNetworkManager::SharedInstance();
}

constexpr int kNone = 0;
// clang-format off
constexpr ResultLayer::Element kClassicElements[] = {
    {"clear.png",        {360, 896}, 4, kNone},
    {"result_share.png", {517, 808}, 7, ResultLayer::TAG_SHARE},
    {"resultbar.png",    {360, 846}, 3, kNone},
    {"result_menu.png",  {196, 357}, 7, ResultLayer::TAG_MENU},
    {"result_retry.png", {360, 355}, 7, ResultLayer::TAG_RETRY},
};
constexpr ResultLayer::Element kClassicNext = {"result_next.png", {527, 356}, 7, ResultLayer::TAG_NEXT};
constexpr ResultLayer::Element kChallengeElements[] = {
    {"resultbar.png",    {360, 907}, 3, kNone},
    {"clear.png",        {360, 970}, 3, kNone},
    {"result_share.png", {508, 880}, 7, ResultLayer::TAG_SHARE},
    {"result_menu.png",  {224, 245}, 7, ResultLayer::TAG_MENU},
    {"result_retry.png", {495, 245}, 7, ResultLayer::TAG_RETRY},
};
constexpr ResultLayer::Element kVersusLostElements[] = {
    {"multi_lose.png",   {360, 664},   3, kNone},
};
constexpr ResultLayer::Element kVersusWonElements[] = {
    {"multi_win.png",    {360, 775},   3, kNone},
    {"result_share.png", {513, 821.5f}, 7, ResultLayer::TAG_SHARE},
    {"result_bg.png",    {357, 615},   3, kNone},
};
constexpr ResultLayer::Element kVersusMenu = {"result_menu.png", {224, 400}, 7, ResultLayer::TAG_MENU};
// It has no button tag because createMultiResult registers the press itself, and only while the
// room is connected.
constexpr ResultLayer::Element kVersusRetry = {"result_retry.png", {495, 400}, 7, kNone};
constexpr Vec2 kRewardAt{360, 620};
// clang-format on
}  // namespace

RefPtr<ResultLayer> ResultLayer::create() {
    return engine::create<ResultLayer>();
}

bool ResultLayer::init() {
    if (!CButtonSprite::init()) return false;
    dimmer = overlay::addDimmer(this);
    // Needed for update to run at all; versus results rely on it to notice a change in the room.
    scheduleUpdate();
    return true;
}

void ResultLayer::addElements(const Element* elements, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Element& e = elements[i];
        auto sprite = overlay::frame(e.frame);
        sprite->setPosition(e.at);
        addChild(sprite, e.z);
        // Only elements with a tag react to a press. That is why kNone must stay 0 and no button
        // may use 0 as its tag.
        if (e.button) addBtn(sprite.get(), e.button);
    }
}

void ResultLayer::addRays(Vec2 at) {
    auto rays = overlay::frame("reeffect.png");
    rays->setPosition(at);
    rays->runAction(RepeatForever::create(RotateBy::create(kRaysTurnSeconds, 360)));
    addChild(rays, kRaysZ);
}

void ResultLayer::addPanel(Vec2 at) {
    auto panel = overlay::panel("popup.png", kPanelSize);
    panel->setPosition(at);
    addChild(panel, kPanelZ);
}

void ResultLayer::addPicture(const RefPtr<Sprite>& picture, Vec2 at) {
    auto frame = overlay::frame("clearbg.png");
    frame->setPosition(at);
    addChild(frame, kPictureFrameZ);
    // Without a picture just the outer frame is drawn; the base that goes behind the picture is
    // left out as well.
    if (!picture) return;
    picture->setPosition(at);
    addChild(picture, kPictureZ);
    auto base = overlay::frame("result_0.png");
    base->setPosition(at);
    addChild(base, kPictureFrameZ);
}

void ResultLayer::createClassicResult(const RefPtr<Sprite>& picture) {
    hSound::SharedInstance()->Sound_Etc(kResultSound);
    addRays(kClassicRaysAt);
    addPanel(kClassicPanelAt);
    addElements(kClassicElements, std::size(kClassicElements));
    // The last classic stage has no successor, so its result offers no next button. callback_btn
    // relies on this and raises stageNum without a check of its own.
    if (hGamehandler::SharedInstance()->stageNum != kLastClassicStage) addElements(&kClassicNext, 1);
    addPicture(picture, kClassicPictureAt);
    askForReview();
}

void ResultLayer::askForReview() {
    if (store()->loadBaseData(BASE_REVIEWPOPUP)) return;
    // The three counts are added up, so two easy stages and one hard stage are enough to reach
    // kReviewAfterClears.
    int cleared = store()->stageClearCount(ARRAY_EASY) + store()->stageClearCount(ARRAY_NORMAL) +
                  store()->stageClearCount(ARRAY_HARD);
    if (cleared < kReviewAfterClears) return;
    if (auto notice = NoticeLayer::createNotice(NoticeLayer::NOTICE_REVIEW)) addChild(notice, kReviewNoticeZ);
    // Set even when no notice could be created, so the question comes up at most once. The same
    // flag also lets the between-games messages through.
    store()->saveBaseData(BASE_REVIEWPOPUP, true);
}

void ResultLayer::createChallengeResult(const RefPtr<Sprite>& picture) {
    hSound::SharedInstance()->Sound_Etc(kResultSound);
    addRays(kChallengeRaysAt);
    addPanel(kChallengePanelAt);
    addElements(kChallengeElements, std::size(kChallengeElements));
    for (const Place& place : kPlaces) {
        auto label = overlay::frame(place.label);
        label->setPosition(place.labelAt);
        addChild(label, kPlaceZ);
        // The rightmost glyph sits at x = 438 and the other seven follow in steps of 14, so the
        // leftmost one is at 438 - 7 * 14 = 340, clear of the place label's centre.
        modescene::addClock(this, store()->loadRecordData(place.record),
                            {"challenge/resultnum_%d.png",
                             "challenge/resultnum_colon.png",
                             {kPlaceTimeRightX, place.timeY},
                             kPlaceTimeStep,
                             1.0f,
                             kPlaceZ});
    }
    addPicture(picture, kChallengePictureAt);
}

void ResultLayer::createMultiResult(int gameResult) {
    // Switches update, the menu and retry buttons and the back key to their versus behaviour.
    resultKind = kKindVersus;
    const int wins = store()->loadRecordData(RECORD_MULTIWIN);
    const int losses = store()->loadRecordData(RECORD_MULTILOSE);
    // Both totals were read before this match is counted, so the message carries the record as it
    // stood until now. The branch below then stores one of them raised by one.
    net()->JniMessage(kMessageRecord, wins, losses);
    hGamehandler::SharedInstance()->multiResultShown = true;
    if (gameResult == kVersusWon) {
        hSound::SharedInstance()->Sound_Etc(kWinSound);
        store()->saveRecordData(RECORD_MULTIWIN, creditBalance(wins, 1));
        addElements(kVersusWonElements, std::size(kVersusWonElements));
        auto reward = overlay::frame("reward.png");
        reward->setPosition(kRewardAt);
        // Grows for 0.4 seconds and shrinks back to full size for 0.4, a pulse of 0.8 seconds that
        // repeats while the sprite exists.
        reward->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(kRewardPulseSeconds, kRewardPulseScale),
                                                   ScaleTo::create(kRewardPulseSeconds, 1))));
        addChild(reward, kRewardZ);
        store()->saveGameData(GAME_GOLD, creditBalance(store()->loadGameData(GAME_GOLD), kVersusWinGold));
    } else {
        hSound::SharedInstance()->Sound_Etc(kLoseSound);
        store()->saveRecordData(RECORD_MULTILOSE, creditBalance(losses, 1));
        addElements(kVersusLostElements, std::size(kVersusLostElements));
    }
    addElements(&kVersusMenu, 1);
    auto retry = overlay::frame(kVersusRetry.frame);
    retry->setPosition(kVersusRetry.at);
    // The pointer is kept so that greyRetry can dim this sprite later. In the other result kinds
    // it is not set.
    retry_ = addChild(retry, kVersusRetry.z);
    // The room as it is now; the retry follows it from here on.
    roomState = net()->roomConnected;
    if (roomState)
        addBtn(retry_, TAG_RETRY);
    else
        retry_->setOpacity(kGreyOpacity);
}

void ResultLayer::update(float) {
    // Compares with the last known state, so the work is done once per change and not on every
    // frame. Any change turns the button grey, and a room that connects again does not bring it
    // back.
    if (resultKind != kKindVersus || net()->roomConnected == roomState) return;
    greyRetry();
    roomState = net()->roomConnected;
}

void ResultLayer::greyRetry() {
    if (!retry_) return;
    retry_->setOpacity(kGreyOpacity);
    // Dimming alone would leave the sprite pressable; taking it off the button list is what stops
    // further presses.
    removeBtn(TAG_RETRY);
}

void ResultLayer::leaveMatch() {
    net()->JniMessage(kMessageLeaveMatch, 0);
    net()->MultiDataInit();
}

void ResultLayer::betweenGames() {
    // The host hears nothing between games until the review question has been put to the player.
    if (store()->loadBaseData(BASE_REVIEWPOPUP)) net()->JniMessage(kMessageBetweenGames, 0);
}

void ResultLayer::leaveTo(const RefPtr<Scene>& scene) {
    // With no scene to go to, the result screen simply stays open.
    if (scene) Engine::get().director().replaceScene(scene);
}

void ResultLayer::callback_btn(int tag, Vec2) {
    hSound::SharedInstance()->Sound_Etc(kButtonSound);
    hGamehandler* handler = hGamehandler::SharedInstance();
    const int mode = handler->gameMode;
    switch (tag) {
        case TAG_MENU:
            if (resultKind == kKindVersus) leaveMatch();
            Engine::get().director().replaceScene(MainScene::createScene());
            break;
        case TAG_RETRY:
            if (resultKind == kKindVersus) {
                // Disabled before the request goes out, so a second tap cannot ask for another
                // rematch. The scene is not replaced here.
                greyRetry();
                net()->JniMessage(kMessageRematch, 0);
            } else {
                // Classic stages send no message on a retry; their share of it runs through the
                // counter under the next button.
                if (mode == hGamehandler::kSpecial || mode == hGamehandler::kChallenge) betweenGames();
                leaveTo(gameflow::gameSceneFor(mode));
            }
            break;
        case TAG_SHARE:
            net()->JniMessage(kMessageShare, kShareFromGame);
            break;
        case TAG_NEXT:
            if (mode == hGamehandler::kSpecial) {
                betweenGames();
                // Raised before the selection scene is created, so that the request is already in
                // place when that scene is built.
                handler->openPackageRequest = true;
                leaveTo(SpecialSelectScene::createScene());
            } else {
                int counter = store()->loadGameData(GAME_REVIEW) + reviewStep(mode);
                // A stored 8 plus a normal stage gives 13, which is due: the message is sent and
                // the counter starts again from 0. If the review question has not been asked yet,
                // 13 is saved instead and the count keeps growing until it has.
                if (counter >= kReviewCounterDue && store()->loadBaseData(BASE_REVIEWPOPUP)) {
                    net()->JniMessage(kMessageBetweenGames, 0);
                    counter = 0;
                }
                store()->saveGameData(GAME_REVIEW, counter);
                // The stage must move on before gameSceneFor runs, because the new scene reads its
                // stage from hGamehandler.
                handler->stageNum += 1;
                leaveTo(gameflow::gameSceneFor(mode));
            }
            break;
        default:
            break;
    }
}

void ResultLayer::onKeyReleased(int keyCode, Event* e) {
    if (keyCode != kKeyBack) return;
    // Keeps the key from travelling on to the game scene below, whose own handler could open the
    // pause popup under the result.
    if (e) e->stopPropagation();
    hSound::SharedInstance()->Sound_Etc(kButtonSound);
    Engine::get().director().replaceScene(MainScene::createScene());
    if (resultKind == kKindVersus) leaveMatch();
}
