// The headless screen's own drawing: blended fills, copies and rotated or mirrored textures go straight
// into a buffer of 32-bit pixels (R G B A in memory) with the software renderer's own arithmetic, so that
// the pixels are the renderer's bit for bit; whatever it does not draw is left to the renderer. It draws
// from the texels each texture keeps for it, keeps stretched copies' scaled images, backdrop-and-overlay
// results and what frames draw first under what changes (Backdrop), and holds the screen's clear back
// until a draw needs it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/headless/Backdrop.h"
#include "engine/platform/headless/ScreenCaches.h"
#include "engine/platform/headless/SoftwareRaster.h"
#include "engine/platform/headless/TexelStore.h"
#include "engine/render/DirectScreen.h"

namespace engine {

class HeadlessScreen : public DirectScreen {
public:
    // sdlRenderer: the SDL software renderer that draws into the same pixels (and scales images).
    explicit HeadlessScreen(void* sdlRenderer);
    // The pixels drawn into, rows pitchBytes apart; null: none, every quad is left to the renderer.
    void setPixels(void* pixels, int w, int h, int pitchBytes);

    bool drawQuad(const QuadDraw& q) override;
    bool clear(Color4B c) override;
    void settle() override;
    void setDamage(const PixelRect* area) override;
    // Frames whose first quads were drawn by copying the backdrop in their place.
    unsigned long long backdropsShown() const { return backdrop_.timesShown(); }

private:
    raster::Pixels screen(const PixelRect* clip) const;
    bool drawNow(const QuadDraw& q);  // draws it here, or says it is left to the renderer
    void makeBackdrop(Color4B clear);
    void showBackdrop();
    void turnAway();  // from the backdrop: the quads held back are drawn after all
    bool fill(const QuadDraw& q);
    bool copy(const QuadDraw& q);
    bool copyStretched(const QuadDraw& q, const PixelRect& s, int x, int y, int w, int h, bool opaque);
    bool triangles(const QuadDraw& q);
    bool fillTriangles(const QuadDraw& q);
    // Whether the quad leaves no pixel of the screen unwritten and none blended.
    bool coversScreen(const QuadDraw& q) const;
    void finishClear();  // the held-back clear, when it still waits
    void flush();        // the renderer's queued drawing, done before drawing here
    void* r_;
    raster::Pixels pixels_;
    bool clearPending_ = false;
    bool damaged_ = false;
    PixelRect damage_{};
    Color4B clearColor_;
    uint64_t frame_ = 0;  // screens cleared so far
    TexelStore texels_;
    ScaledImages scaled_;
    LayerResults layers_;
    Backdrop backdrop_;
    bool making_ = false;   // drawing the backdrop
    bool holding_ = false;  // this frame's quads are the backdrop's so far
    size_t held_ = 0;       // how many
};

}  // namespace engine
