// Images loaded once per path. With a language set, an asset name that has a picture of its own in
// that language (lang/CODE/NAME, see languageVariantPath) loads that one instead.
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
    // `ownLanguage` false loads exactly that file (a sheet's image: its list chose it).
    RefPtr<Texture> addImage(const std::string& path, bool ownLanguage = true);
    // PNGs decoded on worker threads, each into memory of its own: here only their sizes are read; each
    // frame (finishReady) starts the next one's decoding and takes in those that are done. A texture drawn
    // before that waits for its own, and the ones not started yet start decoding side by side with it. Others
    // (not PNG) are decoded here. Meant for sheet images, so the paths are taken as they are (no language
    // variant).
    void loadInBackground(const std::vector<std::string>& paths);
    // Starts decoding every texture not started yet, side by side.
    void startAll();
    // Takes in the finished textures and starts the next; with wait, starts and finishes all of them.
    void finishReady(bool wait = false);
    size_t pendingCount() const { return pending_.size(); }
    // How many textures were drawn before their background decoding was done (each had to wait).
    int waitedCount() const { return waited_; }
    void removeTextureForKey(const std::string& path);
    void removeAll();
    // The language whose pictures asset names resolve to first ("" for the base pictures alone).
    void setLanguage(const std::string& code);

private:
    struct Decoded {
        std::vector<uint32_t> texels;  // empty when the file did not decode
        OpaqueMask opaque;
    };
    struct Pending {
        RefPtr<Texture> texture;
        std::string full;
        std::future<Decoded> job;  // invalid until started
    };
    void start(Pending& p);
    void finish(const std::string& full);
    // The full path an asset name loads from: its language variant when that exists and
    // `ownLanguage`, else its own.
    std::string resolve(const std::string& path, bool ownLanguage);
    std::map<std::string, RefPtr<Texture>> textures_;
    std::vector<Pending> pending_;  // in the order given
    int waited_ = 0;
    std::string language_;
    std::map<std::string, std::string> resolved_;  // asset name -> full path, for the current language
};

}  // namespace engine
