// Each texture's own copy of its texels (R G B A in memory, rows of the texture's width), kept by the
// headless screen to draw from, and premultiplied parts of them made when first needed. A texture's entry
// goes when the texture dies.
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
    void keep(Texture* tex, std::vector<uint32_t> texels);
    // The rectangle of the texture's texels, or false when it is not kept or the rectangle is not inside.
    bool region(const Texture* tex, int x, int y, int w, int h, raster::SourcePixels& out) const;
    // The same rectangle with each colour multiplied by its alpha, as blending takes them (made once).
    bool premultipliedRegion(const Texture* tex, int x, int y, int w, int h, raster::SourcePixels& out);
    size_t size() const { return entries_->size(); }  // textures kept

private:
    struct Part {
        int x, y, w, h;
        std::vector<uint32_t> texels;
    };
    struct Entry {
        int width, height;
        std::vector<uint32_t> texels;
        std::vector<Part> premultiplied;
    };
    using Entries = std::unordered_map<const Texture*, Entry>;
    // Shared with the textures' release calls, which find it gone when the store dies first.
    std::shared_ptr<Entries> entries_;
};

}  // namespace engine
