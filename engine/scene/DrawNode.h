// A node that draws lines and rectangles it was given, in its own space.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create() { return engine::create<DrawNode>(); }
    void drawLine(Vec2 from, Vec2 to, Color4B color, float width = 1);
    void drawRect(Vec2 origin, Vec2 dest, Color4B color, float width = 1);
    void drawSolidRect(Vec2 origin, Vec2 dest, Color4B color);
    void clear();
    size_t itemCount() const { return items_.size(); }
    void draw(Renderer& r, const DrawState& s) override;
    Rect drawnArea() const override;

private:
    struct Item {
        Vec2 a, b;
        Color4B color;
        float width;  // 0: solid rectangle from a to b
    };
    std::vector<Item> items_;
};

// Draws a line given in node space through the state's transform; width in design units.
void drawLineIn(Renderer& r, const DrawState& s, Vec2 from, Vec2 to, Color4B color, float width);

}  // namespace engine
