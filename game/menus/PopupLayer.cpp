/*
 * Builds one of three faces on a common base, a dimmer and a content node, and answers button
 * presses in one callback. createPopup constructs the layer and lets initPopup pick the face.
 * Pause and option lay out their buttons from item tables and then mark the chosen pad; the game
 * menu slides its items in and follows the sign-in state through updateGame. A press goes through
 * the pad table, the host table and then a switch. The slide out and the back key share closing_,
 * so neither can start once the other has.
 */
#include "game/menus/PopupLayer.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/scene/Label.h"
#include "engine/services/Audio.h"
#include "game/app/hSound.h"
#include "game/consent/GDPRPopup.h"
#include "game/consent/GdprManager.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/OverlayParts.h"
#include "game/menus/TitleWord.h"
#include "game/net/hNetworkManager.h"
#include "game/puzzle/hGamehandler.h"
#include "game/store/hDataManager.h"

using namespace engine;

namespace {

// Request codes passed to JniMessage. The sign-in pair is not in kHostButtons because the code to
// send depends on signedIn at the moment of the press.
enum PopupMessage {
    MSG_FACE = 102,
    MSG_REVIEW_PAGE = 103,
    MSG_SIGN_IN = 105,
    MSG_SIGN_OUT = 106,
    MSG_INFO = 112,
    MSG_REWARD = 117,
    MSG_ACHIEVEMENTS = 120,
    MSG_LEADERBOARDS = 121,
};
constexpr int kFromSlide = 31;  // the argument that marks a request from the game menu

constexpr int kPanelZ = 2, kTitleZ = 3, kButtonZ = 7;
constexpr const char* kPanelFrame = "popup.png";
constexpr const char* kSoundOn = "btn_soundon.png";
constexpr const char* kSoundOff = "btn_soundoff.png";
constexpr const char* kSignIn = "slide_signin.png";
constexpr const char* kSignOut = "slide_signout.png";

// The three pads: the stored "gamePad" value, the button's tag and its frames.
struct PadButton {
    int gamePad;
    int tag;
    const char* frame;
    const char* chosenFrame;
};
// The stored value runs opposite to the tags: the pen pad is stored as 2 but has tag 0, drag is
// stored as 0 but has tag 2. Saving a tag in place of gamePad would swap these two.
constexpr PadButton kPads[] = {
    {2, PopupLayer::TAG_PENPAD, "btn_penpad_0.png", "btn_penpad_1.png"},
    {1, PopupLayer::TAG_GAMEPAD, "btn_gamepad_0.png", "btn_gamepad_1.png"},
    {0, PopupLayer::TAG_DRAG, "btn_drag_0.png", "btn_drag_1.png"},
};

// Host requests of the option and game-menu buttons.
struct HostButton {
    int tag;
    int code;
    int argument;
};
constexpr HostButton kHostButtons[] = {
    {PopupLayer::TAG_REVIEW, MSG_REVIEW_PAGE, 0},
    {PopupLayer::TAG_REWARD, MSG_REWARD, 0},
    {PopupLayer::TAG_FACE, MSG_FACE, 0},
    {PopupLayer::TAG_INFO, MSG_INFO, 0},
    {PopupLayer::TAG_ACHIEVE, MSG_ACHIEVEMENTS, kFromSlide},
    {PopupLayer::TAG_LEADER, MSG_LEADERBOARDS, kFromSlide},
};

// The game menu's two language-dependent items, by the host's language index; the first entry
// stands for every index not listed.
struct SlideLanguage {
    int languageIndex;
    const char* achieve;
    const char* leader;
};
constexpr SlideLanguage kSlideLanguages[] = {
    {0, "en/slide_achieve.png", "en/slide_leader.png"},
    {1, "kr/slide_achieve.png", "kr/slide_leader.png"},
    {2, "jp/slide_achieve.png", "jp/slide_leader.png"},
};

constexpr float kScreenRight = 720;  // the game menu slides in across this edge
constexpr const char* kSlideFrame = "slide.png";
constexpr float kSlideScaleY = 1.2f;
constexpr float kSlideY = 600;
constexpr float kSlideMargin = 300;  // of the panel's height, left out of the item spacing
constexpr int kSlideSteps = 6;
constexpr int kSlidePanelZ = 3;
constexpr const char* kBottomPad = "bottompad.png";
constexpr Vec2 kBottomPadAt{648, 15};  // y: above half the frame's height

constexpr const char* kIdFont = "Courier";
constexpr float kIdFontSize = 25;
constexpr Vec2 kUuidOffset{55, -24};  // from the reward button's centre
// The white strip the id is printed on leaves this much width around that centre; a longer id (the
// desktop host's ids have 36 characters) is scaled down to fit rather than running off the button.
constexpr float kUuidMaxWidth = 214;
constexpr Vec2 kVersionAt{360, 88};
constexpr const char* kConsentButton = "res/gdpr/bt_option_gdpr.png";  // a file, not a sheet frame
constexpr Vec2 kConsentButtonAt{360, 784};
// Where the consent button is not shown, the name's title tiles fill its place, small and side by side.
constexpr float kNameTileScale = 0.6f, kNameTileStep = 44;

hDataManager* store() {
    return hDataManager::SharedInstance();
}
hNetworkManager* net() {
    return hNetworkManager::SharedInstance();
}

}  // namespace

// A sprite of the pause or option face, on the layer: its frame (null: the sound button's current
// frame), centre, z-order and button tag (-1: not a button).
struct PopupLayer::Item {
    const char* frame;
    Vec2 at;
    int z;
    int tag;
};

// When initPopup refuses the type, dropping p destroys the layer, and the destructor clears the
// popupOpen flag that the constructor had set.
RefPtr<PopupLayer> PopupLayer::createPopup(int type) {
    RefPtr<PopupLayer> p(new PopupLayer());
    if (!p->initPopup(type)) return nullptr;
    return p;
}

// popupOpen follows the life of the object, not its place in the scene: a reference kept after the
// layer is removed keeps the flag true.
PopupLayer::PopupLayer() {
    hGamehandler::SharedInstance()->popupOpen = true;
    hSound::SharedInstance()->Sound_Etc(overlay::kPopupSound);
}

PopupLayer::~PopupLayer() {
    hGamehandler::SharedInstance()->popupOpen = false;
}

// The range test relies on pause being the lowest type (0) and the game menu the highest (2). A
// new type needs a wider bound and its own branch, because the last else takes whatever is left.
bool PopupLayer::initPopup(int type) {
    if (type < POPUP_PAUSE || type > POPUP_GMENU || !CButtonSprite::init()) return false;
    dim_ = overlay::addDimmer(this);
    content_ = addChild(engine::create<Sprite>());
    type_ = type;
    if (type == POPUP_PAUSE)
        createPopupPause();
    else if (type == POPUP_OPTION)
        createPopupOption();
    else {
        createPopupGMenu();
        // Only this face shows the sign-in state, so only it needs updateGame on every frame.
        scheduleUpdate();
    }
    return true;
}

// The position is the centre: the pause call, 520 by 760 at (360, 590), covers x 100 to 620 and y
// 210 to 970.
void PopupLayer::addPanel(Size size, Vec2 at) {
    auto panel = overlay::panel(kPanelFrame, size);
    panel->setPosition(at);
    content_->addChild(panel, kPanelZ);
}

// Items become children of the layer itself, not of content_. The sound setting is read once,
// before the loop, and decides the picture of an item without a frame.
void PopupLayer::addItems(const Item* items, size_t count) {
    bool soundOn = store()->loadBaseData(BASE_SOUND);
    for (size_t i = 0; i < count; ++i) {
        const Item& it = items[i];
        auto s = overlay::frame(it.frame ? it.frame : soundOn ? kSoundOn : kSoundOff);
        s->setPosition(it.at);
        addChild(s, it.z);
        if (it.tag >= 0) addBtn(s.get(), it.tag);
    }
}

void PopupLayer::createPopupPause() {
    static constexpr Item kItems[] = {
        {"pause_str.png", {235, 965}, kTitleZ, -1},
        {"optionpausebar.png", {360, 835}, kTitleZ, -1},
        {"btn_penpad_0.png", {220, 835}, kButtonZ, TAG_PENPAD},
        {"btn_gamepad_0.png", {360, 835}, kButtonZ, TAG_GAMEPAD},
        {"btn_drag_0.png", {500, 834}, kButtonZ, TAG_DRAG},
        {nullptr, {360, 660}, kButtonZ, TAG_SOUND},
        {"btn_menu.png", {360, 536}, kButtonZ, TAG_MENU},
        {"btn_retry.png", {360, 412}, kButtonZ, TAG_RETRY},
        {"btn_continue.png", {360, 288}, kButtonZ, TAG_CONTINUE},
        {"close.png", {610, 970}, kButtonZ, TAG_CLOSE},
    };
    addPanel({520, 760}, {360, 590});
    addItems(kItems, std::size(kItems));
    // The table names the unchosen pad frames, so the mark has to be set after addItems, when the
    // buttons can be found by tag.
    showPad(store()->loadGameData(GAME_PAD));
}

// The panel is 1024 high around y 582, so it reaches from 70 to 1094: the close button sits on its
// top edge and the version text at 88 just above its bottom.
void PopupLayer::createPopupOption() {
    static constexpr Item kItems[] = {
        {"option.png", {235, 1089}, kTitleZ, -1},
        {"optionpausebar.png", {360, 959}, kTitleZ, -1},
        {"btn_penpad_0.png", {220, 959}, kButtonZ, TAG_PENPAD},
        {"btn_gamepad_0.png", {360, 959}, kButtonZ, TAG_GAMEPAD},
        {"btn_drag_0.png", {500, 958}, kButtonZ, TAG_DRAG},
        {nullptr, {360, 660}, kButtonZ, TAG_SOUND},
        {"btn_review.png", {360, 536}, kButtonZ, TAG_REVIEW},
        {"btn_reward.png", {360, 412}, kButtonZ, TAG_REWARD},
        {"btn_face.png", {360, 288}, kButtonZ, TAG_FACE},
        {"btn_info.png", {360, 164}, kButtonZ, TAG_INFO},
        {"close.png", {610, 1094}, kButtonZ, TAG_CLOSE},
    };
    addPanel({520, 1024}, {360, 582});
    addItems(kItems, std::size(kItems));
    // Both branches fill the same gap at y 784, between the pad row and the sound button. The flag
    // is read while building, so a popup already open keeps the branch it was built with.
    if (GdprManager::getInstance()->consentApplies) {
        auto consent = Sprite::create(kConsentButton);
        consent->setPosition(kConsentButtonAt);
        addBtn(addChild(consent, kButtonZ), TAG_CONSENT);
    } else {
        for (int i = 0; i < menus::kTitleTiles; ++i) {
            auto tile = Sprite::create(menus::kTitleTileFiles[i]);
            if (!tile) continue;
            tile->setScale(kNameTileScale);
            // The row is centred on x 360. With eight tiles the middle is index 3.5, so the first
            // tile lies at 360 - 3.5 * 44 = 206 and the last at 514. A tile that fails to load
            // leaves a gap and the others keep their places.
            tile->setPosition(
                kConsentButtonAt.x + (float(i) - (menus::kTitleTiles - 1) / 2.0f) * kNameTileStep,
                kConsentButtonAt.y);
            addChild(tile, kTitleZ);
        }
    }

    // The player's id, printed on the reward button.
    Sprite* reward = getBtn(TAG_REWARD);
    // The label becomes a child of the button, so half the button's size is added to turn the
    // offset from the centre into the button's own coordinates. The button is used without a null
    // test, so the reward item must stay in the table above.
    Size rs = reward->getContentSize();
    auto uuid = Label::createWithSystemFont(net()->uuid, kIdFont, kIdFontSize);
    uuid->setColor(Color3B::black());
    uuid->setPosition(rs.width / 2 + kUuidOffset.x, rs.height / 2 + kUuidOffset.y);
    const float idWidth = uuid->getContentSize().width;
    // An id 428 wide is scaled by 214 / 428 = 0.5. One that already fits keeps its size and is not
    // enlarged.
    if (idWidth > kUuidMaxWidth) uuid->setScale(kUuidMaxWidth / idWidth);
    reward->addChild(uuid);

    auto version = Label::createWithSystemFont(net()->versionName, kIdFont, kIdFontSize);
    version->setColor(Color3B::black());
    version->setPosition(kVersionAt);
    addChild(version);
    showPad(store()->loadGameData(GAME_PAD));
}

// The panel and its items are children of content_, start beyond the right edge and move in
// together. Keeping them under one node lets removeSlide send out whatever is there without a list
// of its own.
void PopupLayer::createPopupGMenu() {
    const SlideLanguage* language = &kSlideLanguages[0];
    for (const auto& l : kSlideLanguages)
        if (l.languageIndex == net()->languageIndex) language = &l;

    auto panel = overlay::frame(kSlideFrame);
    panel->setScaleY(kSlideScaleY);
    Size ps = panel->getContentSize();
    // The panel's centre lies half its width outside or inside the edge. For a frame 400 wide outX
    // is 920 and inX is 520: it starts just out of sight and ends flush with the edge.
    const float outX = ps.width / 2 + kScreenRight, inX = kScreenRight - ps.width / 2;
    // A frame 900 high would give steps of (900 - 300) / 6 = 100 and put the items at y 500, 400
    // and 100.
    const float step = (ps.height - kSlideMargin) / kSlideSteps;
    panel->setPosition(outX, kSlideY);
    // The node tag is how removeSlide finds the panel among content_'s children and tells it from
    // the items.
    content_->addChild(panel, kSlidePanelZ, int(TAG_SLIDE_OUT));

    struct SlideItem {
        std::string frame;
        int tag;
        int steps;  // height in item steps
    };
    // Records the state the sign button is drawn with, so that updateGame can notice a later
    // change.
    shownSignedIn_ = net()->signedIn;
    const SlideItem items[] = {
        {language->achieve, TAG_ACHIEVE, 5},
        {language->leader, TAG_LEADER, 4},
        {shownSignedIn_ ? kSignOut : kSignIn, TAG_SIGN, 1},
    };
    for (const auto& it : items) {
        auto s = overlay::frame(it.frame);
        float y = step * float(it.steps);
        s->setPosition(outX, y);
        content_->addChild(s, kButtonZ);
        s->runAction(MoveTo::create(kSlideTime, {inX, y}));
        addBtn(s.get(), it.tag);
    }
    panel->runAction(MoveTo::create(kSlideTime, {inX, kSlideY}));

    // A tap anywhere outside the items slides the menu away.
    addBtn(dim_, TAG_SLIDE_OUT);
    auto pad = overlay::frame(kBottomPad);
    pad->setPosition(kBottomPadAt.x, pad->getContentSize().height / 2 + kBottomPadAt.y);
    addChild(pad, kButtonZ);
}

// Sets the frame of every pad button, so the previous choice loses its mark without having to be
// remembered. A stored value outside 0 to 2 leaves no pad marked.
void PopupLayer::showPad(int gamePad) {
    for (const auto& p : kPads)
        if (Sprite* b = getBtn(p.tag)) b->setSpriteFrame(p.gamePad == gamePad ? p.chosenFrame : p.frame);
}

// The new state is the opposite of the stored one, and it is saved so that addItems picks the
// matching frame the next time a popup is built.
void PopupLayer::toggleSound() {
    bool on = !store()->loadBaseData(BASE_SOUND);
    getBtn(TAG_SOUND)->setSpriteFrame(on ? kSoundOn : kSoundOff);
    store()->saveBaseData(BASE_SOUND, on);
    // Both volumes at once, so music already playing falls silent too.
    float volume = on ? 1.0f : 0.0f;
    Engine::get().audio().setBackgroundMusicVolume(volume);
    Engine::get().audio().setEffectsVolume(volume);
}

// A press on the sign button only sends a request to the host. The picture changes here, once
// signedIn itself has changed.
void PopupLayer::updateGame() {
    bool signedIn = net()->signedIn;
    if (signedIn == shownSignedIn_) return;
    if (Sprite* item = getBtn(TAG_SIGN)) item->setSpriteFrame(signedIn ? kSignOut : kSignIn);
    shownSignedIn_ = signedIn;
}

// Pad and host tags are handled by the two loops and then reach the default case, so the switch
// needs no entry for them. The button sound follows for every tag, even one that closed the popup.
void PopupLayer::callback_btn(int tag, Vec2 point) {
    (void)point;
    RefPtr<PopupLayer> keep(this);  // closing removes this layer
    for (const auto& p : kPads)
        if (p.tag == tag) {
            store()->saveGameData(GAME_PAD, p.gamePad);
            showPad(p.gamePad);
        }
    for (const auto& h : kHostButtons)
        if (h.tag == tag) net()->JniMessage(h.code, h.argument);
    switch (tag) {
        case TAG_SOUND:
            toggleSound();
            break;
        case TAG_MENU:
        case TAG_RETRY:
            // Neither button acts at once: the notice asks first, above this popup, which stays
            // open underneath so that declining brings the player back to it.
            if (auto n = NoticeLayer::createNotice(tag == TAG_MENU ? NoticeLayer::NOTICE_LEAVE
                                                                   : NoticeLayer::NOTICE_RESTART))
                addChild(n, kNoticeZ);
            break;
        case TAG_CONTINUE:
        case TAG_CLOSE:
            removePopup();
            break;
        case TAG_SIGN:
            // Asks for the opposite of the current state: 106 when signed in, 105 when not.
            net()->JniMessage(net()->signedIn ? MSG_SIGN_OUT : MSG_SIGN_IN, 0);
            break;
        case TAG_SLIDE_OUT:
            removeSlide();
            break;
        case TAG_CONSENT:
            if (auto consent = GDPRPopup::create()) addChild(consent, kConsentPopupZ);
            break;
        default:
            break;
    }
    hSound::SharedInstance()->Sound_Etc(overlay::kButtonSound);
}

// Works for the game menu alone, since the other faces have no panel with this tag in content_.
// Panel and items leave within the same kSlideTime, and only the panel's sequence ends in
// removePopup, so the layer is removed once. Further taps during the slide return at the closing_
// test.
void PopupLayer::removeSlide() {
    if (closing_) return;
    closing_ = true;
    Node* panel = content_->getChildByTag(TAG_SLIDE_OUT);
    const float outX = panel->getContentSize().width / 2 + kScreenRight;
    for (auto& c : content_->getChildren())
        if (c.get() != panel) c->runAction(MoveTo::create(kSlideTime, {outX, c->getPositionY()}));
    panel->runAction(Sequence::create(MoveTo::create(kSlideTime, {outX, kSlideY}),
                                      CallFunc::create([this] { removePopup(); })));
}

void PopupLayer::removePopup() {
    removeFromParent();
}

void PopupLayer::onKeyReleased(int keyCode, Event* event) {
    if (keyCode != kKeyBack) return;
    event->stopPropagation();
    hSound::SharedInstance()->Sound_Etc(overlay::kButtonSound);
    // A notice or the shop above takes the key itself.
    const hGamehandler* handler = hGamehandler::SharedInstance();
    if (handler->noticeOpen || handler->shopOpen) return;
    // removeSlide tests and sets closing_ itself. Setting the flag before this call would make it
    // return at once and leave the menu open.
    if (type_ == POPUP_GMENU) {
        removeSlide();
        return;
    }
    if (closing_) return;
    // The popup stays up for the short delay, and the flag keeps a second press of the key from
    // scheduling another close.
    closing_ = true;
    scheduleOnce([this](float) { removePopup(); }, overlay::kBackKeyCloseDelay, "close");
}
