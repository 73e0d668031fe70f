#include "engine/services/SpriteFrameCache.h"

#include <json/json.h>

#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"

namespace engine {

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& listPath) {
    auto& files = Engine::get().files();
    std::string text = files.getStringFromFile(listPath);
    Json::Value doc;
    Json::Reader reader;
    if (text.empty() || !reader.parse(text, doc) || !doc.isObject() || !doc["image"].isString() ||
        !doc["frames"].isObject())
        return false;
    std::string dir = listPath.substr(0, listPath.find_last_of('/') + 1);
    RefPtr<Texture> tex = Engine::get().textures().addImage(dir + doc["image"].asString());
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
        if (i.isArray() && i.size() == 4) in = {i[0].asFloat(), i[1].asFloat(), i[2].asFloat(), i[3].asFloat()};
        frames_[name] = make<SpriteFrame>(tex, rect, name, in);
    }
    return true;
}

RefPtr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

}  // namespace engine
