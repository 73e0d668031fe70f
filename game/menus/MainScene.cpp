/*
 * Builds the hub screen in init() and then works from two inputs, button presses and a per-frame
 * check. Tables describe the decor, the buttons and the host messages; a button is registered with
 * a tag, and callback_btn turns that tag into a host message, an overlay or a scene change.
 * shownGold_ mirrors the stored balance, so update() can tell when other code has changed the
 * store and redraw the number. The same update takes at most one record from the host's queue. The
 * chosen mode is written to hGamehandler before a scene or notice opens, because the saved-game
 * notice reads it back.
 */
#include "game/menus/MainScene.h"

#include <ctime>
#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/Events.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Clock.h"
#include "game/app/ScenePattern.h"
#include "game/app/hSound.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/PopupLayer.h"
#include "game/menus/TitleWord.h"
#include "game/net/hNetworkManager.h"
#include "game/promo/MoreManager.h"
#include "game/promo/MoreScene.h"
#include "game/puzzle/SavedGameFit.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/GameFlow.h"
#include "game/scenes/SelectScene.h"
#include "game/scenes/SpecialSelectScene.h"
#include "game/shop/ShopLayer.h"
#include "game/shop/addPopupLayer.h"
#include "game/store/Balance.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {

constexpr const char* kButtonSound = "and_sound/button.ogg";

// Overlay and content layers.
constexpr int kDecorZ = -10, kTitleZ = 3, kGoldZ = 4, kButtonZ = 7;
constexpr int kPopupZ = 8, kNoticeZ = 9, kShopZ = 10;

// Host messages.
constexpr int kMenuShownMessage = 123, kServiceArg = 30, kMoreGamesMessage = 104;
constexpr int kStartMessage = 108, kStartArgBase = 20;

// Notice and popup types.
constexpr int kQuitNotice = 1, kSavedGameNotice = 7;
constexpr int kOptionPopup = 1, kGameMenuPopup = 2;
constexpr int kDailyRewardPopup = 0;

// The gold balance: drawn right-aligned; redraws after the first sit two units lower.
constexpr Vec2 kGoldAt{414, 1128}, kGoldRedrawAt{414, 1126};
constexpr const char* kGoldDigits = "coin/coinnum_";
constexpr int kAlignRight = 2;

// A tag goes in through addBtn and comes back in callback_btn. TAG_EASY, TAG_NORMAL and TAG_HARD
// must stay consecutive and in this order, because the mode is computed from the distance to
// TAG_EASY.
enum Tag {
    TAG_BACK = 0,
    TAG_SHOP = 1,
    TAG_OPTION = 2,
    TAG_EASY = 3,
    TAG_NORMAL = 4,
    TAG_HARD = 5,
    TAG_SPECIAL = 6,
    TAG_CHALLENGE = 8,
    TAG_ACHIEVE = 9,
    TAG_LEADER = 10,
    TAG_MORE = 12,
    TAG_SHARE = 13,
    TAG_VIDEO = 14,
    TAG_FACE = 15,
    TAG_GAME_MENU = 17,
};

// Bottom-bar items sit this far above the bottom edge.
constexpr float kBottomGap = 15;
constexpr float kOnBottomBar = -1;  // y of a bottom-bar item: computed from its height

struct Decor {
    const char* frame;
    Vec2 at;
    float scale;
};
constexpr Decor kDecor[] = {
    {"title_0.png", {72, 1010}, 1}, {"mainani.png", {104, 1076}, 1}, {"mainani.png", {476, 812}, 1},
    {"mainani.png", {6, 360}, 2},   {"mainani.png", {216, 143}, 1},  {"mainani.png", {687, 107}, 2},
};

// One x per title tile, in the order of menus::kTitleTileFiles; an added tile needs its own entry
// here, or it would stand at x 0.
constexpr float kLetterX[menus::kTitleTiles] = {121, 188, 254, 322, 387, 450, 519, 593};
constexpr float kLetterY = 956;
constexpr float kHopStep = 0.35f, kHopHalf = 0.175f, kHopHeight = 30, kHopCycle = 3.5f;
constexpr Vec2 kLanguageTitleAt{555, 1055}, kSubtitleAt{380, 866};
constexpr int kKoreanIndex = 1, kJapaneseIndex = 2;

struct MainButton {
    int tag;
    const char* image;
    bool isFile;
    Vec2 at;
    int z;
};
// Two sprites may share a tag and then act as one button: the coin background and the plus both
// open the shop, and both "more" images open the promotion.
constexpr MainButton kButtons[] = {
    {TAG_BACK, "back.png", false, {43, 1130}, kButtonZ},
    {TAG_SHOP, "coinbg.png", false, {361, 1129}, kTitleZ},
    {TAG_SHOP, "plus.png", false, {451, 1127}, kButtonZ},
    {TAG_OPTION, "btn_option.png", false, {677, 1128.5f}, kButtonZ},
    {TAG_EASY, "btn_easy.png", false, {148, 656}, kButtonZ},
    {TAG_NORMAL, "btn_normal.png", false, {363, 656}, kButtonZ},
    {TAG_HARD, "btn_hard.png", false, {583, 656}, kButtonZ},
    {TAG_SPECIAL, "btn_special.png", false, {255, 403}, kButtonZ},
    {TAG_CHALLENGE, "btn_challenge.png", false, {471, 404}, kButtonZ},
    {TAG_ACHIEVE, "btn_achieve.png", false, {90, 188}, kButtonZ},
    {TAG_LEADER, "btn_leader.png", false, {360, 188}, kButtonZ},
    {TAG_MORE, "etc/moregames.png", true, {630, 188}, kButtonZ},
    {TAG_MORE, "etc/more_720x1280.png", true, {87, kOnBottomBar}, kButtonZ},
    {TAG_SHARE, "bottomshare.png", false, {259.2f, kOnBottomBar}, kButtonZ},
    {TAG_GAME_MENU, "bottompad.png", false, {648, kOnBottomBar}, kButtonZ},
};
constexpr float kBannerX = 453.6f;
constexpr const char* kVideoBanner = "etc/youtube_720x1280.png";
constexpr const char* kFaceBanner = "bottomface.png";

// Service buttons: each only tells the host.
struct ServiceMessage {
    int tag;
    int code;
};
// callback_btn searches this table before its switch, so a tag listed here needs no case there and
// would never reach one.
constexpr ServiceMessage kServiceMessages[] = {
    {TAG_ACHIEVE, 120}, {TAG_LEADER, 121}, {TAG_SHARE, 101}, {TAG_VIDEO, 99}, {TAG_FACE, 102},
};

hDataManager* store() {
    return hDataManager::SharedInstance();
}
hNetworkManager* host() {
    return hNetworkManager::SharedInstance();
}

RefPtr<Sprite> frame(const char* name) {
    return Sprite::createWithSpriteFrameName(name);
}
// With isFile the name is an image file of its own; without it the name is a sprite sheet frame.
RefPtr<Sprite> imageSprite(const char* name, bool isFile) {
    return isFile ? Sprite::create(name) : frame(name);
}

// Packs the local date into one number that grows with the calendar, so days compare with a plain
// >=. tm_year counts from 1900 and tm_mon from 0: 9 March 2025 arrives as 125, 2, 9 and gives
// 20250309.
int todayNumber() {
    std::tm t = Engine::get().clock().localTime();
    return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

}  // namespace

RefPtr<Scene> MainScene::createScene() {
    return app::makeScene<MainScene>();
}

// createMainBtn draws the balance before dailyHintCheck can raise it; the first update() then
// finds the store changed and redraws. Without scheduleUpdate neither the balance nor the host's
// records would be followed.
bool MainScene::init() {
    if (!CButtonSprite::init()) return false;
    app::placeBackground(this, Sprite::createWithSpriteFrameName("bg.png"), kDecorZ);
    auto bar = frame("bar.png");
    bar->setPosition(360, bar->getContentSize().height / 2);
    addChild(bar, kTitleZ);

    mainAnimation();
    createMainBtn();
    dailyHintCheck();
    hSound::SharedInstance()->Sound_StopBg();
    host()->JniMessage(kMenuShownMessage, 0);
    scheduleUpdate();
    return true;
}

void MainScene::mainAnimation() {
    for (const Decor& d : kDecor) {
        auto s = frame(d.frame);
        s->setPosition(d.at);
        s->setScale(d.scale);
        addChild(s, kDecorZ);
    }

    int language = host()->languageIndex;
    // Other languages get an empty sprite, so the placing below needs no branch.
    RefPtr<Sprite> title = language == kKoreanIndex     ? frame("kr/title.png")
                           : language == kJapaneseIndex ? frame("jp/title.png")
                                                        : engine::create<Sprite>();
    title->setPosition(kLanguageTitleAt);
    addChild(title, kTitleZ);

    // Every letter's cycle lasts kHopCycle, so the hops keep running left to right.
    for (int k = 1; k <= menus::kTitleTiles; ++k) {
        auto letter = imageSprite(menus::kTitleTileFiles[k - 1], true);
        letter->setPosition(kLetterX[k - 1], kLetterY);
        addChild(letter, kTitleZ);
        float lead = kHopStep * float(k);
        // Letter k waits 0.35 * k seconds, hops for 0.35 and rests for what is left of 3.5: letter
        // 1 rests 2.8 seconds, letter 8 waits 2.8 and rests 0.35. One letter lands just as the
        // next takes off. The rest reaches zero at a ninth letter, so a word longer than that
        // needs a longer cycle.
        letter->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(lead), MoveBy::create(kHopHalf, {0, kHopHeight}),
            MoveBy::create(kHopHalf, {0, -kHopHeight}), DelayTime::create(kHopCycle - 2 * kHopHalf - lead))));
    }

    auto subtitle = frame("title_sub.png");
    subtitle->setPosition(kSubtitleAt);
    addChild(subtitle, kTitleZ);
}

void MainScene::createMainBtn() {
    auto place = [this](RefPtr<Sprite> s, int tag, Vec2 at, int z) {
        // Half the height is added because the position is the sprite's centre: an image 90 high
        // goes to y 60, which leaves its lower edge at 15. The exact float comparison works
        // because the marker is copied from the table and never computed.
        if (at.y == kOnBottomBar) at.y = kBottomGap + s->getContentSize().height / 2;
        s->setPosition(at);
        addBtn(addChild(s, z), tag);
    };
    for (const MainButton& b : kButtons) place(imageSprite(b.image, b.isFile), b.tag, b.at, b.z);

    // The bottom banner alternates between the two on every build.
    hGamehandler* handler = hGamehandler::SharedInstance();
    // The field names the banner for this build and is then set for the next one. Reading
    // kBannerVideo shows the video banner and stores kBannerFace; any other value shows the face
    // banner and stores kBannerVideo.
    bool video = handler->mainBanner == kBannerVideo;
    handler->mainBanner = video ? kBannerFace : kBannerVideo;
    place(video ? imageSprite(kVideoBanner, true) : frame(kFaceBanner), video ? TAG_VIDEO : TAG_FACE,
          {kBannerX, kOnBottomBar}, kButtonZ);

    // shownGold_ has to be filled first, since showGold draws the field and does not read the
    // store.
    shownGold_ = store()->loadGameData(GAME_GOLD);
    showGold(kGoldAt);
}

// Grants nothing while the stored date is today or later, so turning the clock back earns nothing
// until the date passes the stored one. The count picks the amount modulo 7: a count of 6 pays 100
// and stores 7, and the next grant finds 7 % 7 = 0, pays 5 and stores 1.
void MainScene::dailyHintCheck() {
    int today = todayNumber();
    if (int(store()->loadTimeData(TIME_HINTDAY)) >= today) return;
    int daily = store()->loadGameData(GAME_DAILY);
    int d = daily % 7;  // a negative count gives a negative day, which adds nothing
    int gold = creditBalance(store()->loadGameData(GAME_GOLD), d >= 0 ? kDailyGold[d] : 0);
    // The date, the new balance and the next count go to the store in one call before the popup
    // opens, so the grant does not depend on the popup being made.
    store()->saveDailyReward(unsigned(today), gold, d + 1);
    openOverlay(addPopupLayer::createAddPopup(kDailyRewardPopup), kPopupZ);
}

// Creators such as NoticeLayer::createNotice return null for a type they don't know; the menu then
// simply stays as it is.
void MainScene::openOverlay(const RefPtr<Node>& overlay, int z) {
    if (overlay) addChild(overlay, z);
}

// The number is rebuilt rather than edited. goldSprite_ is a plain pointer to a child that the
// scene graph keeps alive, so it must be replaced whenever that child is removed; it is null
// before the first call.
void MainScene::showGold(Vec2 at) {
    if (goldSprite_) goldSprite_->removeFromParent();
    auto gold = hGamehandler::SharedInstance()->createNumSprite(shownGold_, kGoldDigits, kAlignRight, 0);
    gold->setPosition(at);
    goldSprite_ = addChild(gold, kGoldZ);
}

void MainScene::addGold(int gold) {
    // Adds to the stored balance, not to shownGold_, which can lag behind the store until the next
    // update(). As shownGold_ takes the new sum too, update() finds no difference afterwards and
    // does not draw it again.
    shownGold_ = creditBalance(store()->loadGameData(GAME_GOLD), gold);
    showGold(kGoldRedrawAt);
    store()->saveGameData(GAME_GOLD, shownGold_);
}

void MainScene::callback_btn(int tag, Vec2) {
    hSound::SharedInstance()->Sound_Etc(kButtonSound);
    for (const ServiceMessage& m : kServiceMessages) {
        if (m.tag == tag) return host()->JniMessage(m.code, kServiceArg);
    }
    switch (tag) {
        case TAG_BACK:
            return openOverlay(NoticeLayer::createNotice(kQuitNotice), kNoticeZ);
        case TAG_SHOP: {
            auto shop = engine::create<ShopLayer>();
            shop->createShop(ShopLayer::PAGE_GOLD);
            return openOverlay(shop, kShopZ);
        }
        case TAG_OPTION:
            return openOverlay(PopupLayer::createPopup(kOptionPopup), kPopupZ);
        case TAG_GAME_MENU:
            return openOverlay(PopupLayer::createPopup(kGameMenuPopup), kPopupZ);
        case TAG_EASY:
        case TAG_NORMAL:
        case TAG_HARD:
            // TAG_HARD, for instance, gives kEasy + 2, so the mode constants must run in the same
            // order as the tags.
            return startClassic(hGamehandler::kEasy + (tag - TAG_EASY));
        case TAG_SPECIAL:
            return startSpecial();
        case TAG_CHALLENGE:
            return startChallenge();
        case TAG_MORE:
            return openMoreGames();
        default:
            return;
    }
}

// settle() runs first, so the record read here is the one it leaves behind. The answer is false
// when no mode is stored, when the record is unusable, or when it does not fit its puzzle; in that
// last case this method leaves the record stored.
bool MainScene::savedGameToOffer() {
    savedgame::settle();
    const savedgame::Record saved = savedgame::record();
    if (saved.mode == hGamehandler::kNone) return false;
    if (!savedgame::usable(saved)) {
        savedgame::drop();  // a record no board can continue: as if none were kept
        return false;
    }
    return savedgame::fitsItsPuzzle();
}

void MainScene::startClassic(int mode) {
    // Set before the check because the notice relies on it. If Hard is pressed while an Easy game
    // is saved, "yes" continues the Easy game, while "no" reads gameMode and opens the stage
    // select for Hard.
    hGamehandler::SharedInstance()->gameMode = mode;
    if (savedGameToOffer()) {
        return openOverlay(NoticeLayer::createNotice(kSavedGameNotice), kNoticeZ);
    }
    host()->JniMessage(kStartMessage, kStartArgBase + mode);
    Engine::get().director().replaceScene(SelectScene::createScene());
}

// This mode asks no saved-game question and goes straight to its select screen.
void MainScene::startSpecial() {
    hGamehandler::SharedInstance()->gameMode = hGamehandler::kSpecial;
    host()->JniMessage(kStartMessage, kStartArgBase + hGamehandler::kSpecial);
    Engine::get().director().replaceScene(SpecialSelectScene::createScene());
}

// Works like startClassic, but a new challenge has no stage to choose, so it opens its board
// directly.
void MainScene::startChallenge() {
    hGamehandler::SharedInstance()->gameMode = hGamehandler::kChallenge;
    if (savedGameToOffer()) {
        return openOverlay(NoticeLayer::createNotice(kSavedGameNotice), kNoticeZ);
    }
    host()->JniMessage(kStartMessage, kStartArgBase + hGamehandler::kChallenge);
    Engine::get().director().replaceScene(gameflow::gameSceneFor(hGamehandler::kChallenge));
}

// The host is asked instead both when the promotion view is not ready and when its scene could not
// be made.
void MainScene::openMoreGames() {
    RefPtr<Scene> more = MoreManager::getInstance()->isMoreViewOk() ? MoreScene::createScene() : nullptr;
    if (!more) return host()->JniMessage(kMoreGamesMessage, kServiceArg);
    Engine::get().director().replaceSceneWithFade(more, MoreScene::kFadeSeconds);
}

// Comparing with the store every frame catches changes made elsewhere, such as the daily grant,
// without those places having to know this scene.
void MainScene::update(float) {
    int gold = store()->loadGameData(GAME_GOLD);
    if (gold != shownGold_) {
        shownGold_ = gold;
        showGold(kGoldRedrawAt);
    }
    takeHostRecord();
}

// Handles one record per frame. Breaking out of the switch removes the record from the queue;
// returning leaves it at the front for whoever it concerns, and this screen then sees the same
// record again on the next frame.
void MainScene::takeHostRecord() {
    hNetworkManager* net = host();
    MessageStack* record = net->frontMessage();
    if (!record) return;
    switch (record->message) {
        case STACK_QUEUE_RESET:
        case STACK_LEFT:
        case STACK_DISCONNECTED:
        case STACK_ROOM_ERROR:
            setTouchEnabled(true);
            setKeyboardEnabled(true);
            break;
        case STACK_W:
        case STACK_OPPONENT_LEFT:
            break;
        case STACK_ROOM_CONNECTED:
            Engine::get().director().replaceScene(gameflow::gameSceneFor(hGamehandler::kVersus));
            break;
        case STACK_PURCHASE:
            if (hGamehandler::SharedInstance()->shopOpen) return;  // the shop credits it
            // value1 indexes the product table; a record with an index outside it credits nothing
            // but is still removed.
            if (record->value1 >= 0 && record->value1 < kShopProductCount)
                addGold(kShopProducts[record->value1].gold);
            break;
        case STACK_REWARD:
            // The amount lies in the network manager, not in the record. It is credited, confirmed
            // to the host and then zeroed, so a later reward record cannot pay the same gold
            // again.
            if (net->rewardGold >= 1) {
                addGold(net->rewardGold);
                net->JniMessage(HOST_REWARD_CREDITED, net->rewardGold);
                net->rewardGold = 0;
            }
            break;
        default:
            return;  // another screen's record
    }
    net->popMessage();
}

void MainScene::onKeyReleased(int keyCode, Event* e) {
    if (keyCode != kKeyBack) return;
    // The key is used up here even when an overlay is open; in that case the press only makes the
    // button sound, and no second notice is stacked on the first.
    e->stopPropagation();
    hSound::SharedInstance()->Sound_Etc(kButtonSound);
    const hGamehandler* handler = hGamehandler::SharedInstance();
    if (handler->noticeOpen || handler->popupOpen || handler->shopOpen) return;
    openOverlay(NoticeLayer::createNotice(kQuitNotice), kPopupZ);
}
