#include "engine/platform/headless/ScreenCaches.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// At most this many pixels of scaled images in all; entries of both kinds dropped after this many frames
// unused.
constexpr size_t kScaledPixels = 3 * 1024 * 1024;
constexpr uint64_t kKeepFrames = 120;
// Results kept only of copies of at least this many pixels, at most this many pixels in all.
constexpr size_t kLayerMinPixels = 256 * 256;
constexpr size_t kLayerPixels = 2 * 1024 * 1024;
constexpr uintptr_t kPageBytes = 4096;
constexpr size_t kPagePixels = kPageBytes / 4;

// The index of the entry used longest ago.
template <typename Entries>
size_t oldest(const Entries& entries) {
    size_t o = 0;
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].used < entries[o].used) o = i;
    return o;
}
}  // namespace

void ScaledImages::drop(size_t i) {
    pixels_ -= size_t(images_[i].w) * size_t(images_[i].h);
    images_.erase(images_.begin() + long(i));
}

void ScaledImages::dropUnused(uint64_t frame) {
    for (size_t i = images_.size(); i-- > 0;)
        if (frame - images_[i].used > kKeepFrames) drop(i);
}

ScaledImages::Image* ScaledImages::get(Texture* tex, const PixelRect& s, int w, int h, uint64_t frame) {
    for (auto& e : images_)
        if (e.source.get() == tex && e.w == w && e.h == h && e.src.x == s.x && e.src.y == s.y &&
            e.src.w == s.w && e.src.h == s.h) {
            e.used = frame;
            return &e;
        }
    size_t need = size_t(w) * size_t(h);
    if (w <= 0 || h <= 0 || need > kScaledPixels || !tex->texelsCover(s.x, s.y, s.w, s.h)) return nullptr;
    const std::vector<uint32_t>& texels = tex->texels();
    const int tw = tex->width(), th = tex->height();
    while (!images_.empty() && pixels_ + need > kScaledPixels) drop(oldest(images_));
    std::vector<uint32_t> scaled(need);
    // SDL only reads the source; both surfaces wrap memory of ours and go before it does.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(texels.data()), tw, th, 32,
                                                           tw * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* to =
        SDL_CreateRGBSurfaceWithFormatFrom(scaled.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Rect part{s.x, s.y, s.w, s.h};
    bool ok = from && to && SDL_SoftStretchLinear(from, &part, to, nullptr) == 0;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    if (!ok) return nullptr;
    images_.push_back({RefPtr<Texture>(tex), s, w, h, frame, std::move(scaled)});
    pixels_ += need;
    return &images_.back();
}

bool LayerResults::Copy::same(const Copy& o) const {
    return texture == o.texture && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w &&
           src.h == o.src.h && x == o.x && y == o.y;
}

void LayerResults::drop(size_t i) {
    pixels_ -= entries_[i].pixels.size() - kPagePixels;
    entries_.erase(entries_.begin() + long(i));
}

void LayerResults::dropUnused(uint64_t frame) {
    for (size_t i = entries_.size(); i-- > 0;)
        if (frame - entries_[i].used > kKeepFrames) drop(i);
}

void LayerResults::dropAll() {
    entries_.clear();
    pixels_ = 0;
    forget();
}

bool LayerResults::drawOver(const raster::Pixels& screen, const Copy& over, const raster::SourcePixels& from,
                            uint64_t frame, bool keep) {
    const Copy& under = previous_;
    const PixelRect& s = over.src;
    int x = over.x, y = over.y;
    if (!under.texture || under.x != x || under.y != y || under.src.w != s.w || under.src.h != s.h ||
        size_t(s.w) * size_t(s.h) < kLayerMinPixels)
        return false;
    for (auto& e : entries_)
        if (e.under.same(under) && e.over.same(over)) {
            e.used = frame;
            raster::plainCopy(screen,
                              {e.pixels.data() + e.offset, 0, 0, e.area.width, e.area.height, e.area.width},
                              e.area.x, e.area.y);
            return true;
        }
    raster::alphaCopy(screen, from, x, y);
    if (!keep) return true;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + s.w, screen.width), y1 = std::min(y + s.h, screen.height);
    size_t need = x0 < x1 && y0 < y1 ? size_t(x1 - x0) * size_t(y1 - y0) : 0;
    if (need == 0 || need > kLayerPixels) return true;
    while (!entries_.empty() && pixels_ + need > kLayerPixels) drop(oldest(entries_));
    Entry e{under, over, {nullptr, x0, y0, x1 - x0, y1 - y0, x1 - x0}, {}, 0, frame};
    // Copies whose source and destination lie a whole number of pages apart (less a little) run several
    // times slower: the kept pixels start half a page off the screen's.
    e.pixels.resize(need + kPagePixels);
    uintptr_t to = uintptr_t(screen.data + size_t(y0) * size_t(screen.pitch) + size_t(x0));
    e.offset = ((to - uintptr_t(e.pixels.data()) - kPageBytes / 2) & (kPageBytes - 1)) / 4;
    for (int row = y0; row < y1; ++row)
        std::memcpy(e.pixels.data() + e.offset + size_t(row - y0) * size_t(x1 - x0),
                    screen.data + size_t(row) * size_t(screen.pitch) + x0, size_t(x1 - x0) * 4);
    pixels_ += need;
    entries_.push_back(std::move(e));
    return true;
}

}  // namespace engine
