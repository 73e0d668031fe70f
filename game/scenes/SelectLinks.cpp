/*
 * Keeps the hooks that lead from the selection screens to other screens and runs them so that
 * neither an unset hook nor an empty result changes anything.
 */
#include "game/scenes/SelectLinks.h"

#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "game/scenes/SingleGameScene.h"

using namespace engine;

// The main menu, the popups and the shop are wired at launch (mainlinks::wireSelectScreens).
std::function<RefPtr<Scene>()> SelectLinks::mainMenu;
std::function<RefPtr<Scene>()> SelectLinks::singleGame = [] { return SingleGameScene::createScene(); };
std::function<RefPtr<Node>(int)> SelectLinks::addPopup;
std::function<RefPtr<Node>()> SelectLinks::shop;

void SelectLinks::replaceWith(const std::function<RefPtr<Scene>()>& scene) {
    // An unset std::function throws when called, so this check must come before scene().
    if (!scene) return;
    if (auto s = scene()) Engine::get().director().replaceScene(s);
}

void SelectLinks::addTo(Node* parent, RefPtr<Node> layer, int z) {
    if (layer) parent->addChild(layer, z);
}
