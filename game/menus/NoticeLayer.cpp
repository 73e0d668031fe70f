/*
 * Shows a question, an information box or a short toast over the current screen and carries out
 * the player's answer. The kKinds table maps a notice type to its builder, text and "yes" tag;
 * initNotice runs that builder, and the buttons it registers come back by tag in callback_btn.
 * Toasts have no buttons and close themselves after fading. The constructor raises hGamehandler's
 * noticeOpen and the destructor lowers it, so the flag follows the object's lifetime. Once
 * leaving_ is set, further presses have no effect beyond their sound, since a delayed exit is
 * already on its way.
 */
#include "game/menus/NoticeLayer.h"

#include <cstdio>
#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/scene/Label.h"
#include "engine/services/Settings.h"
#include "game/app/hSound.h"
#include "game/menus/MainScene.h"
#include "game/menus/OverlayParts.h"
#include "game/net/hNetworkManager.h"
#include "game/promo/MoreManager.h"
#include "game/promo/MoreScene.h"
#include "game/puzzle/SavedGame.h"
#include "game/puzzle/hGamehandler.h"
#include "game/scenes/GameFlow.h"
#include "game/scenes/SelectScene.h"
#include "game/store/Balance.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {

// Messages to the host.
enum NoticeMessage {
    MSG_LEAVE_MATCH = 52,
    MSG_REVIEW_PAGE = 103,
    MSG_MORE_GAMES = 104,
    MSG_GAME_END_OPEN = 125,
    MSG_GAME_END_CLOSE = 126,
    MSG_BETWEEN_GAMES = 127,
};
constexpr int kFromMenu = 30;  // the argument that marks a request from the menu

constexpr const char* kFont = "Courier";
// Added to the host's noticeFontSize for the saved-game text.
constexpr int kLoadfileFontBonus = 5;
constexpr float kToastFontSize = 25;
constexpr uint8_t kToastBackOpacity = 150;
constexpr const char* kToastBack = "etc/notice_bg.png";
constexpr Vec2 kToastAt{360, 640};
// Long texts wrap inside their panel instead of running past its edges.
constexpr float kTextMargin = 50;

// Saved-game text: message 7, the saved mode's name (and stage), message 8.
constexpr int kSavedFirstLine = 7, kSavedLastLine = 8;
// The stage is stored from 0 and shown from 1, so a stored 4 reads "Stage 5". The sum is made with
// 1LL, which is why the format needs %lld and why the largest int cannot overflow.
constexpr const char* kSavedFormat = "%s\n[%s] - [Stage %lld]\n%s";
constexpr const char* kSavedChallengeFormat = "%s\n[%s] \n%s";

// The saved mode's name; empty for a mode that is never saved.
const char* savedModeName(int mode) {
    switch (mode) {
        case hGamehandler::kEasy:
            return "Easy";
        case hGamehandler::kNormal:
            return "Normal";
        case hGamehandler::kHard:
            return "Hard";
        case hGamehandler::kChallenge:
            return "Challenge";
        default:
            return "";
    }
}

// Names the layout, not the meaning: Lack is the toast, and the success notice uses it too.
enum class Builder { Question, OneButton, GameEnd, Loadfile, Lack };

// Question and OneButton take both the message and yesTag from here, and Lack takes the message;
// GameEnd and Loadfile set their texts and tags in their own builders. A yesTag of -1 means that
// no button uses it.
struct NoticeKind {
    int type;
    bool dim;
    Builder builder;
    int message;
    int yesTag;
};
constexpr NoticeKind kKinds[] = {
    {NoticeLayer::NOTICE_LACK_HINT, false, Builder::Lack, 0, -1},
    {NoticeLayer::NOTICE_GAME_END, true, Builder::GameEnd, 1, NoticeLayer::TAG_END_APP},
    {NoticeLayer::NOTICE_LEAVE, true, Builder::Question, 2, NoticeLayer::TAG_LEAVE},
    {NoticeLayer::NOTICE_RESTART, true, Builder::Question, 3, NoticeLayer::TAG_RESTART},
    {NoticeLayer::NOTICE_REVIEW, true, Builder::OneButton, 4, NoticeLayer::TAG_REVIEW},
    // The network question keeps the match on "yes"; "no" leaves it.
    {NoticeLayer::NOTICE_NETWORK, true, Builder::Question, 6, NoticeLayer::TAG_CLOSE},
    {NoticeLayer::NOTICE_LOADFILE, true, Builder::Loadfile, kSavedFirstLine, -1},
    {NoticeLayer::NOTICE_LACK_GOLD, false, Builder::Lack, 9, -1},
    {NoticeLayer::NOTICE_SUCCESS, true, Builder::Lack, 10, -1},
};

// Null for a type without a row; initNotice then fails and createNotice returns null to the
// caller.
const NoticeKind* kindOf(int type) {
    for (const auto& k : kKinds)
        if (k.type == type) return &k;
    return nullptr;
}

hNetworkManager* net() {
    return hNetworkManager::SharedInstance();
}
hDataManager* store() {
    return hDataManager::SharedInstance();
}

}  // namespace

// One sprite of a notice: a sheet frame, its centre, z-order, button tag (-1: not a button), and
// whether it sits on the layer rather than in the content.
struct NoticeLayer::Item {
    const char* frame;
    Vec2 at;
    int z;
    int tag;
    bool onLayer;
};

// The width also decides where the text wraps, so a panel and its text should take it from the
// same constant.
struct NoticeLayer::Panel {
    Size size;
    Vec2 at;
};

namespace {
constexpr int kButtonZ = 7, kPanelZ = 2, kTextZ = 0;
constexpr const char* kPanelFrame = "notice.png";
}  // namespace

// The constructor has already raised noticeOpen and played the sound when the type is checked. If
// initNotice fails, dropping the reference destroys the layer, and the destructor lowers the flag
// again.
RefPtr<NoticeLayer> NoticeLayer::createNotice(int type) {
    RefPtr<NoticeLayer> n(new NoticeLayer());
    if (!n->initNotice(type)) return nullptr;
    return n;
}

NoticeLayer::NoticeLayer() {
    hGamehandler::SharedInstance()->noticeOpen = true;
    hSound::SharedInstance()->Sound_Etc(overlay::kPopupSound);
}

NoticeLayer::~NoticeLayer() {
    hGamehandler::SharedInstance()->noticeOpen = false;
}

bool NoticeLayer::initNotice(int type) {
    const NoticeKind* kind = kindOf(type);
    if (!kind || !CButtonSprite::init()) return false;
    // Added before the content so that it lies beneath it; kinds without dim leave the screen at
    // full brightness.
    if (kind->dim) dim_ = overlay::addDimmer(this);
    content_ = addChild(engine::create<Sprite>());
    // Must be set before the builder runs: the question builder reads it to choose the "no" tag,
    // and the toast builder to choose its shop request.
    type_ = type;
    switch (kind->builder) {
        case Builder::Question:
            createNotice(kind->message, 0, kind->yesTag, false);
            break;
        case Builder::OneButton:
            createNotice(kind->message, 0, kind->yesTag, true);
            break;
        case Builder::GameEnd:
            createNoticeGameEnd();
            break;
        case Builder::Loadfile:
            createNoticeLoadfile();
            break;
        case Builder::Lack:
            createNoticeLack(kind->message);
            break;
    }
    return true;
}

void NoticeLayer::addPanel(const Panel& p) {
    auto panel = overlay::panel(kPanelFrame, p.size);
    panel->setPosition(p.at);
    content_->addChild(panel, kPanelZ);
}

void NoticeLayer::addItems(const Item* items, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Item& it = items[i];
        auto s = overlay::frame(it.frame);
        s->setPosition(it.at);
        // Close crosses go on the layer itself, the other sprites into content_ together with the
        // panel.
        Node* parent = it.onLayer ? static_cast<Node*>(this) : content_;
        parent->addChild(s, it.z);
        if (it.tag >= 0) addBtn(s.get(), it.tag);
    }
}

// Leaves kTextMargin free on both sides, so a panel 680 wide wraps its text at 580. The height of
// 0 sets no limit, and the label grows with the number of lines.
void NoticeLayer::addText(const char* text, Vec2 at, float size, float panelWidth) {
    auto label =
        Label::createWithSystemFont(text, kFont, size, {panelWidth - 2 * kTextMargin, 0}, TextHAlign::Center);
    label->setColor(Color3B::black());
    label->setPosition(at);
    addChild(label, kTextZ);
}

void NoticeLayer::createNotice(int message, int unused, int yesTag, bool oneButton) {
    (void)unused;
    static constexpr Panel kPanel{{680, 270}, {360, 580}};
    static constexpr Vec2 kTextAt{360, 609};
    addPanel(kPanel);
    addText(net()->getNotice(message), kTextAt, float(net()->noticeFontSize), kPanel.size.width);
    if (oneButton) {
        const Item items[] = {
            {"oke.png", {360, 497}, kButtonZ, yesTag, false},
            {"close.png", {668, 709}, kButtonZ, TAG_CLOSE, true},
        };
        addItems(items, std::size(items));
    } else {
        // On the network question this button leaves the match, on the other questions it just
        // closes the notice.
        int noTag = type_ == NOTICE_NETWORK ? TAG_LEAVE_MATCH : TAG_CLOSE;
        const Item items[] = {
            {"yese.png", {486, 497}, kButtonZ, yesTag, false},
            {"noe.png", {223, 497}, kButtonZ, noTag, false},
        };
        addItems(items, std::size(items));
    }
}

void NoticeLayer::createNoticeGameEnd() {
    static constexpr Panel kPanel{{640, 350}, {360, 370}};
    static constexpr Item kItems[] = {
        {"noe.png", {170, 256}, kButtonZ, TAG_CLOSE, false},
        {"more.png", {360, 256}, kButtonZ, TAG_MORE_GAMES, false},
        {"yese.png", {550, 256}, kButtonZ, TAG_END_APP, false},
    };
    addPanel(kPanel);
    addItems(kItems, std::size(kItems));
    addText(net()->getNotice(NOTICE_GAME_END), {360, 400}, float(net()->noticeFontSize), kPanel.size.width);
    // Paired with MSG_GAME_END_CLOSE, which is sent when the notice is closed by "no" or by the
    // back key.
    net()->JniMessage(MSG_GAME_END_OPEN, 0);
}

void NoticeLayer::createNoticeLoadfile() {
    static constexpr Panel kPanel{{640, 400}, {360, 490}};
    static constexpr Item kItems[] = {
        {"noe.png", {210, 360}, kButtonZ, TAG_START_AFRESH, false},
        {"yese.png", {510, 360}, kButtonZ, TAG_CONTINUE, false},
        {"close.png", {665, 680}, kButtonZ, TAG_CLOSE, true},
    };
    addPanel(kPanel);
    addItems(kItems, std::size(kItems));

    // Slot 0 of the saved data holds the mode and slot 1 the stage.
    int mode = store()->loadArrayData(ARRAY_SAVEDATA, 0);
    int stage = store()->loadArrayData(ARRAY_SAVEDATA, 1);
    const char* name = savedModeName(mode);
    const char* first = net()->getNotice(kSavedFirstLine);
    const char* last = net()->getNotice(kSavedLastLine);
    // The first snprintf pass only measures, as it has no buffer to write to. Its result leaves
    // out the terminator, so a text of 60 bytes gets a buffer of 61 and is cut back to 60 after
    // the second pass. Both passes must use the same format and arguments, or the text would be
    // cut short or padded.
    int length = mode == hGamehandler::kChallenge
                     ? std::snprintf(nullptr, 0, kSavedChallengeFormat, first, name, last)
                     : std::snprintf(nullptr, 0, kSavedFormat, first, name, stage + 1LL, last);
    std::string text(size_t(length) + 1, '\0');
    if (mode == hGamehandler::kChallenge)
        std::snprintf(text.data(), text.size(), kSavedChallengeFormat, first, name, last);
    else
        std::snprintf(text.data(), text.size(), kSavedFormat, first, name, stage + 1LL, last);
    text.resize(size_t(length));
    addText(text.c_str(), {360, 520}, float(net()->noticeFontSize + kLoadfileFontBonus), kPanel.size.width);
}

void NoticeLayer::createNoticeLack(int message) {
    auto back = Sprite::create(kToastBack);
    back->setPosition(kToastAt);
    back->setOpacity(kToastBackOpacity);
    addChild(back);
    auto label =
        Label::createWithSystemFont(net()->getNotice(message), kFont, kToastFontSize, {}, TextHAlign::Center);
    label->setColor(Color3B::white());
    label->setPosition(kToastAt);
    addChild(label);

    // The layer's opacity reaches its children, so the whole toast fades together.
    setCascadeOpacityEnabled(true);
    // Starts invisible, so that the fade in has something to do and the toast does not flash up
    // first.
    setOpacity(0);
    // The lack toasts ask the pack select for the shop; the success toast withdraws the request.
    bool asksForShop = type_ != NOTICE_SUCCESS;
    // Runs after both fades, 2 * kToastFade after the start, so the request is written when the
    // toast ends and not when it appears. close() comes last because it may destroy the layer.
    auto done = CallFunc::create([this, asksForShop] {
        hGamehandler::SharedInstance()->openShopRequest = asksForShop;
        close();
    });
    runAction(Sequence::create(FadeIn::create(kToastFade), FadeOut::create(kToastFade), done));
}

void NoticeLayer::callback_btn(int tag, Vec2 point) {
    (void)point;
    hSound::SharedInstance()->Sound_Etc(overlay::kButtonSound);
    if (leaving_) return;
    switch (tag) {
        case TAG_END_APP:
            // The store writes its files at every change; the settings store keeps its own until flushed.
            Engine::get().settings().flush();
            Engine::get().director().end();
            break;
        case TAG_LEAVE:
            // Leaving a versus match by choice counts as a lost match and is saved before the host
            // is told. Other modes just return to the menu.
            if (hGamehandler::SharedInstance()->gameMode == hGamehandler::kVersus) {
                store()->saveRecordData(RECORD_MULTILOSE,
                                        creditBalance(store()->loadRecordData(RECORD_MULTILOSE), 1));
                leaveMatch();
            } else {
                returnToMenu();
            }
            break;
        // Comes from the "no" of the network question; unlike TAG_LEAVE, it adds no loss to the
        // record.
        case TAG_LEAVE_MATCH:
            leaveMatch();
            break;
        case TAG_RESTART: {
            // Both slots are cleared before the new board is built, so the old mode and stage are
            // no longer stored when it starts.
            store()->saveArrayData(ARRAY_SAVEDATA, 0, 0);
            store()->saveArrayData(ARRAY_SAVEDATA, 1, 0);
            replaceScene(gameflow::gameSceneFor(hGamehandler::SharedInstance()->gameMode));
            break;
        }
        case TAG_REVIEW:
            net()->JniMessage(MSG_REVIEW_PAGE, 0);
            close();
            break;
        case TAG_CLOSE:
            if (type_ == NOTICE_GAME_END) net()->JniMessage(MSG_GAME_END_CLOSE, 0);
            close();
            break;
        case TAG_MORE_GAMES:
            // Neither branch calls close(): the notice goes away with the replaced scene, or stays
            // open when the host is asked instead.
            if (auto more = MoreManager::getInstance()->isMoreViewOk() ? MoreScene::createScene() : nullptr)
                Engine::get().director().replaceSceneWithFade(more, MoreScene::kFadeSeconds);
            else
                net()->JniMessage(MSG_MORE_GAMES, kFromMenu);
            break;
        case TAG_CONTINUE: {
            // The record is read again rather than remembered from when the text was built. Its
            // mode and stage are put into the handler before the board is created, and they
            // replace the mode of the button pressed in the menu.
            const savedgame::Record saved = savedgame::record();
            if (savedgame::usable(saved)) {
                hGamehandler* handler = hGamehandler::SharedInstance();
                handler->gameMode = saved.mode;
                handler->stageNum = saved.stage;
                replaceScene(gameflow::gameSceneFor(saved.mode));
                break;
            }
            // The record changed while the notice was open into one no board can continue.
            [[fallthrough]];
        }
        case TAG_START_AFRESH: {
            store()->saveArrayData(ARRAY_SAVEDATA, 0, 0);
            store()->saveArrayData(ARRAY_SAVEDATA, 1, 0);
            // A classic mode starts on its stage select, the challenge on its board.
            int mode = hGamehandler::SharedInstance()->gameMode;
            replaceScene(mode == hGamehandler::kChallenge ? gameflow::gameSceneFor(mode)
                                                          : SelectScene::createScene());
            close();
            break;
        }
        default:
            break;
    }
}

// The host is told first, then the local match data is reset, and the way back to the menu starts
// last.
void NoticeLayer::leaveMatch() {
    net()->JniMessage(MSG_LEAVE_MATCH, 0);
    net()->MultiDataInit();
    returnToMenu();
}

void NoticeLayer::returnToMenu() {
    if (store()->loadBaseData(BASE_REVIEWPOPUP)) net()->JniMessage(MSG_BETWEEN_GAMES, 0);
    // Keeps the back key from acting during the delay; leaving_ does the same for the buttons.
    setKeyboardEnabled(false);
    // A second press during the delay would leave (and count a lost match) twice.
    leaving_ = true;
    // The scene change waits kReturnDelay on this layer's own scheduler, so the notice stays on
    // screen until then and is not closed here.
    scheduleOnce([this](float) { replaceScene(MainScene::createScene()); }, kReturnDelay, "return");
}

void NoticeLayer::replaceScene(RefPtr<Scene> scene) {
    // A null scene changes nothing, and the current screen keeps running.
    if (scene) Engine::get().director().replaceScene(scene);
}

void NoticeLayer::close() {
    // This can drop the last reference and run the destructor, which lowers noticeOpen. Code that
    // calls close() must therefore not touch a member afterwards.
    removeFromParent();
}

void NoticeLayer::onKeyReleased(int keyCode, Event* event) {
    if (keyCode != kKeyBack) return;
    // Stopped here so that the same press does not also reach the screen below, where it could
    // open another notice.
    event->stopPropagation();
    hSound::SharedInstance()->Sound_Etc(overlay::kButtonSound);
    if (leaving_) return;
    // The layer closes after a short delay; setting this first makes button taps and further back
    // presses in between do nothing, so the message below is not sent twice.
    leaving_ = true;
    // Back counts as closing, not as "yes" or "no". On the network question this keeps the match,
    // just as "yes" does there.
    if (type_ == NOTICE_GAME_END) net()->JniMessage(MSG_GAME_END_CLOSE, 0);
    scheduleOnce([this](float) { close(); }, overlay::kBackKeyCloseDelay, "close");
}
