/*
 * Gives out pixel views of a texture's rectangles, pointing either into the texture's own texels
 * or into premultiplied copies cached until the texture's release callback drops them.
 */
#include "engine/platform/headless/TexelStore.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

TexelStore::TexelStore() : entries_(std::make_shared<Entries>()) {}

bool TexelStore::region(const Texture* tex, int x, int y, int w, int h, raster::SourcePixels& out) {
    if (!tex->texelsCover(x, y, w, h)) return false;
    const int width = tex->width();
    // Rows step by the texture's full width: (2, 3) in a texture 10 wide starts at texel 32.
    out = {tex->texels().data() + size_t(y) * size_t(width) + size_t(x), x, y, w, h, width};
    return true;
}

bool TexelStore::premultipliedRegion(Texture* tex, int x, int y, int w, int h, raster::SourcePixels& out) {
    raster::SourcePixels plain;
    if (!region(tex, x, y, w, h, plain)) return false;
    auto found = entries_->find(tex);
    if (found == entries_->end()) {
        found = entries_->emplace(tex, std::vector<Part>{}).first;
        // Set once per map entry; without the erase, a later texture at the same address would
        // find stale parts.
        tex->setOnRelease([entries = std::weak_ptr<Entries>(entries_), tex] {
            if (auto e = entries.lock()) e->erase(tex);
        });
    }
    auto& parts = found->second;
    for (const Part& p : parts)
        if (p.x == x && p.y == y && p.w == w && p.h == h) {
            out = {p.texels.data(), x, y, w, h, w, true};
            return true;
        }
    std::vector<uint32_t> texels(size_t(w) * size_t(h));
    for (int row = 0; row < h; ++row)
        std::copy_n(plain.data + size_t(row) * size_t(plain.pitch), w,
                    texels.data() + size_t(row) * size_t(w));
    raster::premultiply(texels.data(), texels.size());
    // Growing the list moves the vectors but not their heap buffers, so views given out earlier
    // stay valid.
    parts.push_back({x, y, w, h, std::move(texels)});
    out = {parts.back().texels.data(), x, y, w, h, w, true};
    return true;
}

}  // namespace engine
