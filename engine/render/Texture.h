// A GPU (or software) image owned by the renderer that made it.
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
    void* handle() const { return handle_; }  // backend object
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

private:
    friend class Renderer;
    Texture(void* handle, int w, int h, bool target, std::string path)
        : handle_(handle), width_(w), height_(h), target_(target), path_(std::move(path)) {}
    void* handle_;
    int width_, height_;
    bool target_;
    std::string path_;
    OpaqueMask opaque_;
    struct Region {  // texels read back once, for drawing straight into the software screen
        int x, y, w, h;
        bool premultiplied;
        std::vector<uint32_t> pixels;
    };
    std::vector<Region> regions_;
    // The software renderer's own memory of the texture's texels (pitch in pixels), or null.
    const uint32_t* texels_ = nullptr;
    int texelPitch_ = 0;
    std::vector<uint8_t> staging_;  // pixels on their way into a GPU texture
    std::function<void()> finish_;
};

}  // namespace engine
