#include "engine/services/TextureCache.h"

#include <future>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"

namespace engine {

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

void TextureCache::preloadImages(const std::vector<std::string>& paths) {
    Renderer* r = Engine::get().renderer();
    if (!r) return;
    std::vector<std::string> full;
    for (auto& p : paths) full.push_back(Engine::get().files().fullPathForFilename(p));
    std::vector<std::future<Bitmap>> decoded;
    for (auto& f : full)
        decoded.push_back(std::async(std::launch::async, [f] {
            Bitmap b;
            decodeImageFile(f, b);
            return b;
        }));
    for (size_t i = 0; i < full.size(); ++i) {
        Bitmap b = decoded[i].get();
        if (b.width > 0 && !textures_.count(full[i]))
            if (auto tex = r->createTexture(b, paths[i])) textures_[full[i]] = tex;
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    textures_.erase(Engine::get().files().fullPathForFilename(path));
}

}  // namespace engine
