// The one renderer both backends draw through: textured or plain quads and lines in design space,
// mapped onto the current target (the screen or a render texture).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/DirectScreen.h"
#include "engine/render/Texture.h"

namespace engine {

struct Bitmap {  // straight-alpha RGBA, rows from the top
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

class Renderer {
public:
    explicit Renderer(void* backendRenderer);  // an SDL_Renderer
    ~Renderer();

    // Maps design space onto the current target: (0,0)-(w,h) in design units fills it.
    void setDesignSize(Size design) { design_ = design; }
    Size designSize() const { return design_; }
    // The screen's size in pixels, or the letterbox's when one is set; a target's when drawing into one.
    void outputSize(int& w, int& h) const;
    // The part of the window the screen is drawn into (pixels from the top-left); an empty rect: all of it.
    // What lies outside keeps the clear colour.
    void setViewport(const Rect& pixels);

    void clear(Color4B c);
    void present();

    // corners: bottom-left, bottom-right, top-left, top-right in design units; src in texture pixels.
    void drawQuad(Texture* tex, const Rect& src, const Vec2 corners[4], Color4B color);
    void drawLine(Vec2 a, Vec2 b, float width, Color4B color);

    // Limits drawing to a design-space rectangle of the current target, inside the clip already in
    // force; popClip restores the previous one. A target pushed meanwhile starts unclipped.
    void pushClip(const Rect& design);
    void popClip();
    // Limits all drawing onto the screen, its clear included, to a design-space rectangle (rounded out
    // to whole pixels, a pixel more each side); null: the whole screen again. Drawing into targets is
    // not limited. damageWasExact: the drawing since the limit was set gives, inside it, the pixels of an
    // unlimited drawing (false when the backend scaled or turned a texture the limit cut: it samples
    // the part it draws anew).
    void setDamage(const Rect* design);
    bool damageWasExact() const { return damageExact_; }

    // An off-screen texture that stands in for the screen (the headless backend).
    void setScreen(const RefPtr<Texture>& screen);
    Texture* screen() const { return screen_.get(); }
    // A screen offered every quad drawn onto the screen (not into a target or a screen texture, nor into
    // a viewport away from the top-left corner) before the backend draws it; null: none. Its pixels are
    // those of the viewport. Textures made while it is set keep their texels for it (Texture::texels), and
    // the backend gets its own copy only of what it draws itself (into a target, or a quad the direct
    // screen leaves): of an axis-aligned copy only the part copied, kept while it is drawn, dropped after
    // a while unused; of a rotated or mirrored quad the whole texture.
    void setDirectScreen(DirectScreen* direct);

    // Redirects drawing into a render-target texture whose design size is (w, h).
    void pushTarget(Texture* target, Size design);
    void popTarget();
    bool readPixels(Bitmap& out) const;  // of the current target

    RefPtr<Texture> createTexture(const Bitmap& bmp, const std::string& path = "");
    RefPtr<Texture> createTargetTexture(int w, int h);
    // A texture whose pixels come later: first only its size (no memory yet); finishTexture makes it
    // drawable with its texels (R G B A rows of its width, decoded anywhere, e.g. on another thread) and
    // their opacity mask. Texels of the wrong size leave it empty.
    RefPtr<Texture> createPendingTexture(int w, int h, const std::string& path);
    void finishTexture(Texture* tex, std::vector<uint32_t> texels, OpaqueMask opaque);

    int drawCalls() const { return drawCalls_; }
    void resetStats() { drawCalls_ = 0; }
    // Backend textures made from kept texels because the backend had to draw them: whole textures, and
    // parts of them (made in all; kept now).
    int wholeBackendTexturesMade() const { return wholeMade_; }
    int backendPartsMade() const { return partsMade_; }
    size_t backendPartsKept() const { return parts_.size(); }

private:
    struct Target {
        Texture* texture;
        Size design;
        std::vector<PixelRect> outerClips;  // the clips of the target below, restored on pop
    };
    Vec2 toPixels(Vec2 p) const;
    Vec2 toPixels(Vec2 p, int outW, int outH) const;  // for a target of that size
    void setFillBlending(bool blend);
    bool drawingDirect() const {
        return direct_ && targets_.empty() && !screen_ && viewport_.origin.x == 0 && viewport_.origin.y == 0;
    }
    void settleDirect() const {
        if (direct_) direct_->settle();
    }
    // The backend's texture for tex, made from its texels the first time; null when there is none.
    void* backendTexture(Texture* tex);
    // A backend texture of the part s of tex, whose texels tex keeps, made when first drawn.
    void* backendPart(Texture* tex, const PixelRect& s);
    void dropUnusedParts();
    void drawRect(const QuadDraw& q);      // an axis-aligned quad: one copy or fill
    void drawGeometry(const QuadDraw& q);  // any other: two triangles
    void restoreTarget();
    void applyClip();
    std::vector<PixelRect> clips_;
    bool damaged_ = false, damageExact_ = true;
    PixelRect damage_{};
    void* r_;
    bool fillBlending_ = true;
    Size design_{720, 1280};
    std::vector<Target> targets_;
    RefPtr<Texture> screen_;
    Rect viewport_;
    int drawCalls_ = 0;
    struct Part {
        RefPtr<Texture> texture;
        PixelRect src;
        void* handle;  // the backend's texture of just that part
        uint64_t used;
    };
    std::vector<Part> parts_;
    uint64_t screensCleared_ = 0;
    int wholeMade_ = 0, partsMade_ = 0;
    DirectScreen* direct_ = nullptr;
};

}  // namespace engine
