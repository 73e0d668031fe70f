// Small drawing kit over cairo: rounded shapes, gradients, soft shadows.
#pragma once

#include <cairo.h>

#include "palette.h"

namespace art {

struct Rect {
    double x, y, w, h;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    Rect inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    Rect inset(double dx, double dy) const { return {x + dx, y + dy, w - 2 * dx, h - 2 * dy}; }
    Rect moved(double dx, double dy) const { return {x + dx, y + dy, w, h}; }
};

void setColor(cairo_t* cr, Color c);
void roundRectPath(cairo_t* cr, Rect r, double radius);
void fillRound(cairo_t* cr, Rect r, double radius, Color c);
void strokeRound(cairo_t* cr, Rect r, double radius, double width, Color c);
// Fills the current path with a vertical gradient from `top` (at y0) to `bottom` (at y1).
void fillVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom, bool preserve = false);
void fillRoundVertical(cairo_t* cr, Rect r, double radius, Color top, Color bottom);
// A soft drop shadow approximated by stacked translucent rounded rectangles (deterministic, no blur).
void softShadow(cairo_t* cr, Rect r, double radius, double spread, Color c);
void circlePath(cairo_t* cr, double cx, double cy, double radius);
void fillCircle(cairo_t* cr, double cx, double cy, double radius, Color c);
void strokeCircle(cairo_t* cr, double cx, double cy, double radius, double width, Color c);
void line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Color c);

}  // namespace art
