// Reusable pieces of the look: raised buttons, paper panels, badges, labels.
#pragma once

#include <cairo.h>

#include <string>

#include "canvas.h"
#include "icons.h"
#include "text.h"

namespace art {

struct ButtonLook {
    Color top, bottom, lip, text;
};

namespace look {
constexpr ButtonLook teal{hex(0x48b2a7), pal::teal, pal::tealDark, pal::white};
constexpr ButtonLook paper{hex(0xfffdf8), pal::paperShade, pal::paperDeep, pal::ink};
constexpr ButtonLook coral{hex(0xee8a73), pal::coral, pal::coralDark, pal::white};
constexpr ButtonLook amber{hex(0xf8cc70), pal::amber, pal::amberDark, pal::ink};
constexpr ButtonLook sky{hex(0x67a5d3), pal::sky, pal::skyDark, pal::white};
constexpr ButtonLook ink{hex(0x425766), pal::inkSoft, hex(0x18242d), pal::white};
constexpr ButtonLook plum{hex(0xa187bd), pal::plum, hex(0x664f80), pal::white};
}  // namespace look

// Depth of the lip under a raised button, as a share of its height (clamped to a few pixels).
double lipDepth(double h);

// A raised rounded button filling `r` (lip included). Returns the face rectangle that content goes on.
Rect drawButton(cairo_t* cr, Rect r, const ButtonLook& lk, double radius, bool pressed = false);

// A button with an optional icon left of (or above, when `stacked`) a label.
struct ButtonSpec {
    ButtonLook look = look::teal;
    std::string label;
    bool hasIcon = false;
    Icon icon = Icon::Play;
    bool pressed = false;
    bool stacked = false;
    double radius = -1;  // default: a third of the height
    double textPx = 0;   // default: from the height
    Script script = Script::Latin;
};
void drawLabelButton(cairo_t* cr, Rect r, const ButtonSpec& spec);

// A paper panel with a soft shadow and a thin edge.
void drawPanel(cairo_t* cr, Rect r, double radius, Color face = pal::paper, Color edge = pal::paperEdge);

// A pill-shaped title plate (dark ink, light letters) used for screen and popup titles.
void drawTitlePlate(cairo_t* cr, Rect r, const std::string& label, Color face = pal::ink,
                    Color text = pal::paper);

// A small round badge with an icon.
void drawRoundBadge(cairo_t* cr, double cx, double cy, double radius, Color face, Icon icon, Color iconColor);

}  // namespace art
