/*
 * Builds the consent screen, reports it to the host with two messages, and sends every button
 * press through callback_btn() by its tag. Agreeing stores the answer before the logo scene takes
 * over. Leaving by the back key stores nothing, so the check is still due at the next start.
 */
#include "game/consent/GDPRScene.h"

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "game/app/InitScene.h"
#include "game/app/ScenePattern.h"
#include "game/app/hSound.h"
#include "game/consent/ConsentArt.h"
#include "game/consent/GdprManager.h"
#include "game/net/hNetworkManager.h"

using namespace engine;

namespace {
constexpr const char* kAgree = "res/gdpr/bt_agree_a.webp";
// As a point in the window: 0.5 × 720 = 360 and 0.34 × 1280 = 435.2.
constexpr Vec2 kAgreeAt{0.5f, 0.34f};
}  // namespace

RefPtr<Scene> GDPRScene::createScene() {
    return app::makeScene<GDPRScene>();
}

bool GDPRScene::init() {
    if (!SBLayer::init()) return false;
    hNetworkManager::SharedInstance()->JniMessage(kShownMessage, 0);
    hNetworkManager::SharedInstance()->JniMessage(kAskedMessage, 0);

    // Left fully opaque, unlike the popup's backdrop, as this screen is a scene of its own with
    // nothing underneath to show through.
    auto backdrop = Sprite::createRect(consent::kWindow, Color3B::black());
    backdrop->setPosition(consent::at({0.5f, 0.5f}));
    addChild(backdrop, consent::kBackdropZ);
    const struct {
        const char* file;
        Vec2 fraction;
    } art[] = {{consent::kBoard, {0.5f, 0.5f}},
               {consent::kTitle, consent::kTitleAt},
               {consent::kContent, consent::kContentAt}};
    for (const auto& a : art) {
        auto s = Sprite::create(a.file);
        s->setPosition(consent::at(a.fraction));
        addChild(s, consent::kArtZ);
    }
    addButton(consent::kLearnMore, consent::kLearnMoreAt, TAG_BTN_0);
    addButton(kAgree, kAgreeAt, TAG_BTN_23);
    return true;
}

Button* GDPRScene::addButton(const char* file, Vec2 fraction, TAG_BTN tag) {
    auto b = Button::create(file, [this, tag](Button* pressed) { callback_btn(pressed, tag); });
    if (!b) return nullptr;
    b->setPosition(consent::at(fraction));
    container_->addChild(b, consent::kButtonZ, int(tag));
    // Also hands the button to the base layer; the class name is needed because this addButton()
    // hides the inherited one.
    SBLayer::addButton(b.get());
    return b.get();
}

void GDPRScene::callback_btn(Button*, TAG_BTN tag) {
    hSound::SharedInstance()->Sound_Etc(consent::kButtonSound);
    Director& director = Engine::get().director();
    switch (tag) {
        case TAG_BTN_0:
            GdprManager::getInstance()->goDetailView();
            break;
        case TAG_BTN_23:
            GdprManager::getInstance()->setAgree();
            // Goes directly to the logo scene: setAgree() leaves showConsent true for the rest of
            // the run, so consentOrLogoScene() would build the consent screen again.
            director.replaceScene(InitScene::scene());
            break;
        case TAG_BTN_BACK:
        case TAG_BTN_24:
            director.end();
            break;
    }
}
