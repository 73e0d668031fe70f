#include "engine/platform/headless/Backdrop.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Made only of quads covering at least this many times the pixels of the frame's limit (copying the
// result costs about one opaque copy of the limit), and only for frames that draw at least a quarter of
// the screen: below that, drawing the quads costs little, and the backdrop takes a whole screen.
constexpr size_t kWorthLimits = 2;
constexpr size_t kScreenShare = 4;
// Frames record at most this many quads.
constexpr size_t kMaxQuads = 4096;
// A backdrop that goes within this many frames of being made makes the next wait, longer each time.
constexpr unsigned kShortLived = 8;
constexpr unsigned kMinCooldown = 8, kMaxCooldown = 256;

// The quad's pixels within the limit and its clip, by its bounding box.
size_t pixelsWithin(const QuadDraw& q, const PixelRect& limit) {
    float x0 = q.p[0].x, x1 = x0, y0 = q.p[0].y, y1 = y0;
    for (const Vec2& p : q.p)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    const int ix0 = int(std::floor(x0)), iy0 = int(std::floor(y0));
    PixelRect box = intersection({ix0, iy0, int(std::ceil(x1)) - ix0, int(std::ceil(y1)) - iy0}, limit);
    if (q.clip) box = intersection(box, *q.clip);
    return size_t(box.w) * size_t(box.h);
}
}  // namespace

KeptQuad KeptQuad::of(const QuadDraw& q) {
    KeptQuad k{RefPtr<Texture>(q.texture), q.src, {}, q.color, q.clip != nullptr, {}, q.width, q.height};
    for (int i = 0; i < 4; ++i) k.p[i] = q.p[i];
    if (q.clip) k.clip = *q.clip;
    return k;
}

bool KeptQuad::same(const QuadDraw& q) const {
    if (texture.get() != q.texture || !(src == q.src) || !(color == q.color) ||
        clipped != (q.clip != nullptr) || width != q.width || height != q.height)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!(p[i] == q.p[i])) return false;
    return !clipped ||
           (clip.x == q.clip->x && clip.y == q.clip->y && clip.w == q.clip->w && clip.h == q.clip->h);
}

QuadDraw KeptQuad::draw() const {
    QuadDraw q{texture.get(), src, {}, color, clipped ? &clip : nullptr, width, height};
    for (int i = 0; i < 4; ++i) q.p[i] = p[i];
    return q;
}

bool Backdrop::frameBegins(Color4B clear, int w, int h, const PixelRect& limit) {
    if (cooldown_ > 0) --cooldown_;
    // One made for another clear or size is of no use to this frame.
    if (usable() && (!(clear == clear_) || w != width_ || h != height_)) left();
    const Record& now = current_;
    const Record& before = previous_;
    size_t common = 0;
    if (now.clear == before.clear && now.width == before.width && now.height == before.height) {
        const size_t n = std::min(now.quads.size(), before.quads.size());
        while (common < n && now.quads[common].same(before.quads[common].draw())) ++common;
    }
    const bool differAfter = common < now.quads.size() || common < before.quads.size();
    const size_t area = size_t(now.limit.w) * size_t(now.limit.h);
    bool make = common > 0 && differAfter && cooldown_ == 0 && common > quads_.size() &&
                now.pixels[common - 1] >= kWorthLimits * area &&
                area * kScreenShare >= size_t(now.width) * size_t(now.height) && clear == now.clear &&
                w == now.width && h == now.height;
    if (make) {
        forget();
        quads_.assign(now.quads.begin(), now.quads.begin() + long(common));
        clear_ = clear, width_ = w, height_ = h;
    }
    std::swap(previous_, current_);
    current_.clear = clear, current_.width = w, current_.height = h, current_.limit = limit;
    current_.open = true;
    current_.quads.clear();
    current_.pixels.clear();
    return make;
}

uint32_t* Backdrop::makePixels() {
    const size_t bytes = size_t(width_) * size_t(height_) * sizeof(uint32_t);
    if (pixels_ && pixelBytes_ == bytes) return pixels_;
    if (pixels_) munmap(pixels_, pixelBytes_);
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    pixels_ = p == MAP_FAILED ? nullptr : static_cast<uint32_t*>(p);
    pixelBytes_ = pixels_ ? bytes : 0;
    return pixels_;
}

void Backdrop::made(bool ok) {
    uses_ = 0;
    if (!ok) forget();
}

void Backdrop::left() {
    if (uses_ < kShortLived) {
        backoff_ = std::clamp(backoff_ * 2, kMinCooldown, kMaxCooldown);
        cooldown_ = backoff_;
    } else {
        backoff_ = 0;
    }
    forget();
}

void Backdrop::drop() {
    forget();
    current_ = {};
    previous_ = {};
}

void Backdrop::forget() {
    quads_.clear();
    if (pixels_) munmap(pixels_, pixelBytes_);
    pixels_ = nullptr, pixelBytes_ = 0;
    uses_ = 0;
}

void Backdrop::recordDrawn(const QuadDraw& q) {
    Record& r = current_;
    if (!r.open) return;
    if (r.quads.size() >= kMaxQuads) {
        r.open = false;
        return;
    }
    r.quads.push_back(KeptQuad::of(q));
    r.pixels.push_back((r.pixels.empty() ? 0 : r.pixels.back()) + pixelsWithin(q, r.limit));
}

}  // namespace engine
