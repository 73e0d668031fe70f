// Nodes drawn over whatever scene runs: a host's own interface (its panels and banners), which scene
// changes and fades leave alone. The director ticks the root after the running scene and draws it last.
// Nodes under it that want touches and keys register listeners with a fixed priority at or below
// kOverlayPriority, so they hear them before every scene and popup.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Overlay {
public:
    static constexpr int kOverlayPriority = -1000000;
    Overlay();
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;
    // Always running; its children are drawn in the design space like a scene's.
    Node* root() const { return root_.get(); }

private:
    RefPtr<Node> root_;
};

}  // namespace engine
