// Solved pictures of the selection screens, composed once from many small cell sprites and kept as
// PNG files in the writable folder. A cached file is trusted only after hGamehandler's picture check
// (blackCheck) has found one that is not all black: on some renderers an off-screen texture reads back
// black, and until that is ruled out every picture is rebuilt and its file rewritten.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Sprite.h"

class StagePicture {
public:
    using Builder = std::function<engine::RefPtr<engine::Sprite>()>;

    // The sprite for the picture cached under `fileName`: the file itself when it exists and cached
    // pictures are known to be good; otherwise `build()`'s sprite, rendered and saved under that name.
    static engine::RefPtr<engine::Sprite> fetch(const std::string& fileName, const Builder& build);

    // Fills `base` with the filled cells of a solution text ('0'/'1', row by row from the top): one
    // "stage5x5.png" per filled cell, scaled to the base's width / n.
    static void paintSolution(engine::Node* base, const std::string& solution);

    // Renders `picture` (anchored at its lower-left corner while drawing, centred afterwards) into a
    // texture of its size and writes it as a PNG with alpha into the writable folder.
    static void save(engine::Sprite* picture, const std::string& fileName);

    // A sheet frame anchored at its centre and placed at `at`.
    static engine::RefPtr<engine::Sprite> frameAt(const std::string& frame, engine::Vec2 at);
};
