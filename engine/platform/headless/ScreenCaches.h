// What the headless screen keeps from frame to frame, because the same quads are drawn every frame:
// stretched copies' scaled images, and blended copies right over an opaque copy as their result. Each
// entry is dropped after a while unused, and each kind stays under its number of pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/headless/SoftwareRaster.h"
#include "engine/render/DirectScreen.h"
#include "engine/render/Texture.h"

namespace engine {

// The software renderer stretches a source by first scaling it into a temporary image and then
// blitting that; a quad drawn at the same size frame after frame keeps its scaled image instead, scaled
// from the texture's kept texels as the renderer scales, and only the blit remains (same pixels).
class ScaledImages {
public:
    struct Image {
        RefPtr<Texture> source;
        PixelRect src;
        int w, h;
        uint64_t used;
        std::vector<uint32_t> texels;  // w × h, R G B A in memory
    };
    // src of tex scaled to w × h: the kept image or a new one; null when it cannot be made (the texture
    // keeps no texels, src is not inside it, or the image would be too large).
    Image* get(Texture* tex, const PixelRect& src, int w, int h, uint64_t frame);
    void dropUnused(uint64_t frame);
    size_t size() const { return images_.size(); }

private:
    void drop(size_t i);
    std::vector<Image> images_;
    size_t pixels_ = 0;
};

// A blended copy drawn right over an opaque copy of the same rectangle gives the same pixels every time
// (textures do not change): the two are kept as their result, which is then copied in place of the blend.
class LayerResults {
public:
    struct Copy {
        RefPtr<Texture> texture;  // null: none
        PixelRect src;
        int x, y;
        bool same(const Copy& o) const;
    };
    // A quad is being drawn: the opaque copy just before it, if any, is what it may lie over.
    void nextQuad() { previous_ = std::exchange(last_, {}); }
    // The screen changed otherwise: no copy lies under the next.
    void forget() { last_ = {}, previous_ = {}; }
    // The quad drawn was an unclipped, unstretched opaque copy.
    void drewOpaque(Copy c) { last_ = std::move(c); }
    // Draws over (from: its texels, unclipped and unstretched, blended plainly) when it lies right over
    // the opaque copy before it: from their kept result, or blended and (when `keep`) kept. False when it
    // does not.
    bool drawOver(const raster::Pixels& screen, const Copy& over, const raster::SourcePixels& from,
                  uint64_t frame, bool keep);
    void dropUnused(uint64_t frame);
    void dropAll();

private:
    struct Entry {
        Copy under, over;
        raster::SourcePixels area;  // the screen part they cover (data unused)
        std::vector<uint32_t> pixels;
        size_t offset;  // of the first kept pixel in pixels
        uint64_t used;
    };
    void drop(size_t i);
    Copy last_, previous_;
    std::vector<Entry> entries_;
    size_t pixels_ = 0;
};

}  // namespace engine
