// Sheet frames by name. A sheet is a frame list (JSON) beside its PNG; see docs/sprite-sheets.md.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    // Loads every frame of a sheet; false (and nothing added) when the list or its image is unusable.
    bool addSpriteFramesWithFile(const std::string& listPath);
    // Several sheets, their images decoded together in the background (see TextureCache); returns the
    // lists that could not be loaded.
    std::vector<std::string> addSpriteFramesWithFiles(const std::vector<std::string>& listPaths);
    RefPtr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    bool hasFrame(const std::string& name) const { return frames_.count(name) > 0; }
    size_t size() const { return frames_.size(); }
    void removeAll() { frames_.clear(); }

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
