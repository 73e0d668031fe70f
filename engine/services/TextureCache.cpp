#include "engine/services/TextureCache.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"

namespace engine {

TextureCache::~TextureCache() {
    // No renderer calls here: the engine may be half gone. The workers only have to stop writing.
    for (auto& [full, p] : pending_)
        if (p.job.valid()) p.job.wait();
}

RefPtr<Texture> TextureCache::addImage(const std::string& path) {
    std::string full = Engine::get().files().fullPathForFilename(path);
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    Renderer* r = Engine::get().renderer();
    Bitmap bmp;
    if (!r || !decodeImageFile(full, bmp)) return nullptr;
    auto tex = r->createTexture(bmp, path);
    if (tex) textures_[full] = tex;
    return tex;
}

void TextureCache::loadInBackground(const std::vector<std::string>& paths) {
    Renderer* r = Engine::get().renderer();
    if (!r) return;
    for (const auto& path : paths) {
        std::string full = Engine::get().files().fullPathForFilename(path);
        if (textures_.count(full)) continue;
        int w, h;
        uint8_t* pixels = nullptr;
        int pitch = 0;
        RefPtr<Texture> tex;
        if (readPngSize(full, w, h)) tex = r->beginTexture(w, h, path, pixels, pitch);
        if (!tex) {
            addImage(path);
            continue;
        }
        auto job = std::async(std::launch::async, [full, pixels, w, h, pitch] {
            if (!decodePngInto(full, pixels, w, h, pitch)) return OpaqueMask();
            return OpaqueMask(pixels, w, h, pitch);
        });
        textures_[full] = tex;
        pending_[full] = Pending{tex, std::move(job)};
        Texture* raw = tex.get();
        tex->setPending([this, full, raw] {
            ++waited_;
            logLine("engine", "%s drawn before it finished decoding", raw->path().c_str());
            finish(full);
        });
    }
}

void TextureCache::finish(const std::string& full) {
    auto it = pending_.find(full);
    if (it == pending_.end()) return;
    Pending p = std::move(it->second);
    pending_.erase(it);
    OpaqueMask mask = p.job.get();
    if (mask.empty()) logLine("engine", "cannot decode %s", p.texture->path().c_str());
    p.texture->setPending(nullptr);
    if (Renderer* r = Engine::get().renderer()) r->finishTexture(p.texture.get(), std::move(mask));
}

void TextureCache::finishReady(bool wait) {
    std::vector<std::string> done;
    for (auto& [full, p] : pending_)
        if (wait || p.job.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            done.push_back(full);
    for (auto& full : done) finish(full);
}

void TextureCache::removeTextureForKey(const std::string& path) {
    std::string full = Engine::get().files().fullPathForFilename(path);
    finish(full);
    textures_.erase(full);
}

void TextureCache::removeAll() {
    finishReady(true);
    textures_.clear();
}

}  // namespace engine
