// Screens: a scene is the root of what is shown; layers fill the design space; a colour layer is a
// full-size plain rectangle (dimmers, backgrounds).
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create() { return engine::create<Scene>(); }
    bool init() override;
};

class Layer : public Node {
public:
    static RefPtr<Layer> create() { return engine::create<Layer>(); }
    bool init() override;
};

class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(Color4B color);
    void draw(Renderer& r, const DrawState& s) override;
};

}  // namespace engine
