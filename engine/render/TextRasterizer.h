// Text to pixels with system fonts: the font is found by family name, and characters it lacks come from
// fallback fonts (Hangul, Kana, Han, Thai, Devanagari).
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextStyle {
    std::string font;  // family name, e.g. "Noto Sans"; empty for the default
    float size = 24;   // pixels (design units)
    Size dimensions;   // 0 × 0: as large as the text; a width wraps lines at it
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
};

// White glyphs on transparent pixels; false when no font could be opened.
bool rasterizeText(const std::string& utf8, const TextStyle& style, Bitmap& out);

// Closes every font opened for text; the next text opens them again. The engine calls it at shutdown.
void releaseFonts();
size_t openFontCount();

}  // namespace engine
