// Screens of other subsystems that the selection screens open. Each is reached through a hook so that
// the selection screens build and run before those screens exist; an unset hook drops the request,
// as a host call that finds no method does.
#pragma once

#include <functional>

#include "engine/scene/Scene.h"

struct SelectLinks {
    // The main menu scene.
    static std::function<engine::RefPtr<engine::Scene>()> mainMenu;
    // The classic game scene for the selection in hGamehandler.
    static std::function<engine::RefPtr<engine::Scene>()> singleGame;
    // The special-piece popup (1) or the special-package offer (2).
    static std::function<engine::RefPtr<engine::Node>(int kind)> addPopup;
    // The shop on its gold page.
    static std::function<engine::RefPtr<engine::Node>()> shop;

    // Replaces the running scene with the hook's scene, if there is one.
    static void replaceWith(const std::function<engine::RefPtr<engine::Scene>()>& scene);
    // Adds the hook's layer to `parent` at `z`, if there is one.
    static void addTo(engine::Node* parent, engine::RefPtr<engine::Node> layer, int z);
};
