// Images loaded once per path.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    // An asset name or a full path; null when the file is missing or not an image.
    RefPtr<Texture> addImage(const std::string& path);
    // Decodes several images at once on worker threads, then makes their textures; later addImage calls
    // find them ready.
    void preloadImages(const std::vector<std::string>& paths);
    void removeTextureForKey(const std::string& path);
    void removeAll() { textures_.clear(); }

private:
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine
