// Text drawn into frames with a private font set (only the Debian font files named in
// text.cpp), so that the output does not depend on what else is installed.
#pragma once

#include <cairo.h>

#include <string>

#include "canvas.h"

namespace art {

enum class Script { Latin, Korean, Japanese, ChineseTW, ChineseCN, Thai, Devanagari };

enum class Align { Left, Center, Right };

struct TextStyle {
    Script script = Script::Latin;
    double px = 24;  // font size in pixels
    bool bold = true;
    Color color = pal::ink;
    Align align = Align::Center;
    bool wrap = false;         // wrap at the box width instead of shrinking to it
    double lineSpacing = 1.0;  // factor on the font's line height when wrapping
    Color outline = {0, 0, 0, 0};
    double outlineWidth = 0;
    bool inkCenter = true;     // centre the visible glyphs vertically (else the logical box)
    double letterSpacing = 0;  // extra pixels between letters
};

// Loads the font files; exits with a message naming the missing file when one is absent.
void initFonts();

// Draws `utf8` inside `box`: single lines shrink to fit the box, wrapped text is laid out at the
// box width and centred vertically. Returns the font size finally used.
double drawText(cairo_t* cr, const std::string& utf8, Rect box, TextStyle style);

// Width in pixels of a single line at the given style (no fitting).
double textWidth(const std::string& utf8, TextStyle style);

// The font files in use, for the credits and notes.
const char* const* fontFiles();

}  // namespace art
