/*
 * Keeps one texture per full path and lets worker threads decode PNGs. A background image enters
 * textures_ and pending_ with only its size known; start launches its worker, and finish collects
 * the texels and hands them to the renderer. Workers write only to memory of their own, while the
 * maps and the list have no lock, so the methods must all be called from one thread.
 */
#include "engine/services/TextureCache.h"

#include <algorithm>
#include <chrono>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/SpriteFrameCache.h"

namespace engine {

TextureCache::~TextureCache() {
    // No renderer calls here: the engine may be half gone. The workers only have to stop writing.
    for (auto& p : pending_)
        if (p.job.valid()) p.job.wait();
}

void TextureCache::setLanguage(const std::string& code) {
    if (code == language_) return;
    language_ = code;
    // The remembered paths belong to the old language. Textures can stay, as they are keyed by
    // full path.
    resolved_.clear();
}

std::string TextureCache::resolve(const std::string& path, bool ownLanguage) {
    FileUtils& files = Engine::get().files();
    if (language_.empty() || !ownLanguage) return files.fullPathForFilename(path);
    auto it = resolved_.find(path);
    if (it != resolved_.end()) return it->second;
    const std::string variant = languageVariantPath(language_, path);
    std::string full =
        files.fullPathForFilename(!variant.empty() && files.isFileExist(variant) ? variant : path);
    // Remembered to spare the file checks on later calls. A variant file that appears after this
    // is not noticed until the language changes.
    resolved_[path] = full;
    return full;
}

RefPtr<Texture> TextureCache::addImage(const std::string& path, bool ownLanguage) {
    std::string full = resolve(path, ownLanguage);
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    Renderer* r = Engine::get().renderer();
    Bitmap bmp;
    // A failure is not remembered, so the next call tries the file again.
    if (!r || !decodeImageFile(full, bmp)) return nullptr;
    auto tex = r->createTexture(bmp, path);
    if (tex) textures_[full] = tex;
    return tex;
}

void TextureCache::loadInBackground(const std::vector<std::string>& paths) {
    Renderer* r = Engine::get().renderer();
    if (!r) return;
    for (const auto& path : paths) {
        std::string full = resolve(path, false);
        // An image shared by two sheets is queued once.
        if (textures_.count(full)) continue;
        int w, h;
        RefPtr<Texture> tex;
        if (readPngSize(full, w, h)) tex = r->createPendingTexture(w, h, path);
        if (!tex) {
            addImage(path, false);
            continue;
        }
        textures_[full] = tex;
        pending_.push_back(Pending{tex, full, {}});
        // A plain pointer, because a RefPtr captured in the texture's own callback would make the
        // texture hold itself.
        Texture* raw = tex.get();
        tex->setPending([this, full, raw] {
            ++waited_;
            logLine("engine", "%s drawn before it finished decoding", raw->path().c_str());
            // The frame waits anyway: the images not started yet decode side by side with this one, so
            // that the next it needs is not decoded only when its turn comes.
            startAll();
            finish(full);
        });
    }
}

void TextureCache::start(Pending& p) {
    // The size is copied, as is the path below, because entries of pending_ move when the list
    // grows or shrinks while the worker runs.
    const int w = p.texture->width(), h = p.texture->height();
    // The memory is taken (and first touched) on the worker, not on this thread.
    p.job = std::async(std::launch::async, [full = p.full, w, h] {
        Decoded d;
        // Room to decode in place, then given back (the allocation stays, only its size changes).
        const size_t spareTexels = (pngSpareBytes(h) + 3) / 4;
        d.texels.resize(size_t(w) * size_t(h) + spareTexels);
        auto* pixels = reinterpret_cast<uint8_t*>(d.texels.data());
        if (!decodePngInto(full, pixels, w, h, w * 4, spareTexels * 4)) return Decoded{};
        d.texels.resize(size_t(w) * size_t(h));
        d.opaque = OpaqueMask(pixels, w, h, w * 4);
        return d;
    });
}

void TextureCache::startAll() {
    for (auto& p : pending_)
        if (!p.job.valid()) start(p);
}

void TextureCache::finish(const std::string& full) {
    auto it =
        std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.full == full; });
    if (it == pending_.end()) return;
    // Taken out of the list before waiting; p keeps the texture alive until the end.
    Pending p = std::move(*it);
    pending_.erase(it);
    if (!p.job.valid()) start(p);
    Decoded d = p.job.get();
    if (d.texels.empty()) logLine("engine", "cannot decode %s", p.texture->path().c_str());
    // From here on full must not be read: it may be a capture of the callback being dropped.
    p.texture->setPending(nullptr);
    if (Renderer* r = Engine::get().renderer())
        r->finishTexture(p.texture.get(), std::move(d.texels), std::move(d.opaque));
}

void TextureCache::finishReady(bool wait) {
    std::vector<std::string> done;
    bool started = false;
    for (auto& p : pending_) {
        if (!p.job.valid()) {
            // Without wait, a call starts at most one job, so three waiting images take three
            // calls to get going.
            if (started && !wait) continue;
            start(p);
            started = true;
        }
        if (wait || p.job.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            done.push_back(p.full);
    }
    // Done after the loop, since finish erases from pending_. With wait, all jobs are running by
    // now and decode side by side.
    for (auto& full : done) finish(full);
}

void TextureCache::removeTextureForKey(const std::string& path) {
    std::string full = resolve(path, true);
    // Finished first, so that no pending entry outlives its place in the map; this blocks until
    // the decoding is done.
    finish(full);
    textures_.erase(full);
}

void TextureCache::removeAll() {
    finishReady(true);
    textures_.clear();
}

}  // namespace engine
