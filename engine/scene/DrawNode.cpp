/*
 * Keeps a list of items in node space and replays it in insertion order on each draw. Both shapes
 * share one item type: a width above zero goes through drawLineIn, and otherwise the item is
 * filled through drawTexturedRect with no texture. Calls that alter the list report it with
 * noteChange, and drawnArea has to cover whatever draw paints.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

void drawLineIn(Renderer& r, const DrawState& s, Vec2 from, Vec2 to, Color4B color, float width) {
    uint8_t a = uint8_t(color.a * s.opacity / 255);
    // The length of (a, b) is the horizontal scale whatever the rotation: at scale 2 and 90
    // degrees, a is 0 and b is 2 in size, so width 3 becomes 6.
    r.drawLine(s.world.apply(from), s.world.apply(to), width * std::sqrt(s.world.a * s.world.a + s.world.b * s.world.b), {color.r, color.g, color.b, a});
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4B color, float width) {
    items_.push_back({from, to, color, width});
    noteChange();
}

void DrawNode::drawRect(Vec2 o, Vec2 d, Color4B color, float width) {
    drawLine(o, {d.x, o.y}, color, width);
    drawLine({d.x, o.y}, d, color, width);
    drawLine(d, {o.x, d.y}, color, width);
    drawLine({o.x, d.y}, o, color, width);
}

void DrawNode::drawSolidRect(Vec2 o, Vec2 d, Color4B color) {
    items_.push_back({o, d, color, 0});
    noteChange();
}

void DrawNode::clear() {
    if (items_.empty()) return;
    items_.clear();
    noteChange();
}

Rect DrawNode::drawnArea() const {
    Rect area;
    for (auto& it : items_) {
        // A line reaches half its width (and a pixel of smoothing) past its ends and sides.
        float pad = it.width > 0 ? it.width / 2 + 1 : 0;
        // Corners may come in either order, so the smaller and larger coordinates are sorted out
        // here.
        float x0 = std::min(it.a.x, it.b.x) - pad, y0 = std::min(it.a.y, it.b.y) - pad;
        float x1 = std::max(it.a.x, it.b.x) + pad, y1 = std::max(it.a.y, it.b.y) + pad;
        area = area.unionWith({x0, y0, x1 - x0, y1 - y0});
    }
    return area;
}

void DrawNode::draw(Renderer& r, const DrawState& s) {
    for (auto& it : items_) {
        if (it.width > 0) {
            drawLineIn(r, s, it.a, it.b, it.color, it.width);
            continue;
        }
        DrawState fill = s;
        fill.color = {it.color.r, it.color.g, it.color.b};
        fill.opacity = uint8_t(it.color.a * s.opacity / 255);
        drawTexturedRect(r, fill, nullptr, {}, {it.a.x, it.a.y, it.b.x - it.a.x, it.b.y - it.a.y});
    }
}

}  // namespace engine
