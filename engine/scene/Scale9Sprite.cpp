/*
 * Draws a frame as a three by three grid of quads. Four cut positions per axis are worked out in
 * the texture and four more in the node, and each cell maps the source part between two
 * neighbouring cuts to the matching part of the node. Loading and frame handling come from Sprite.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

namespace engine {

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    auto s = engine::create<Scale9Sprite>();
    s->setSpriteFrame(name);
    return s;
}

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& path) {
    auto s = engine::create<Scale9Sprite>();
    s->setTexture(path);
    return s;
}

void Scale9Sprite::draw(Renderer& r, const DrawState& s) {
    if (!frame_) return;
    const Rect& fr = frame_->rect();
    Insets in = frame_->insets();
    // Thirds apply only when all four insets are zero: a 30 × 60 frame gets 10 at the sides and 20
    // at top and bottom.
    if (in.empty()) in = {fr.size.width / 3, fr.size.height / 3, fr.size.width / 3, fr.size.height / 3};
    Size cs = getContentSize();
    // Corners shrink together when the target is smaller than the two insets.
    float kx = std::min(1.0f, cs.width / std::max(1.0f, in.left + in.right));
    // With insets 10 and 10 and a height of 10, ky is 0.5: both corners become 5 high and the
    // middle row vanishes. The inner max avoids dividing by zero.
    float ky = std::min(1.0f, cs.height / std::max(1.0f, in.top + in.bottom));
    float srcX[4] = {fr.minX(), fr.minX() + in.left, fr.maxX() - in.right, fr.maxX()};
    float srcY[4] = {fr.minY(), fr.minY() + in.top, fr.maxY() - in.bottom, fr.maxY()};  // top-down
    float dstX[4] = {0, in.left * kx, cs.width - in.right * kx, cs.width};
    // Listed from the top edge down, so that a row index means the same band here as in srcY.
    float dstY[4] = {cs.height, cs.height - in.top * ky, in.bottom * ky, 0};  // y up
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect src{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            Rect dst{dstX[col], dstY[row + 1], dstX[col + 1] - dstX[col], dstY[row] - dstY[row + 1]};
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) continue;
            drawTexturedRect(r, s, frame_->texture(), src, dst);
        }
    }
}

}  // namespace engine
