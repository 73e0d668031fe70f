// An image owned by the renderer that made it: a backend (SDL) texture, or, while the renderer draws with
// a direct screen, the texels themselves, from which a backend texture is made only when the backend
// itself has to draw the image.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/OpaqueMask.h"

namespace engine {

class Texture : public Ref {
public:
    ~Texture() override;
    int width() const { return width_; }
    int height() const { return height_; }
    bool isRenderTarget() const { return target_; }
    const std::string& path() const { return path_; }
    void* handle() const { return handle_; }  // backend object; null until the backend needs one
    // The texels (straight-alpha R G B A in memory, rows of the width from the top) kept for a direct
    // screen to draw from; empty when the renderer keeps none (no direct screen, render targets).
    const std::vector<uint32_t>& texels() const { return texels_; }
    // True when the texels are kept and the rectangle (x, y, w, h), not empty, lies inside them.
    bool texelsCover(int x, int y, int w, int h) const {
        return texels_.size() == size_t(width_) * size_t(height_) && x >= 0 && y >= 0 && w > 0 && h > 0 &&
               x + w <= width_ && y + h <= height_;
    }
    // Which pixels are opaque; empty (nothing known) for render targets.
    const OpaqueMask& opaqueMask() const { return opaque_; }
    // A texture whose pixels are still being decoded: drawing it first waits for them.
    bool ready() const { return !finish_; }
    void setPending(std::function<void()> finish) { finish_ = std::move(finish); }
    void ensureReady() {
        if (!finish_) return;
        auto f = std::move(finish_);
        finish_ = nullptr;
        f();
    }
    // Called when the texture dies: whoever keeps something of it lets go.
    void setOnRelease(std::function<void()> release) { release_ = std::move(release); }

private:
    friend class Renderer;
    Texture(void* handle, int w, int h, bool target, std::string path)
        : handle_(handle), width_(w), height_(h), target_(target), path_(std::move(path)) {}
    void* handle_;
    int width_, height_;
    bool target_;
    std::string path_;
    OpaqueMask opaque_;
    std::vector<uint32_t> texels_;
    std::function<void()> finish_;
    std::function<void()> release_;
};

}  // namespace engine
