#include "engine/platform/headless/TexelStore.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

TexelStore::TexelStore() : entries_(std::make_shared<Entries>()) {}

void TexelStore::keep(Texture* tex, std::vector<uint32_t> texels) {
    if (texels.size() != size_t(tex->width()) * size_t(tex->height())) return;
    (*entries_)[tex] = {tex->width(), tex->height(), std::move(texels), {}};
    tex->setOnRelease([entries = std::weak_ptr<Entries>(entries_), tex] {
        if (auto e = entries.lock()) e->erase(tex);
    });
}

bool TexelStore::region(const Texture* tex, int x, int y, int w, int h, raster::SourcePixels& out) const {
    auto it = entries_->find(tex);
    if (it == entries_->end()) return false;
    const Entry& e = it->second;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > e.width || y + h > e.height) return false;
    out = {e.texels.data() + size_t(y) * size_t(e.width) + size_t(x), x, y, w, h, e.width};
    return true;
}

bool TexelStore::premultipliedRegion(const Texture* tex, int x, int y, int w, int h, raster::SourcePixels& out) {
    raster::SourcePixels plain;
    if (!region(tex, x, y, w, h, plain)) return false;
    auto& parts = (*entries_)[tex].premultiplied;
    for (const Part& p : parts)
        if (p.x == x && p.y == y && p.w == w && p.h == h) {
            out = {p.texels.data(), x, y, w, h, w, true};
            return true;
        }
    std::vector<uint32_t> texels(size_t(w) * size_t(h));
    for (int row = 0; row < h; ++row)
        std::copy_n(plain.data + size_t(row) * size_t(plain.pitch), w, texels.data() + size_t(row) * size_t(w));
    raster::premultiply(texels.data(), texels.size());
    parts.push_back({x, y, w, h, std::move(texels)});
    out = {parts.back().texels.data(), x, y, w, h, w, true};
    return true;
}

}  // namespace engine
