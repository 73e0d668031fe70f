// A sprite-sheet frame list beside a small real image, loaded into a frame cache.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "FuzzEngine.h"
#include "engine/render/Renderer.h"
#include "engine/services/Image.h"
#include "engine/services/SpriteFrameCache.h"

// Writes the input over the last run's sheet.plist, beside a 32 by 32 sheet.png saved once per
// process, and loads that list into a frame cache created anew for each input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        const std::string& f = fuzz::startEngine();
        engine::Bitmap image;
        image.width = image.height = 32;
        image.pixels.assign(32 * 32 * 4, 200);
        engine::savePng(image, f + "sheet.png");
        return f;
    }();
    const std::string list = folder + "sheet.plist";
    // The temporary stream closes at the end of this statement, so the list is on disk before the
    // load.
    std::ofstream(list, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    engine::SpriteFrameCache cache;
    cache.addSpriteFramesWithFile(list);
    return 0;
}
