// A GPU (or software) image owned by the renderer that made it.
#pragma once

#include <string>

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

private:
    friend class Renderer;
    Texture(void* handle, int w, int h, bool target, std::string path)
        : handle_(handle), width_(w), height_(h), target_(target), path_(std::move(path)) {}
    void* handle_;
    int width_, height_;
    bool target_;
    std::string path_;
    OpaqueMask opaque_;
};

}  // namespace engine
