// A line or block of text in a system font, drawn in the node's colour.
#pragma once

#include "engine/render/TextRasterizer.h"
#include "engine/scene/Node.h"

namespace engine {

class Label : public Node {
public:
    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& font, float size,
                                              Size dimensions = {}, TextHAlign h = TextHAlign::Left,
                                              TextVAlign v = TextVAlign::Top);
    Label() { setAnchorPoint({0.5f, 0.5f}); }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& font);
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return style_.size; }
    void setDimensions(float w, float h);
    // Leaving out v sets the vertical alignment back to Top, whatever it was before.
    void setAlignment(TextHAlign h, TextVAlign v = TextVAlign::Top);
    // The alpha becomes the node's opacity, so a later setOpacity replaces it and an earlier one
    // is lost.
    void setTextColor(Color4B c) {
        setColor({c.r, c.g, c.b});
        setOpacity(c.a);
    }

    void draw(Renderer& r, const DrawState& s) override;
    Rect drawnArea() const override;
    void describe(Json::Value& out) const override;

private:
    // Has to run after a change to text_ or style_, since the bitmap, the texture and the content
    // size all derive from them.
    void layout();
    std::string text_;
    TextStyle style_;
    Bitmap bitmap_;
    // Null from each layout until the next draw that has a bitmap to upload.
    RefPtr<Texture> texture_;
};

}  // namespace engine
