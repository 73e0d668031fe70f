/*
 * Opens pause, option and game-menu popups on a scene, taps their buttons and checks what follows:
 * stored settings, button pictures, host messages, volume calls, label placement and closing. The
 * fixture adds a popup opener and two lookups to OverlayTest, whose scene, store, net, handler and
 * recorded messages the tests share. A test that looks at a popup after it has closed holds a
 * RefPtr, because leaving the scene may drop the last other reference. State read by the per-frame
 * update needs a frame after it is changed, and a slide needs its time stepped before its end is
 * checked.
 */
#include <algorithm>
#include <functional>

#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/menus/NoticeLayer.h"
#include "game/menus/OverlayFixture.h"
#include "game/menus/PopupLayer.h"

using namespace engine;

namespace {

class PopupTest : public OverlayTest {
protected:
    // The raw pointer is good while the popup stays a child of the scene; callers that let it
    // close need their own reference.
    PopupLayer* open(int type) {
        auto p = PopupLayer::createPopup(type);
        EXPECT_TRUE(p);
        return scene->addChild(p, 8);
    }
    // The tag must belong to a button this popup has, since the result of getBtn is used
    // unchecked.
    std::string frameOf(PopupLayer* p, int tag) { return p->getBtn(tag)->sourceName(); }
    bool isOpen(Node* n) const { return n->getParent() != nullptr; }
};

TEST_F(PopupTest, PadChoiceIsStoredAndShownAsTheOnlyChosenPad) {
    // The stored numbers run against the order of the rows: pen pad 2, game pad 1, drag 0. A
    // picture ending in 1 marks the chosen pad.
    struct Case {
        int tag, gamePad;
        const char *pen, *pad, *drag;
    } cases[] = {
        {PopupLayer::TAG_PENPAD, 2, "btn_penpad_1.png", "btn_gamepad_0.png", "btn_drag_0.png"},
        {PopupLayer::TAG_GAMEPAD, 1, "btn_penpad_0.png", "btn_gamepad_1.png", "btn_drag_0.png"},
        {PopupLayer::TAG_DRAG, 0, "btn_penpad_0.png", "btn_gamepad_0.png", "btn_drag_1.png"},
    };
    // The setting carries over from case to case, so each later tap also has to turn off the pad
    // chosen before it.
    for (int type : {PopupLayer::POPUP_PAUSE, PopupLayer::POPUP_OPTION}) {
        for (const auto& c : cases) {
            PopupLayer* p = open(type);
            tap(p->getBtn(c.tag));
            EXPECT_EQ(store->loadGameData(GAME_PAD), c.gamePad);
            EXPECT_EQ(frameOf(p, PopupLayer::TAG_PENPAD), c.pen);
            EXPECT_EQ(frameOf(p, PopupLayer::TAG_GAMEPAD), c.pad);
            EXPECT_EQ(frameOf(p, PopupLayer::TAG_DRAG), c.drag);
            p->removeFromParent();
            // A new popup shows the stored pad.
            p = open(type);
            // Picks the expected picture of the tapped button only; for TAG_DRAG that is
            // "btn_drag_1.png".
            EXPECT_EQ(frameOf(p, c.tag), c.tag == PopupLayer::TAG_PENPAD    ? c.pen
                                         : c.tag == PopupLayer::TAG_GAMEPAD ? c.pad
                                                                            : c.drag);
            p->removeFromParent();
        }
    }
}

TEST_F(PopupTest, SoundToggleSilencesMusicAndEffectsAtOnceAndRestoresBoth) {
    // Stored before the popup is built, so the first tap turns the sound off and the second turns
    // it on.
    store->saveBaseData(BASE_SOUND, true);
    PopupLayer* p = open(PopupLayer::POPUP_OPTION);
    // Music is started first, so that the mute is tested with a track already begun.
    Engine::get().audio().playBackgroundMusic("and_sound/ingame_bgm.ogg", false);
    tap(p->getBtn(PopupLayer::TAG_SOUND));
    EXPECT_FALSE(store->loadBaseData(BASE_SOUND));
    EXPECT_EQ(frameOf(p, PopupLayer::TAG_SOUND), "btn_soundoff.png");
    EXPECT_EQ(Engine::get().audio().getBackgroundMusicVolume(), 0);
    EXPECT_EQ(Engine::get().audio().getEffectsVolume(), 0);

    tap(p->getBtn(PopupLayer::TAG_SOUND));
    EXPECT_TRUE(store->loadBaseData(BASE_SOUND));
    EXPECT_EQ(frameOf(p, PopupLayer::TAG_SOUND), "btn_soundon.png");

    // The log: both volumes 0 together; the second tap's click sound, asked for while sound is still
    // off, keeps the effects at 0; then both volumes 1 together.
    std::vector<std::string> volumes;
    // The log holds other sound calls too; only the volume calls are kept, in the order they were
    // made.
    for (auto& line : soundLog()) {
        std::string call = line["call"].asString();
        if (call == "musicVolume" || call == "effectsVolume")
            volumes.push_back(call + " " + std::to_string(line["value"].asInt()));
    }
    EXPECT_EQ(volumes, (std::vector<std::string>{"musicVolume 0", "effectsVolume 0", "effectsVolume 0",
                                                 "musicVolume 1", "effectsVolume 1"}));
}

TEST_F(PopupTest, ServiceButtonsSendTheirHostMessages) {
    // TAG_SIGN is listed twice because its message depends on the sign-in state: 105 when signed
    // out, 106 when signed in.
    struct Case {
        int type, tag;
        bool signedIn;
        Message sent;
    } cases[] = {
        {PopupLayer::POPUP_OPTION, PopupLayer::TAG_REVIEW, false, {103, 0, 0}},
        {PopupLayer::POPUP_OPTION, PopupLayer::TAG_REWARD, false, {117, 0, 0}},
        {PopupLayer::POPUP_OPTION, PopupLayer::TAG_FACE, false, {102, 0, 0}},
        {PopupLayer::POPUP_OPTION, PopupLayer::TAG_INFO, false, {112, 0, 0}},
        {PopupLayer::POPUP_GMENU, PopupLayer::TAG_ACHIEVE, false, {120, 31, 0}},
        {PopupLayer::POPUP_GMENU, PopupLayer::TAG_LEADER, false, {121, 31, 0}},
        {PopupLayer::POPUP_GMENU, PopupLayer::TAG_SIGN, false, {105, 0, 0}},
        {PopupLayer::POPUP_GMENU, PopupLayer::TAG_SIGN, true, {106, 0, 0}},
    };
    for (const auto& c : cases) {
        net->signedIn = c.signedIn;
        PopupLayer* p = open(c.type);
        // The game menu opens beyond the right edge, so its buttons can be tapped only after the
        // slide.
        seconds(PopupLayer::kSlideTime);
        // Drops whatever opening sent; the comparison below then demands exactly one message from
        // the tap.
        messages.clear();
        tap(p->getBtn(c.tag));
        EXPECT_EQ(messages, std::vector<Message>{c.sent}) << "tag " << c.tag;
        p->removeFromParent();
    }
}

TEST_F(PopupTest, OptionPopupPrintsThePlayerIdAndVersion) {
    PopupLayer* p = open(PopupLayer::POPUP_OPTION);
    // The id label hangs under the reward button and the version does not, so the button yields
    // one text and the whole popup both.
    EXPECT_EQ(labels(p->getBtn(PopupLayer::TAG_REWARD)), std::vector<std::string>{"a1b2c3d4e5"});
    EXPECT_EQ(labels(p), (std::vector<std::string>{"a1b2c3d4e5", "1.0.0"}));
}

// Draws one node alone, in the popup's own space, and reads back its pixels (rows from the top).
Bitmap drawnAlone(Node* n) {
    // One pixel per unit of the 720 × 1280 space: column x is x, and row r is height 1279 - r.
    auto rt = RenderTexture::create(720, 1280);
    // A see-through start lets alpha tell drawn pixels from untouched ones.
    rt->clear({0, 0, 0, 0});
    rt->render(n);
    Bitmap b;
    EXPECT_TRUE(rt->readPixels(b));
    return b;
}

TEST_F(PopupTest, TheVersionSitsOnThePanelsFaceClearOfItsRim) {
    PopupLayer* p = open(PopupLayer::POPUP_OPTION);
    Label* version = nullptr;
    Scale9Sprite* panel = nullptr;
    // A lambda can't name itself through auto, hence std::function for the recursion. A later
    // match replaces an earlier one.
    std::function<void(Node*)> find = [&](Node* n) {
        if (auto* l = dynamic_cast<Label*>(n); l && l->getString() == "1.0.0") version = l;
        if (auto* s = dynamic_cast<Scale9Sprite*>(n)) panel = s;
        for (auto& c : n->getChildren()) find(c.get());
    };
    find(p);
    ASSERT_TRUE(version && panel);
    const Bitmap text = drawnAlone(version), face = drawnAlone(panel);
    // Four bytes per pixel, rows from the top: x 3 in row 2 of a 720 wide bitmap starts at byte (2
    // * 720 + 3) * 4 = 5772.
    auto at = [](const Bitmap& b, int x, int row) { return &b.pixels[size_t(row * b.width + x) * 4]; };
    // The face is light paper; the rim (paperEdge) and the shadow below it are darker or see-through.
    auto onFace = [&](int x, int row) {
        const uint8_t* px = at(face, x, row);
        return px[3] == 255 && px[1] > 215;
    };
    int inked = 0, lowest = -1;
    for (int row = 0; row < text.height; ++row)
        for (int x = 0; x < text.width; ++x) {
            // Faint edge pixels of the letters, under half opaque, don't count as ink.
            if (at(text, x, row)[3] < 128) continue;
            ++inked;
            // Rows grow downwards, so the largest row is the lowest ink.
            lowest = std::max(lowest, row);
            EXPECT_TRUE(onFace(x, row)) << "ink at (" << x << ", " << 1279 - row << ") is off the face";
        }
    // Without ink the loop above would have checked nothing and lowest would still be -1.
    ASSERT_GT(inked, 0);
    // Room under the text: the face goes on at least 2 units below its lowest ink.
    for (int x = 340; x <= 380; ++x) EXPECT_TRUE(onFace(x, lowest + 2)) << "x " << x;
}

TEST_F(PopupTest, ALongPlayerIdIsScaledToStayOnItsStrip) {
    auto idLabel = [](PopupLayer* p) {
        for (auto& c : p->getBtn(PopupLayer::TAG_REWARD)->getChildren())
            if (auto* l = dynamic_cast<Label*>(c.get())) return l;
        // The cast gives both returns the same type, as the lambda's deduced return type requires.
        return static_cast<Label*>(nullptr);
    };
    Label* shortId = idLabel(open(PopupLayer::POPUP_OPTION));
    ASSERT_TRUE(shortId);
    EXPECT_EQ(shortId->getScaleX(), 1.0f);

    // Set before the second popup opens, so that its label is made from the long id.
    hNetworkManager::SharedInstance()->uuid = "19005882-0adf-46d5-b977-ff804347be0b";
    Label* longId = idLabel(open(PopupLayer::POPUP_OPTION));
    ASSERT_TRUE(longId);
    EXPECT_LT(longId->getScaleX(), 1.0f);
    EXPECT_EQ(longId->getScaleX(), longId->getScaleY());
    // The content size leaves out the scale: a label 429 wide needs a scale of 0.5 or less to fit
    // 214.5.
    EXPECT_LE(longId->getContentSize().width * longId->getScaleX(), 214.5f);
}

TEST_F(PopupTest, GameMenuItemsFollowLanguageAndSignIn) {
    struct Case {
        int languageIndex;
        const char* achieve;
    } cases[] = {{1, "kr/slide_achieve.png"},
                 {2, "jp/slide_achieve.png"},
                 {0, "en/slide_achieve.png"},
                 {7, "en/slide_achieve.png"}};
    for (const auto& c : cases) {
        net->languageIndex = c.languageIndex;
        PopupLayer* p = open(PopupLayer::POPUP_GMENU);
        EXPECT_EQ(frameOf(p, PopupLayer::TAG_ACHIEVE), c.achieve);
        p->removeFromParent();
    }
    PopupLayer* p = open(PopupLayer::POPUP_GMENU);
    EXPECT_EQ(frameOf(p, PopupLayer::TAG_SIGN), "slide_signin.png");
    // The popup stays open here: one frame is enough for its sign button to follow the flag, in
    // both directions.
    net->signedIn = true;
    frames(1);
    EXPECT_EQ(frameOf(p, PopupLayer::TAG_SIGN), "slide_signout.png");
    net->signedIn = false;
    frames(1);
    EXPECT_EQ(frameOf(p, PopupLayer::TAG_SIGN), "slide_signin.png");
}

TEST_F(PopupTest, GameMenuSlidesInAndATapOutsideSlidesItAway) {
    PopupLayer* p = open(PopupLayer::POPUP_GMENU);
    // Keeps the popup and its achieve button readable after the slide out has removed it from the
    // scene.
    RefPtr<PopupLayer> keep(p);
    Sprite* achieve = p->getBtn(PopupLayer::TAG_ACHIEVE);
    EXPECT_GT(achieve->getPositionX(), 720);
    seconds(PopupLayer::kSlideTime);
    EXPECT_FLOAT_EQ(achieve->getPositionX(), 720 - 140);  // the panel is 280 wide
    // The open panel covers x 440 to 720, so x 100 is outside it.
    tap(Vec2{100, 900});
    // The tap only starts the slide; the popup stays a child, and counts as open, until the slide
    // ends.
    EXPECT_TRUE(isOpen(p));
    EXPECT_TRUE(handler->popupOpen);
    seconds(PopupLayer::kSlideTime);
    EXPECT_FALSE(isOpen(p));
    EXPECT_GT(achieve->getPositionX(), 720);
}

TEST_F(PopupTest, BackKeyWithANoticeOverThePauseReachesOnlyTheNotice) {
    PopupLayer* p = open(PopupLayer::POPUP_PAUSE);
    RefPtr<PopupLayer> keepPopup(p);
    tap(p->getBtn(PopupLayer::TAG_RETRY));
    // The retry button puts its notice on the popup itself, where it is the last child.
    auto* notice = dynamic_cast<NoticeLayer*>(p->getChildren().back().get());
    ASSERT_TRUE(notice);
    RefPtr<NoticeLayer> keepNotice(notice);
    EXPECT_EQ(notice->getType(), NoticeLayer::NOTICE_RESTART);
    EXPECT_EQ(notice->getLocalZOrder(), PopupLayer::kNoticeZ);

    backKey();
    seconds(0.5f);
    EXPECT_FALSE(isOpen(notice));
    EXPECT_TRUE(isOpen(p));
    EXPECT_TRUE(handler->popupOpen);
    // Lets go of the notice before its flag is read, so the check doesn't depend on whether
    // removal or destruction clears it.
    keepNotice = nullptr;

    ASSERT_FALSE(handler->noticeOpen);
    backKey();  // now the popup's own
    seconds(0.2f);
    EXPECT_FALSE(isOpen(p));
    keepPopup = nullptr;
    EXPECT_FALSE(handler->popupOpen);
}

TEST_F(PopupTest, ContinueAndCloseRemoveThePopup) {
    for (int tag : {PopupLayer::TAG_CONTINUE, PopupLayer::TAG_CLOSE}) {
        PopupLayer* p = open(PopupLayer::POPUP_PAUSE);
        RefPtr<PopupLayer> keep(p);
        EXPECT_TRUE(handler->popupOpen);
        tap(p->getBtn(tag));
        EXPECT_FALSE(isOpen(p));
        // The handler's flag is checked only once the last reference held here is gone.
        keep = nullptr;
        EXPECT_FALSE(handler->popupOpen);
    }
}

}  // namespace
