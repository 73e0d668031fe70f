/*
 * Shows the logo for a fixed time and then chooses what follows. init() hangs a delay and a
 * callback on the logo itself; when the delay ends, removeGoogle() tells the host, picks the next
 * scene and starts the fade.
 */
#include "game/app/InitScene.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/scene/Sprite.h"
#include "game/app/ScenePattern.h"
#include "game/menus/MainScene.h"
#include "game/net/hNetworkManager.h"
#include "game/promo/MoreManager.h"
#include "game/promo/MoreScene.h"

using namespace engine;

namespace {
constexpr int kBackdropZ = -10, kLogoZ = 3;
constexpr const char* kLogoFile = "etc/CI_vantrel.png";

// The logo hands over to the more-games screen when the catalogue says so (null: the main menu).
RefPtr<Scene> moreSceneWhenViewOk() {
    return MoreManager::getInstance()->isMoreViewOk() ? MoreScene::createScene() : nullptr;
}
}  // namespace

RefPtr<Scene> InitScene::scene() {
    return app::makeScene<InitScene>();
}

bool InitScene::init() {
    if (!Layer::init()) return false;
    app::placeBackground(this, Sprite::createRect({720, 1280}), kBackdropZ);
    auto logo = Sprite::create(kLogoFile);
    logo->setPosition(app::kScreenCentre);
    Sprite* shown = addChild(logo, kLogoZ);
    // The callback holds plain pointers, not references: the logo runs the action and is itself a
    // child of this layer, so the layer does not end up owning itself.
    shown->runAction(Sequence::create(DelayTime::create(kLogoSeconds),
                                      CallFunc::create([this, shown] { removeGoogle(shown); })));
    return true;
}

void InitScene::removeGoogle(Node*) {
    hNetworkManager::SharedInstance()->JniMessage(kLogoShownMessage, 0);
    // The choice is made when the logo ends, not when it appears, so the catalogue has the two
    // seconds to change its answer.
    RefPtr<Scene> next = moreSceneWhenViewOk();
    if (!next) next = MainScene::createScene();
    Engine::get().director().replaceSceneWithFade(next, kFadeSeconds);
}
