/*
 * Shapes are made in two steps: a path is added to the cairo context, then a colour or gradient is
 * set and the path is filled or stroked, which clears it unless it is preserved. The path
 * functions draw nothing themselves and add to whatever path is already there. Source, line width
 * and line cap stay set in the context afterwards, so callers that care must save and restore it.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

void setColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundRectPath(cairo_t* cr, Rect r, double radius) {
    // Limits the radius to half the shorter side so that the corner arcs cannot overlap: a 10 x 4
    // rectangle asked for 6 gets 2. A negative size gives 0.
    radius = std::max(0.0, std::min({radius, r.w / 2, r.h / 2}));
    // Without a new sub-path, cairo would join the first arc to the previous current point with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.x + r.w - radius, r.y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r.x + r.w - radius, r.y + r.h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, r.x + radius, r.y + r.h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, r.x + radius, r.y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillRound(cairo_t* cr, Rect r, double radius, Color c) {
    roundRectPath(cr, r, radius);
    setColor(cr, c);
    cairo_fill(cr);
}

void strokeRound(cairo_t* cr, Rect r, double radius, double width, Color c) {
    // Cairo centres a stroke on its path. Moving the path in by half the width keeps the outer
    // edge on r: width 2 and radius 12 give a path 1 further in with radius 11.
    roundRectPath(cr, r.inset(width / 2), std::max(0.0, radius - width / 2));
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    if (preserve) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    // Drops only this function's reference; the context keeps its own for as long as the pattern
    // is its source.
    cairo_pattern_destroy(p);
}

void fillRoundVertical(cairo_t* cr, Rect r, double radius, Color top, Color bottom) {
    roundRectPath(cr, r, radius);
    fillVertical(cr, r.y, r.y + r.h, top, bottom);
}

void softShadow(cairo_t* cr, Rect r, double radius, double spread, Color c) {
    const int steps = std::max(1, static_cast<int>(spread));
    // Goes from the widest layer inwards, so opacity builds up towards the shape. With spread 4
    // the layers reach out 4, 3, 2 and 1 and have 0, 0.125, 0.25 and 0.375 of the colour's
    // opacity.
    for (int i = steps; i >= 1; --i) {
        const double t = static_cast<double>(i) / steps;
        fillRound(cr, r.inset(-spread * t), radius + spread * t, c.with(c.a * (1 - t) * 2.0 / steps));
    }
}

void circlePath(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void fillCircle(cairo_t* cr, double cx, double cy, double radius, Color c) {
    circlePath(cr, cx, cy, radius);
    setColor(cr, c);
    cairo_fill(cr);
}

void strokeCircle(cairo_t* cr, double cx, double cy, double radius, double width, Color c) {
    circlePath(cr, cx, cy, radius);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Color c) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

}  // namespace art
