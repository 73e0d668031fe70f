#include "engine/services/TextureCache.h"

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

void TextureCache::removeTextureForKey(const std::string& path) {
    textures_.erase(Engine::get().files().fullPathForFilename(path));
}

}  // namespace engine
