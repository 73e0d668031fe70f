#include "engine/services/SpriteFrameCache.h"

#include <json/json.h>

#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"

namespace engine {

namespace {
// The parsed frame list and the path of its image; false when the list is unusable.
bool readList(const std::string& listPath, Json::Value& doc, std::string& image) {
    std::string text = Engine::get().files().getStringFromFile(listPath);
    Json::Reader reader;
    if (text.empty() || !reader.parse(text, doc) || !doc.isObject() || !doc["image"].isString() ||
        !doc["frames"].isObject())
        return false;
    image = listPath.substr(0, listPath.find_last_of('/') + 1) + doc["image"].asString();
    return true;
}
}  // namespace

std::vector<std::string> SpriteFrameCache::addSpriteFramesWithFiles(
    const std::vector<std::string>& listPaths) {
    std::vector<std::string> images;
    for (auto& p : listPaths) {
        Json::Value doc;
        std::string image;
        if (readList(p, doc, image)) images.push_back(image);
    }
    Engine::get().textures().loadInBackground(images);
    std::vector<std::string> failed;
    for (auto& p : listPaths)
        if (!addSpriteFramesWithFile(p)) failed.push_back(p);
    return failed;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& listPath) {
    Json::Value doc;
    std::string image;
    if (!readList(listPath, doc, image)) return false;
    RefPtr<Texture> tex = Engine::get().textures().addImage(image);
    if (!tex) return false;
    const Json::Value& frames = doc["frames"];
    for (const auto& name : frames.getMemberNames()) {
        const Json::Value& f = frames[name];
        const Json::Value& r = f["rect"];
        if (!r.isArray() || r.size() != 4) continue;
        Rect rect(r[0].asFloat(), r[1].asFloat(), r[2].asFloat(), r[3].asFloat());
        if (rect.size.width <= 0 || rect.size.height <= 0 || rect.maxX() > tex->width() ||
            rect.maxY() > tex->height())
            continue;
        Insets in;
        const Json::Value& i = f["insets"];
        if (i.isArray() && i.size() == 4)
            in = {i[0].asFloat(), i[1].asFloat(), i[2].asFloat(), i[3].asFloat()};
        frames_[name] = make<SpriteFrame>(tex, rect, name, in);
    }
    return true;
}

RefPtr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

}  // namespace engine
