/*
 * Builds sprite frames from JSON lists and finds them by name, first among the current language's
 * frames and then among the base ones. Loading runs in stages: the lists are read and checked, the
 * images of base and variant sheets go to the texture cache in one call, and only then are frames
 * cut from the textures. Base lists that loaded are remembered, so that a language switch can
 * rebuild the variant map without touching the base frames.
 */
#include "engine/services/SpriteFrameCache.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"

namespace engine {

namespace {

// Larger than any texture the renderer accepts.
constexpr double kMaxSheetPixels = 1 << 16;

// An image name that stays inside the list's folder tree: relative, with no ".." part.
bool staysInside(const std::string& image) {
    if (image.empty() || image.front() == '/') return false;
    size_t start = 0;
    while (start <= image.size()) {
        // Whole parts are compared, so "a/../b" is refused at its second part while "a..b" passes.
        // After a trailing slash start equals the size, which gives one empty part and then ends
        // the loop.
        size_t end = image.find('/', start);
        if (end == std::string::npos) end = image.size();
        if (image.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// The parsed frame list and the path of its image; false when the list is unusable.
bool readList(const std::string& listPath, Json::Value& doc, std::string& image) {
    std::string text = Engine::get().files().getStringFromFile(listPath);
    std::string error;
    // The object test has to come before the member look-ups, since jsoncpp does not allow a
    // string key on an array or a plain value. Only a parse error is logged here; an empty file or
    // a missing member just returns false.
    if (text.empty() || !json::parse(text, doc, &error) || !doc.isObject() || !doc["image"].isString() ||
        !doc["frames"].isObject()) {
        if (!error.empty()) logLine("engine", "sheet %s: %s", listPath.c_str(), error.c_str());
        return false;
    }
    if (!staysInside(doc["image"].asString())) {
        logLine("engine", "sheet %s: image path leaves the assets folder", listPath.c_str());
        return false;
    }
    // The image is named relative to its list: "plist/title.plist" with "title.png" gives
    // "plist/title.png". Without a slash, npos + 1 wraps to 0 and the folder part is empty.
    image = listPath.substr(0, listPath.find_last_of('/') + 1) + doc["image"].asString();
    return true;
}

// Four finite numbers, or false.
bool readQuad(const Json::Value& v, float out[4]) {
    if (!v.isArray() || v.size() != 4) return false;
    for (Json::ArrayIndex i = 0; i < 4; ++i) {
        if (!v[i].isNumeric()) return false;
        const double d = v[i].asDouble();
        // The limit also keeps the narrowing to float in range. Negative values down to the limit
        // pass, so the callers check signs themselves.
        if (!std::isfinite(d) || std::fabs(d) > kMaxSheetPixels) return false;
        out[i] = float(d);
    }
    return true;
}

// The frame's rect and insets when they lie within the texture; false for a frame to skip.
bool readFrame(const Json::Value& f, const Texture& tex, Rect& rect, Insets& in) {
    float r[4];
    if (!f.isObject() || !readQuad(f["rect"], r)) return false;
    rect = Rect(r[0], r[1], r[2], r[3]);
    // A frame may touch the texture's edge: x 100 and width 28 fit a texture 128 wide. Width and
    // height must be above zero.
    if (rect.origin.x < 0 || rect.origin.y < 0 || rect.size.width <= 0 || rect.size.height <= 0 ||
        rect.maxX() > tex.width() || rect.maxY() > tex.height())
        return false;
    in = {};
    // Missing insets mean zero insets, but insets that are present and malformed reject the whole
    // frame.
    if (!f.isMember("insets")) return true;
    float i[4];
    if (!readQuad(f["insets"], i)) return false;
    in = {i[0], i[1], i[2], i[3]};
    // Insets may use up the whole rect: 20 + 20 in a frame 40 wide passes, 20 + 21 does not.
    return in.left >= 0 && in.top >= 0 && in.right >= 0 && in.bottom >= 0 &&
           in.left + in.right <= rect.size.width && in.top + in.bottom <= rect.size.height;
}

}  // namespace

std::string languageVariantPath(const std::string& code, const std::string& path) {
    if (code.empty() || code == "en" || path.empty() || path.front() == '/') return {};
    // With no slash or dot allowed, the code stays a single folder name: "zh-Hant" passes, "../x"
    // gives an empty path. The cast is needed because std::isalnum is undefined for negative char
    // values.
    for (char c : code)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return {};
    return "lang/" + code + "/" + path;
}

// Keeps the parsed document, so that addFrames can work later without reading the file again.
struct SpriteFrameCache::List {
    std::string path;
    Json::Value doc;
    std::string image;
};

// Base sheets and their language variants: every list read once, every image decoded together.
std::vector<std::string> SpriteFrameCache::addSpriteFramesWithFiles(
    const std::vector<std::string>& listPaths) {
    std::vector<List> base;
    std::vector<std::string> failed, images;
    for (const auto& p : listPaths) {
        List l{p, {}, {}};
        if (!readList(p, l.doc, l.image)) {
            failed.push_back(p);
            continue;
        }
        images.push_back(l.image);
        base.push_back(std::move(l));
    }
    std::vector<std::string> read;
    for (const auto& l : base) read.push_back(l.path);
    // Variants are read before anything is loaded, so that their images join the same batch as the
    // base images.
    std::vector<List> variants = readVariants(read);
    for (const auto& v : variants) images.push_back(v.image);
    // Must come before addFrames, which then finds these textures already registered. Otherwise
    // addImage would decode them one after another on this thread.
    Engine::get().textures().loadInBackground(images);
    std::vector<std::string> unusable;  // variants of base sheets that did not load are not used
    for (const auto& l : base) {
        if (addFrames(l, frames_)) {
            baseLists_.push_back(l.path);
        } else {
            // Lists that failed to read are already in front, so the result need not follow the
            // order of the request.
            failed.push_back(l.path);
            unusable.push_back(languageVariantPath(language_, l.path));
        }
    }
    // The search comes first, so a variant whose base sheet failed is neither built nor logged.
    for (const auto& v : variants)
        if (std::find(unusable.begin(), unusable.end(), v.path) == unusable.end() && !addFrames(v, variant_))
            logLine("engine", "language sheet %s is unusable", v.path.c_str());
    return failed;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& listPath) {
    return addSpriteFramesWithFiles({listPath}).empty();
}

bool SpriteFrameCache::addFrames(const List& list, std::map<std::string, RefPtr<SpriteFrame>>& into) {
    RefPtr<Texture> tex = Engine::get().textures().addImage(list.image, false);
    if (!tex) return false;
    const Json::Value& frames = list.doc["frames"];
    for (const auto& name : frames.getMemberNames()) {
        Rect rect;
        Insets in;
        // A bad frame costs only itself, not the sheet. The size check works even while the
        // texture is still decoding, because its width and height were read from the PNG
        // beforehand.
        if (!readFrame(frames[name], *tex, rect, in)) {
            logLine("engine", "sheet %s: frame %s skipped", list.path.c_str(), name.c_str());
            continue;
        }
        // A name already in the map is replaced, so the sheet added last wins.
        into[name] = make<SpriteFrame>(tex, rect, name, in);
    }
    return true;
}

std::vector<SpriteFrameCache::List> SpriteFrameCache::readVariants(
    const std::vector<std::string>& baseLists) const {
    FileUtils& files = Engine::get().files();
    std::vector<List> out;
    for (const auto& base : baseLists) {
        List v{languageVariantPath(language_, base), {}, {}};
        // The path is also empty for the base language, which therefore has no variants. A missing
        // variant is normal and not logged; one that exists but cannot be read is.
        if (v.path.empty() || !files.isFileExist(v.path)) continue;  // this sheet has no worded frames
        if (!readList(v.path, v.doc, v.image)) {
            logLine("engine", "language sheet %s is unusable", v.path.c_str());
            continue;
        }
        out.push_back(std::move(v));
    }
    return out;
}

void SpriteFrameCache::setLanguage(const std::string& code) {
    // Both spellings of the base language become the empty string, so going from "en" to "" counts
    // as no change.
    const std::string lang = code == "en" ? std::string() : code;
    Engine::get().textures().setLanguage(lang);
    if (lang == language_) return;
    language_ = lang;
    // Cleared before the rebuild, or names the new language lacks would still show the old one's
    // pictures. language_ must be set by now, because readVariants uses it.
    variant_.clear();
    std::vector<List> variants = readVariants(baseLists_);
    std::vector<std::string> images;
    for (const auto& v : variants) images.push_back(v.image);
    Engine::get().textures().loadInBackground(images);
    for (const auto& v : variants)
        if (!addFrames(v, variant_)) logLine("engine", "language sheet %s is unusable", v.path.c_str());
}

// The language stays set, so sheets added afterwards still get their variants.
void SpriteFrameCache::removeAll() {
    frames_.clear();
    variant_.clear();
    baseLists_.clear();
}

RefPtr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    // A name found only in a variant sheet is returned too, though hasFrame and size count base
    // frames alone.
    auto v = variant_.find(name);
    if (v != variant_.end()) return v->second;
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

}  // namespace engine
