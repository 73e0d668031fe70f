#include "engine/scene/Scene.h"

#include "engine/core/Engine.h"
#include "engine/scene/Sprite.h"

namespace engine {

bool Scene::init() {
    setContentSize(Engine::get().designSize());
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    return true;
}

bool Layer::init() {
    setContentSize(Engine::get().designSize());
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    return true;
}

RefPtr<LayerColor> LayerColor::create(Color4B color) {
    auto l = engine::create<LayerColor>();
    l->setColor({color.r, color.g, color.b});
    l->setOpacity(color.a);
    return l;
}

void LayerColor::draw(Renderer& r, const DrawState& s) {
    Size cs = getContentSize();
    drawTexturedRect(r, s, nullptr, {}, {0, 0, cs.width, cs.height});
}

}  // namespace engine
