// What frames draw first, the same frame after frame, under what changes (a result's turning rays over the
// board and its dimmer): those quads, and the pixels they leave, drawn once into a frame of their own.
// The screen records the quads it draws each frame. When two frames in a row begin with the same quads
// and differ after them, and those quads cover far more pixels than copying the result would (in a frame that
// draws a good part of the screen), the screen draws them into the backdrop. While a later frame's quads are
// the backdrop's, one by one, the screen holds them back; once they all came, it copies the backdrop in their
// place. A frame that turns away from them draws the held quads after all, and the backdrop goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/DirectScreen.h"
#include "engine/render/Texture.h"

namespace engine {

// A quad as the screen drew it, kept (its texture with it) to be compared with later quads or drawn again.
struct KeptQuad {
    RefPtr<Texture> texture;
    Rect src;
    Vec2 p[4];
    Color4B color;
    bool clipped;
    PixelRect clip;
    int width, height;

    static KeptQuad of(const QuadDraw& q);
    bool same(const QuadDraw& q) const;
    QuadDraw draw() const;  // the quad again, its clip pointing into this
};

class Backdrop {
public:
    Backdrop() = default;
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;
    ~Backdrop() { forget(); }
    // A frame begins, cleared to `clear` on a w × h screen, drawing within `limit`: the frame that ended is
    // weighed against the one before it. True when the backdrop is now to be made of quads(), drawn into
    // makePixels() (w × h, rows of w) over the clear; made() then says whether that worked.
    bool frameBegins(Color4B clear, int w, int h, const PixelRect& limit);
    const std::vector<KeptQuad>& quads() const { return quads_; }
    uint32_t* makePixels();  // null when there is no memory for them
    const uint32_t* pixels() const { return pixels_; }
    void made(bool ok);

    // Whether this frame may hold its quads back, the backdrop being there and made for such a frame.
    bool usable() const { return !quads_.empty(); }
    // Whether the frame's quad number `index` is the backdrop's.
    bool matches(size_t index, const QuadDraw& q) const {
        return index < quads_.size() && quads_[index].same(q);
    }
    void shown() { ++shown_, ++uses_; }
    void left();  // the frame turned away from it: it goes
    void drop();  // the screen changed: nothing recorded or kept holds

    // A quad this frame drew itself, or one it left to the renderer (the record stops there).
    void recordDrawn(const QuadDraw& q);
    void recordStops() { current_.open = false; }

    unsigned long long timesShown() const { return shown_; }

private:
    // The quads one frame drew itself, from its clear up to the first it left to the renderer.
    struct Record {
        Color4B clear;
        int width = 0, height = 0;
        PixelRect limit{};
        bool open = false;
        std::vector<KeptQuad> quads;
        std::vector<size_t> pixels;  // within the limit, of the quads up to each one
    };
    void forget();  // the kept quads and pixels
    Record current_, previous_;
    std::vector<KeptQuad> quads_;
    // Mapped pages of their own, given back to the system whole when the backdrop goes: made and dropped
    // again and again, a whole screen each time, they would otherwise stay in the heap.
    uint32_t* pixels_ = nullptr;
    size_t pixelBytes_ = 0;
    Color4B clear_;
    int width_ = 0, height_ = 0;
    unsigned uses_ = 0;      // frames shown since it was made
    unsigned cooldown_ = 0;  // frames before another may be made
    unsigned backoff_ = 0;   // the cooldown after the next one that goes soon after it was made
    unsigned long long shown_ = 0;
};

}  // namespace engine
