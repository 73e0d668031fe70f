// The one renderer both backends draw through: textured or plain quads and lines in design space,
// mapped onto the current target (the screen or a render texture).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

namespace raster {
struct Pixels;
struct SourcePixels;
}  // namespace raster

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

    // An off-screen texture that stands in for the screen (the headless backend).
    void setScreen(const RefPtr<Texture>& screen);
    // The pixels of the backend's own software surface (four bytes a pixel, R G B A in memory) while it
    // is the screen: blended fills and textured triangles then go straight into them. Null to stop.
    void setSoftwareScreen(void* pixels, int w, int h, int pitchBytes);
    Texture* screen() const { return screen_.get(); }

    // Redirects drawing into a render-target texture whose design size is (w, h).
    void pushTarget(Texture* target, Size design);
    void popTarget();
    bool readPixels(Bitmap& out) const;  // of the current target

    RefPtr<Texture> createTexture(const Bitmap& bmp, const std::string& path = "");
    RefPtr<Texture> createTargetTexture(int w, int h);
    // A texture whose pixels come later: first only its size (no backend memory yet); beginPixels makes
    // the backend texture and gives the memory to write, possibly on another thread (R G B A rows `pitch`
    // bytes apart); finishTexture, on this thread, makes them drawable with their opacity mask.
    RefPtr<Texture> createPendingTexture(int w, int h, const std::string& path);
    bool beginPixels(Texture* tex, uint8_t*& pixels, int& pitch);
    void finishTexture(Texture* tex, OpaqueMask opaque);

    // Off: a copy that is not wholly opaque is blended whole by the backend rather than split into its
    // opaque and other rows, or drawn straight into the software screen when tinted or faded (the same
    // pixels either way; for comparing them).
    void setSplitCopies(bool on) { splitCopies_ = on; }

    int drawCalls() const { return drawCalls_; }
    struct ScaledCache;
    struct LayerCache;
    void resetStats() { drawCalls_ = 0; }

private:
    struct PixelRect {
        int x, y, w, h;
    };
    struct Target {
        Texture* texture;
        Size design;
        std::vector<PixelRect> outerClips;  // the clips of the target below, restored on pop
    };
    Vec2 toPixels(Vec2 p) const;
    Vec2 toPixels(Vec2 p, int outW, int outH) const;  // for a target of that size
    void setFillBlending(bool blend);
    bool drawingToSoftwareScreen() const {
        return softPixels_ && targets_.empty() && !screen_ && viewport_.size.width <= 0;
    }
    raster::Pixels softwareScreen() const;  // with the clip in force
    bool blendFillDirect(int x, int y, int w, int h, Color4B color);
    // A copy of src (texels) drawn w × h at (x, y) straight into the software screen; a stretched one from
    // its kept scaled image (an SDL_Texture) and that image's texels, read back when first needed.
    bool copyDirect(Texture* tex, const PixelRect& src, void* scaledTexture,
                    std::vector<uint32_t>* scaledTexels, int w, int h, int x, int y, bool opaque,
                    Color4B color);
    static void keepTexels(Texture* tex, void* pixels, int pitchBytes);
    // A plain blended copy (from: its texels) right over an opaque copy of the same rectangle, drawn from
    // their kept result, or drawn and kept; false when it is not one.
    bool layerOver(Texture* tex, const PixelRect& src, int x, int y, const raster::SourcePixels& from);
    bool drawTrianglesDirect(Texture* tex, const Rect& src, const void* vertices, Color4B color);
    // Texels, or null; premultiplied: with their colour multiplied by their alpha.
    const void* textureRegion(Texture* tex, int x, int y, int w, int h, bool premultiplied = false);
    void restoreTarget();
    void finishClear() const;  // the screen's clear, when it still waits
    // Whether the quad (corners in pixels) leaves no pixel of the w × h target unwritten and none blended.
    bool coversScreen(Texture* tex, const Rect& src, const Vec2 p[4], int w, int h, Color4B color) const;
    mutable bool clearPending_ = false;
    Color4B clearColor_;
    void applyClip();
    std::vector<PixelRect> clips_;
    void* r_;
    bool fillBlending_ = true;
    bool splitCopies_ = true;
    void* softPixels_ = nullptr;
    int softWidth_ = 0, softHeight_ = 0, softPitch_ = 0;
    Size design_{720, 1280};
    std::vector<Target> targets_;
    RefPtr<Texture> screen_;
    Rect viewport_;
    int drawCalls_ = 0;
    uint64_t frame_ = 0;     // screens cleared so far
    bool software_ = false;  // SDL's software renderer: textures are plain memory it draws from
    std::unique_ptr<ScaledCache> scaled_;
    std::unique_ptr<LayerCache> layers_;
};

}  // namespace engine
