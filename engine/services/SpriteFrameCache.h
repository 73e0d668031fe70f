// Sheet frames by name. A sheet is a frame list (JSON) beside its PNG; see docs/sprite-sheets.md.
// A language may give some frames their own pictures: a variant sheet at lang/CODE/ + the base list's
// path holds only those frames, under the same names; a name is looked up there first.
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
    void removeAll();

    // Switches to the variant sheets of a language (a code such as "de"; empty or "en": the base
    // sheets alone) for every base sheet loaded so far and later, and tells the texture cache the same
    // for plain images. Frames already handed out stay as they are; later look-ups get the new ones.
    void setLanguage(const std::string& code);
    const std::string& language() const { return language_; }

private:
    struct List;  // a frame list read once: its path, document and image
    // The frames of a read list into `into`; false when its image is unusable.
    static bool addFrames(const List& list, std::map<std::string, RefPtr<SpriteFrame>>& into);
    // The current language's variants of these base lists that exist and read well.
    std::vector<List> readVariants(const std::vector<std::string>& baseLists) const;

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, RefPtr<SpriteFrame>> variant_;  // the current language's own frames
    std::vector<std::string> baseLists_;                  // every base list loaded, in order
    std::string language_;
};

// The path of a language's variant of an asset path: lang/CODE/PATH; empty for the base language
// ("" or "en") and for paths that are not asset names (absolute).
std::string languageVariantPath(const std::string& code, const std::string& path);

}  // namespace engine
