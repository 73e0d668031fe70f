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
    std::vector<uint32_t> staging_;  // pixels on their way into the backend texture
    std::function<void()> finish_;
    std::function<void()> release_;
};

}  // namespace engine
