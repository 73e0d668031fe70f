// The headless screen's view of the texels each texture keeps (R G B A in memory, rows of the texture's
// width), and premultiplied parts of them made when first needed, which go when the texture dies.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/platform/headless/SoftwareRaster.h"

namespace engine {

class Texture;

class TexelStore {
public:
    TexelStore();
    // The rectangle of the texture's texels, or false when it keeps none or the rectangle is not inside.
    static bool region(const Texture* tex, int x, int y, int w, int h, raster::SourcePixels& out);
    // The same rectangle with each colour multiplied by its alpha, as blending takes them (made once).
    bool premultipliedRegion(Texture* tex, int x, int y, int w, int h, raster::SourcePixels& out);
    size_t size() const { return entries_->size(); }  // textures with premultiplied parts

private:
    struct Part {
        int x, y, w, h;
        std::vector<uint32_t> texels;
    };
    using Entries = std::unordered_map<const Texture*, std::vector<Part>>;
    // Shared with the textures' release calls, which find it gone when the store dies first.
    std::shared_ptr<Entries> entries_;
};

}  // namespace engine
