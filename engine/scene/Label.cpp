/*
 * Turns a text and its style into a bitmap when either changes, and the bitmap into a texture at
 * the first draw after that. The setters ignore an equal value; otherwise they store it and call
 * layout, which drops the old results and sets the content size. Size and drawn area are thus
 * known before a renderer is involved.
 */
#include "engine/scene/Label.h"

#include <json/json.h>

#include "engine/core/Engine.h"
#include "engine/scene/Sprite.h"

namespace engine {

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                          Size dimensions, TextHAlign h, TextVAlign v) {
    auto l = engine::create<Label>();
    l->text_ = text;
    l->style_ = TextStyle{font, size, dimensions, h, v};
    l->layout();
    return l;
}

void Label::layout() {
    // Called directly because setContentSize reports only a changed size, and a new text can
    // measure the same as the old.
    noteChange();
    texture_ = nullptr;
    bitmap_ = Bitmap{};
    if (!text_.empty()) rasterizeText(text_, style_, bitmap_);
    Size dims = style_.dimensions;
    // Each dimension falls back on its own: 200 by 0 with a 180 by 40 bitmap gives 200 by 40.
    Size cs{dims.width > 0 ? dims.width : float(bitmap_.width), dims.height > 0 ? dims.height : float(bitmap_.height)};
    setContentSize(cs);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setSystemFontName(const std::string& font) {
    if (font == style_.font) return;
    style_.font = font;
    layout();
}

void Label::setSystemFontSize(float size) {
    if (size == style_.size) return;
    style_.size = size;
    layout();
}

void Label::setDimensions(float w, float h) {
    if (style_.dimensions == Size{w, h}) return;
    style_.dimensions = {w, h};
    layout();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    if (style_.hAlign == h && style_.vAlign == v) return;
    style_.hAlign = h;
    style_.vAlign = v;
    layout();
}

void Label::draw(Renderer& r, const DrawState& s) {
    if (bitmap_.width == 0) return;
    if (!texture_) texture_ = r.createTexture(bitmap_);
    if (!texture_) return;
    // The bitmap already holds the alignment within the dimensions.
    drawTexturedRect(r, s, texture_.get(), {0, 0, float(bitmap_.width), float(bitmap_.height)},
                     {0, getContentSize().height - float(bitmap_.height), float(bitmap_.width), float(bitmap_.height)});
}

Rect Label::drawnArea() const {
    if (bitmap_.width == 0) return {};
    float bh = float(bitmap_.height);
    // Must match the target rectangle in draw: content height 100 and bitmap height 40 put y at
    // 60.
    return {0, getContentSize().height - bh, float(bitmap_.width), bh};
}

void Label::describe(Json::Value& out) const {
    Node::describe(out);
    out["text"] = text_;
    out["fontSize"] = style_.size;
}

}  // namespace engine
