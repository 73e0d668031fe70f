#include "game/app/InitScene.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/scene/Sprite.h"
#include "game/app/ScenePattern.h"
#include "game/menus/MainScene.h"
#include "game/net/hNetworkManager.h"

using namespace engine;

namespace {
constexpr int kBackdropZ = -10, kLogoZ = 3;
constexpr const char* kLogoFile = "etc/CI_vantrel.png";

// Stands for MoreManager::isMoreViewOk() with MoreScene::scene(), the screen it leads to; the
// more-games catalogue brings both. Without it no catalogue is ever ready.
RefPtr<Scene> moreSceneWhenViewOk() {
    return nullptr;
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
    shown->runAction(Sequence::create(DelayTime::create(kLogoSeconds),
                                      CallFunc::create([this, shown] { removeGoogle(shown); })));
    return true;
}

void InitScene::removeGoogle(Node*) {
    hNetworkManager::SharedInstance()->JniMessage(kLogoShownMessage, 0);
    RefPtr<Scene> next = moreSceneWhenViewOk();
    if (!next) next = MainScene::createScene();
    Engine::get().director().replaceSceneWithFade(next, kFadeSeconds);
}
