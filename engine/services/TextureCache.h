// Images loaded once per path.
#pragma once

#include <future>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    ~TextureCache();
    // An asset name or a full path; null when the file is missing or not an image. A texture still
    // decoding in the background is returned at once and waits for its pixels when first drawn.
    RefPtr<Texture> addImage(const std::string& path);
    // PNGs decoded on worker threads straight into their textures: here only their sizes are read; each
    // frame (finishReady) makes the next one's backend texture and starts its decoding, and takes in those
    // that are done. A texture drawn before that waits for its own. Others (not PNG) are decoded here.
    void loadInBackground(const std::vector<std::string>& paths);
    // Takes in the finished textures and starts the next; with wait, starts and finishes all of them.
    void finishReady(bool wait = false);
    size_t pendingCount() const { return pending_.size(); }
    // How many textures were drawn before their background decoding was done (each had to wait).
    int waitedCount() const { return waited_; }
    void removeTextureForKey(const std::string& path);
    void removeAll();

private:
    struct Pending {
        RefPtr<Texture> texture;
        std::string full;
        std::future<OpaqueMask>
            job;  // the opacity mask, empty when the file did not decode; invalid until started
    };
    void start(Pending& p);
    void finish(const std::string& full);
    std::map<std::string, RefPtr<Texture>> textures_;
    std::vector<Pending> pending_;  // in the order given
    int waited_ = 0;
};

}  // namespace engine
