/*
 * Runs a two-stage dialogue on one set of sprites and buttons. Each button passes its tag to
 * callback_btn(), and confirmStage decides what the tag means: first keep or withdraw, then yes or
 * no. Closing at either stage changes no stored answer; only a confirmed withdrawal does, through
 * GdprManager, and it is followed by a delayed end of the app.
 */
#include "game/consent/GDPRPopup.h"

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "game/app/hSound.h"
#include "game/consent/ConsentArt.h"
#include "game/consent/GdprManager.h"

using namespace engine;

namespace {
constexpr const char* kKeep = "res/gdpr/bt_agree_b.webp";
constexpr const char* kWithdraw = "res/gdpr/bt_disagree.webp";
constexpr const char* kNoticeTitle = "res/gdpr/title_notice.webp";
constexpr const char* kNoticeContent = "res/gdpr/content_notice.webp";
constexpr const char* kYes = "res/gdpr/bt_yes.webp";
constexpr const char* kNo = "res/gdpr/bt_no.webp";
constexpr Vec2 kLeftButtonAt{0.26f, 0.34f}, kRightButtonAt{0.74f, 0.34f};
}  // namespace

RefPtr<GDPRPopup> GDPRPopup::create() {
    return engine::create<GDPRPopup>();
}

bool GDPRPopup::init() {
    if (!SBPopup::init()) return false;
    auto backdrop = Sprite::createRect(consent::kWindow, Color3B::black());
    backdrop->setOpacity(kBackdropOpacity);
    backdrop->setPosition(consent::at({0.5f, 0.5f}));
    addChild(backdrop, consent::kBackdropZ);
    auto board = Sprite::create(consent::kBoard);
    board->setPosition(consent::at({0.5f, 0.5f}));
    addChild(board, consent::kArtZ);
    auto title = Sprite::create(consent::kTitle);
    title->setPosition(consent::at(consent::kTitleAt));
    titleSprite = addChild(title, consent::kArtZ);
    auto content = Sprite::create(consent::kContent);
    content->setPosition(consent::at(consent::kContentAt));
    contentSprite = addChild(content, consent::kArtZ);

    addButton(consent::kLearnMore, consent::kLearnMoreAt, TAG_BTN_0);
    agreeButton = addButton(kKeep, kLeftButtonAt, TAG_BTN_23);
    disagreeButton = addButton(kWithdraw, kRightButtonAt, TAG_BTN_24);
    // Entering the confirmation stage swaps the images of both buttons through these pointers, so
    // the popup is not created without them. The learn-more button is not checked, and the popup
    // opens even if it is absent.
    return agreeButton && disagreeButton;
}

Button* GDPRPopup::addButton(const char* file, Vec2 fraction, TAG_BTN tag) {
    auto b = Button::create(file, [this, tag](Button* pressed) { callback_btn(pressed, tag); });
    if (!b) return nullptr;
    b->setPosition(consent::at(fraction));
    container_->addChild(b, consent::kButtonZ, int(tag));
    // The qualified name is needed: this class's own addButton() hides the one in SBPopup, which
    // also has to be given the button.
    SBPopup::addButton(b.get());
    return b.get();
}

void GDPRPopup::callback_btn(Button*, TAG_BTN tag) {
    if (quitting_) return;         // the app is ending
    RefPtr<GDPRPopup> keep(this);  // removing the popup releases it
    hSound::SharedInstance()->Sound_Etc(consent::kButtonSound);
    switch (tag) {
        case TAG_BTN_0:
            GdprManager::getInstance()->goDetailView();
            break;
        case TAG_BTN_23:
            // The left button means "keep" at first and "yes, withdraw" in the confirmation stage.
            // Right then left therefore withdraws, while right then right, or left alone, closes
            // the popup with the answer unchanged.
            if (!confirmStage) {
                removePopup();
                break;
            }
            GdprManager::getInstance()->setDisAgree();
            // Set before the 0.3-second wait so that further presses, the back key included, are
            // dropped and cannot close the popup or store the withdrawal twice.
            quitting_ = true;
            scheduleOnce([this](float dt) { quitApp(dt); }, kQuitDelay, "quit");
            break;
        case TAG_BTN_24:
            if (confirmStage) {
                removePopup();
                break;
            }
            // Only the pictures change; the buttons keep their tags and places, which is why
            // confirmStage has to be set along with them.
            titleSprite->setTexture(kNoticeTitle);
            contentSprite->setTexture(kNoticeContent);
            agreeButton->setSprite(kYes, "");
            disagreeButton->setSprite(kNo, "");
            confirmStage = true;
            break;
        case TAG_BTN_BACK:
            removePopup();
            break;
    }
}

void GDPRPopup::quitApp(float) {
    Engine::get().director().end();
}

void GDPRPopup::removePopup() {
    removeFromParent();
}
