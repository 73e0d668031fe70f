/*
 * Draws a set of flat pictograms and a coin with cairo, giving coordinates as fractions of the
 * icon size so that the shapes scale freely. drawIcon picks a shape by enum value, builds it from
 * the small helpers and the canvas primitives in an off-screen group, and paints that group onto
 * the target in one go. The helpers hand over through cairo's current path: one step adds points,
 * then strokeWith or fillWith colours and consumes them, so points left behind would leak into the
 * next shape. Angles are in radians and grow clockwise, because y points down in cairo's default
 * space.
 */
#include "icons.h"

#include <cmath>

#include "canvas.h"

namespace art {
namespace {

// Strokes the current path and empties it, since cairo_stroke consumes the path. Callers can
// therefore start the next arc without a stray line from the old end point. Width, cap and join
// stay set on the context afterwards.
void strokeWith(cairo_t* cr, Color c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// cairo_fill closes open subpaths by itself, so the half discs in drawIcon need no
// cairo_close_path. The path is consumed here too.
void fillWith(cairo_t* cr, Color c) {
    setColor(cr, c);
    cairo_fill(cr);
}

// A curved arrow: an arc from a0 to a1 (radians, clockwise when a1 > a0) with a head at the end.
void arcArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, double w, Color c) {
    // Drops any current point, because cairo_arc would otherwise draw a line from it to the start
    // of the arc.
    cairo_new_path(cr);
    // cairo_arc adds full turns to an end angle smaller than the start, so a falling angle needs
    // cairo_arc_negative. Undo goes from 0.15 pi to -1.05 pi, a sweep of 1.2 pi anticlockwise;
    // cairo_arc would go the other way round and cover only 0.8 pi.
    if (a1 > a0) {
        cairo_arc(cr, cx, cy, r, a0, a1);
    } else {
        cairo_arc_negative(cr, cx, cy, r, a0, a1);
    }
    strokeWith(cr, c, w);
    const double ex = cx + r * std::cos(a1), ey = cy + r * std::sin(a1);
    const double dir = a1 > a0 ? 1.0 : -1.0;
    const double tx = -std::sin(a1) * dir, ty = std::cos(a1) * dir;  // tangent along the travel
    // Unit vector from the centre through the arc's end. It is at right angles to the travel and
    // spreads the base of the head.
    const double nx = std::cos(a1), ny = std::sin(a1);
    // With stroke width w the tip lies 2.2w past the arc's end. The base is 4w wide and sits w
    // behind that end, so the head covers the round cap of the stroke.
    const double head = w * 2.0;
    cairo_move_to(cr, ex + tx * head * 1.1, ey + ty * head * 1.1);
    cairo_line_to(cr, ex + nx * head - tx * head * 0.5, ey + ny * head - ty * head * 0.5);
    cairo_line_to(cr, ex - nx * head - tx * head * 0.5, ey - ny * head - ty * head * 0.5);
    cairo_close_path(cr);
    fillWith(cr, c);
}

// Adds an open V with its tip to the right at angle 0; pi turns it to the left. Nothing clears the
// path first, so it must be empty on entry.
void chevron(cairo_t* cr, double cx, double cy, double s, double angle, Color c, double w) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -s * 0.18, -s * 0.32);
    cairo_line_to(cr, s * 0.16, 0);
    cairo_line_to(cr, -s * 0.18, s * 0.32);
    // cairo keeps the path outside the saved state and has already transformed its points, so the
    // rotated V survives the restore. The stroke then runs under the caller's transform.
    cairo_restore(cr);
    strokeWith(cr, c, w);
}

// A solid arrowhead whose tip points along the angle: 0 is right, pi/2 is down. Filling and then
// stroking the same outline rounds the corners and grows the shape by half the line width, 0.04s,
// on each side.
void triangle(cairo_t* cr, double cx, double cy, double s, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, s * 0.36, 0);
    cairo_line_to(cr, -s * 0.22, -s * 0.34);
    cairo_line_to(cr, -s * 0.22, s * 0.34);
    cairo_close_path(cr);
    cairo_restore(cr);
    setColor(cr, c);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.08);
    // The preserving variant is needed because the stroke on the next line reuses the path. That
    // stroke then clears it.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

// The outline keeps to the left of cx, from -0.42s to -0.02s, which leaves the right half to the
// waves or the cross that drawIcon adds.
void speaker(cairo_t* cr, double cx, double cy, double s, Color c) {
    cairo_move_to(cr, cx - s * 0.42, cy - s * 0.13);
    cairo_line_to(cr, cx - s * 0.24, cy - s * 0.13);
    cairo_line_to(cr, cx - s * 0.02, cy - s * 0.34);
    cairo_line_to(cr, cx - s * 0.02, cy + s * 0.34);
    cairo_line_to(cr, cx - s * 0.24, cy + s * 0.13);
    cairo_line_to(cr, cx - s * 0.42, cy + s * 0.13);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.06);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

}  // namespace

// Paints back to front, so the order matters: a darker disc shifted down by 0.08r shows as an edge
// below, then the gradient face, the rim and the square glyph go over it. It works directly on the
// caller's context, without a save or a group of its own.
void drawCoin(cairo_t* cr, double cx, double cy, double r) {
    fillCircle(cr, cx, cy + r * 0.08, r, pal::amberDark);
    circlePath(cr, cx, cy, r);
    fillVertical(cr, cy - r, cy + r, hex(0xffd77a), pal::amber);
    strokeCircle(cr, cx, cy, r * 0.74, r * 0.1, pal::amberDark.with(0.55));
    // Half the side of the outer square: with r = 50, q is 15, the square is 30 wide and the
    // lighter one inside it is 13.5 wide.
    const double q = r * 0.3;
    fillRound(cr, {cx - q, cy - q, 2 * q, 2 * q}, q * 0.35, pal::amberDark);
    fillRound(cr, {cx - q * 0.45, cy - q * 0.45, q * 0.9, q * 0.9}, q * 0.2, hex(0xffe6a8));
}

// Each enumerator has a case and there is no default, so a new Icon value needs its own case here
// or it paints an empty group. A path the caller was still building is discarded by
// cairo_new_path, and the final restore does not bring it back. Stroke widths scale too: with s =
// 100 the default is 12.
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double s, Color c) {
    const double w = s * 0.12;  // default stroke
    // Popping the group sets a new source on this context. This save lets the last restore give
    // the caller's own source back.
    cairo_save(cr);
    cairo_new_path(cr);
    // Icons cut holes with CAIRO_OPERATOR_CLEAR: draw them in a group so that only the icon is cut.
    cairo_push_group(cr);
    switch (icon) {
        case Icon::Undo:
            // Ends on the left, slightly below the arc's centre, with the head pointing down. Redo
            // is the mirror image: pi - 0.15 pi gives its start of 0.85 pi, and pi + 1.05 pi its
            // end of 2.05 pi.
            arcArrow(cr, cx + s * 0.04, cy + s * 0.06, s * 0.3, M_PI * 0.15, -M_PI * 1.05, w, c);
            break;
        case Icon::Redo:
            arcArrow(cr, cx - s * 0.04, cy + s * 0.06, s * 0.3, M_PI * 0.85, M_PI * 2.05, w, c);
            break;
        case Icon::Retry:
            // Sweeps 1.65 pi clockwise and leaves a gap of 0.35 pi, which the head partly fills.
            arcArrow(cr, cx, cy, s * 0.32, -M_PI * 0.35, M_PI * 1.3, w, c);
            break;
        case Icon::Cycle: {
            // Two clockwise arcs of 0.8 pi, one over the top and one under the bottom. The gaps of
            // 0.2 pi at the sides make room for the heads.
            arcArrow(cr, cx, cy, s * 0.32, -M_PI * 0.9, -M_PI * 0.1, w * 0.9, c);
            arcArrow(cr, cx, cy, s * 0.32, M_PI * 0.1, M_PI * 0.9, w * 0.9, c);
            break;
        }
        case Icon::Bulb: {
            const double r = s * 0.27;
            circlePath(cr, cx, cy - s * 0.1, r);
            fillWith(cr, c);
            // The neck starts at cy + 0.02s, inside the disc that reaches down to cy + 0.17s, so
            // the two fills merge. The two bars below it are kept apart by gaps of 0.03s and
            // 0.02s.
            cairo_move_to(cr, cx - r * 0.62, cy + s * 0.02);
            cairo_line_to(cr, cx + r * 0.62, cy + s * 0.02);
            cairo_line_to(cr, cx + r * 0.5, cy + s * 0.24);
            cairo_line_to(cr, cx - r * 0.5, cy + s * 0.24);
            cairo_close_path(cr);
            fillWith(cr, c);
            fillRound(cr, {cx - s * 0.13, cy + s * 0.27, s * 0.26, s * 0.07}, s * 0.03, c);
            fillRound(cr, {cx - s * 0.09, cy + s * 0.36, s * 0.18, s * 0.06}, s * 0.03, c);
            fillCircle(cr, cx - r * 0.35, cy - s * 0.18, r * 0.22, pal::white.with(0.55));
            break;
        }
        case Icon::Gear: {
            const int teeth = 8;
            const double ro = s * 0.4, ri = s * 0.3;
            for (int i = 0; i < teeth; ++i) {
                const double a = i * 2 * M_PI / teeth;
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_rotate(cr, a);
                // A tooth runs from 0.4s to 0.26s away from the centre. That is 0.04s into the
                // disc of radius 0.3s drawn after the loop, so no seam shows between them.
                roundRectPath(cr, {-s * 0.08, -ro, s * 0.16, ro - ri + s * 0.04}, s * 0.03);
                cairo_restore(cr);
                fillWith(cr, c);
            }
            circlePath(cr, cx, cy, ri);
            fillWith(cr, c);
            // Erases the hole from the group, so what lies under the icon shows through. OVER is
            // set again afterwards because CLEAR would make further drawing in the group erase as
            // well.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            circlePath(cr, cx, cy, s * 0.12);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            break;
        }
        case Icon::Back:
            chevron(cr, cx + s * 0.02, cy, s, M_PI, c, w * 1.2);
            break;
        case Icon::Next:
            // The pair spans from cx - 0.28s to cx + 0.30s; the uneven offsets make up for a
            // chevron reaching further back than forward from its origin.
            chevron(cr, cx - s * 0.1, cy, s, 0, c, w * 1.1);
            chevron(cr, cx + s * 0.14, cy, s, 0, c, w * 1.1);
            break;
        case Icon::Close:
        // Both icons use the same diagonals; Cross is only heavier, 15.6 against 14.4 at s = 100.
        case Icon::Cross:
            line(cr, cx - s * 0.28, cy - s * 0.28, cx + s * 0.28, cy + s * 0.28,
                 icon == Icon::Cross ? w * 1.3 : w * 1.2, c);
            line(cr, cx + s * 0.28, cy - s * 0.28, cx - s * 0.28, cy + s * 0.28,
                 icon == Icon::Cross ? w * 1.3 : w * 1.2, c);
            break;
        case Icon::Plus:
            line(cr, cx - s * 0.3, cy, cx + s * 0.3, cy, w * 1.4, c);
            line(cr, cx, cy - s * 0.3, cx, cy + s * 0.3, w * 1.4, c);
            break;
        case Icon::Pause:
            fillRound(cr, {cx - s * 0.25, cy - s * 0.3, s * 0.17, s * 0.6}, s * 0.05, c);
            fillRound(cr, {cx + s * 0.08, cy - s * 0.3, s * 0.17, s * 0.6}, s * 0.05, c);
            break;
        case Icon::Share: {
            const double r = s * 0.1;
            const double ax = cx + s * 0.22, ay = cy - s * 0.25, bx = cx - s * 0.24, by = cy;
            const double dx = cx + s * 0.22, dy = cy + s * 0.25;
            // The links go first so that the discs cover their ends.
            line(cr, ax, ay, bx, by, w * 0.8, c);
            line(cr, dx, dy, bx, by, w * 0.8, c);
            fillCircle(cr, ax, ay, r * 1.15, c);
            fillCircle(cr, bx, by, r * 1.15, c);
            fillCircle(cr, dx, dy, r * 1.15, c);
            break;
        }
        case Icon::Trophy: {
            cairo_move_to(cr, cx - s * 0.24, cy - s * 0.32);
            cairo_line_to(cr, cx + s * 0.24, cy - s * 0.32);
            cairo_curve_to(cr, cx + s * 0.24, cy + s * 0.02, cx + s * 0.12, cy + s * 0.1, cx, cy + s * 0.1);
            cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.1, cx - s * 0.24, cy + s * 0.02, cx - s * 0.24,
                           cy - s * 0.32);
            // This fill empties the path before the handle is added; otherwise cairo_arc would
            // link the cup to the arc with a line.
            fillWith(cr, c);
            cairo_arc(cr, cx - s * 0.25, cy - s * 0.16, s * 0.11, M_PI * 0.5, M_PI * 1.5);
            strokeWith(cr, c, w * 0.7);
            // Runs from the bottom through the right side to the top. cairo_arc would raise -0.5
            // pi to 1.5 pi and bulge left, into the cup.
            cairo_arc_negative(cr, cx + s * 0.25, cy - s * 0.16, s * 0.11, M_PI * 0.5, -M_PI * 0.5);
            strokeWith(cr, c, w * 0.7);
            fillRound(cr, {cx - s * 0.05, cy + s * 0.08, s * 0.1, s * 0.16}, 0, c);
            fillRound(cr, {cx - s * 0.2, cy + s * 0.22, s * 0.4, s * 0.1}, s * 0.03, c);
            break;
        }
        case Icon::Podium:
            // The three blocks share a base line at cy + 0.32s: -0.02 + 0.34, -0.26 + 0.58 and
            // 0.08 + 0.24. A changed top needs a changed height to keep it.
            fillRound(cr, {cx - s * 0.39, cy - s * 0.02, s * 0.25, s * 0.34}, s * 0.03, c);
            fillRound(cr, {cx - s * 0.12, cy - s * 0.26, s * 0.24, s * 0.58}, s * 0.03, c);
            fillRound(cr, {cx + s * 0.14, cy + s * 0.08, s * 0.25, s * 0.24}, s * 0.03, c);
            break;
        case Icon::Grid: {
            // Three cells and two gaps make 0.76s, so the grid starts 0.38s left of and above the
            // centre, which is 1.5g + gap.
            const double g = s * 0.22, gap = s * 0.05;
            // Row by row, 1 for a solid cell and 0 for an outlined one. For example, i = 5 is
            // column 2 of row 1 and is outlined.
            const int on[9] = {1, 0, 1, 1, 1, 0, 0, 1, 1};
            for (int i = 0; i < 9; ++i) {
                const double x = cx - 1.5 * g - gap + (i % 3) * (g + gap),
                             y = cy - 1.5 * g - gap + (i / 3) * (g + gap);
                if (on[i]) {
                    fillRound(cr, {x, y, g, g}, g * 0.2, c);
                } else {
                    strokeRound(cr, {x, y, g, g}, g * 0.2, s * 0.035, c);
                }
            }
            break;
        }
        case Icon::SpeakerOn:
            speaker(cr, cx, cy, s, c);
            cairo_new_path(cr);
            // Each wave is stroked on its own, which empties the path, so no line joins the end of
            // one to the start of the next.
            cairo_arc(cr, cx + s * 0.02, cy, s * 0.16, -M_PI * 0.3, M_PI * 0.3);
            strokeWith(cr, c, w * 0.75);
            cairo_arc(cr, cx + s * 0.02, cy, s * 0.32, -M_PI * 0.32, M_PI * 0.32);
            strokeWith(cr, c, w * 0.75);
            break;
        case Icon::SpeakerOff:
            speaker(cr, cx, cy, s, c);
            line(cr, cx + s * 0.12, cy - s * 0.14, cx + s * 0.38, cy + s * 0.14, w * 0.8, c);
            line(cr, cx + s * 0.38, cy - s * 0.14, cx + s * 0.12, cy + s * 0.14, w * 0.8, c);
            break;
        case Icon::Home:
            cairo_move_to(cr, cx - s * 0.36, cy - s * 0.02);
            cairo_line_to(cr, cx, cy - s * 0.36);
            cairo_line_to(cr, cx + s * 0.36, cy - s * 0.02);
            strokeWith(cr, c, w);
            // The walls stay open at the top, where their round ends tuck under the roof stroke.
            cairo_move_to(cr, cx - s * 0.24, cy - s * 0.08);
            cairo_line_to(cr, cx - s * 0.24, cy + s * 0.32);
            cairo_line_to(cr, cx + s * 0.24, cy + s * 0.32);
            cairo_line_to(cr, cx + s * 0.24, cy - s * 0.08);
            strokeWith(cr, c, w);
            fillRound(cr, {cx - s * 0.07, cy + s * 0.1, s * 0.14, s * 0.22}, s * 0.02, c);
            break;
        case Icon::Play:
            // The triangle's centroid lies about 0.027s left of its origin, so the nudge to the
            // right brings it close to cx.
            triangle(cr, cx + s * 0.04, cy, s, 0, c);
            break;
        case Icon::Star: {
            for (int i = 0; i < 10; ++i) {
                // Ten points 36 degrees apart, starting at the top. Even ones lie on the outer
                // radius and odd ones on the inner, so i = 1 sits at -54 degrees, 0.18s from the
                // centre.
                const double a = -M_PI / 2 + i * M_PI / 5;
                const double r = (i % 2 == 0) ? s * 0.42 : s * 0.18;
                if (i == 0) {
                    cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
                } else {
                    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
                }
            }
            cairo_close_path(cr);
            setColor(cr, c);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, s * 0.06);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            break;
        }
        case Icon::Gift:
            fillRound(cr, {cx - s * 0.34, cy - s * 0.12, s * 0.68, s * 0.16}, s * 0.03, c);
            fillRound(cr, {cx - s * 0.29, cy + s * 0.06, s * 0.58, s * 0.3}, s * 0.03, c);
            // The ribbon is a strip cut out of lid and box, reaching 0.02s past them at both ends.
            // The loops of the bow must come after OVER is back, or they would erase instead of
            // draw.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_rectangle(cr, cx - s * 0.04, cy - s * 0.14, s * 0.08, s * 0.52);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_new_path(cr);
            cairo_arc(cr, cx - s * 0.12, cy - s * 0.22, s * 0.1, 0, 2 * M_PI);
            strokeWith(cr, c, w * 0.6);
            cairo_arc(cr, cx + s * 0.12, cy - s * 0.22, s * 0.1, 0, 2 * M_PI);
            strokeWith(cr, c, w * 0.6);
            break;
        case Icon::People:
            fillCircle(cr, cx - s * 0.14, cy - s * 0.16, s * 0.13, c);
            // From pi to 2 pi the arc passes over the top, and the fill closes it along its chord
            // into a half disc.
            cairo_arc(cr, cx - s * 0.14, cy + s * 0.28, s * 0.24, M_PI, 2 * M_PI);
            fillWith(cr, c);
            // Scales the alpha of c instead of using a fixed one, so the second figure stays
            // fainter than the first for a translucent colour too.
            fillCircle(cr, cx + s * 0.2, cy - s * 0.1, s * 0.1, c.with(c.a * 0.75));
            cairo_arc(cr, cx + s * 0.2, cy + s * 0.28, s * 0.18, M_PI, 2 * M_PI);
            fillWith(cr, c.with(c.a * 0.75));
            break;
        case Icon::Info:
            strokeCircle(cr, cx, cy, s * 0.38, w * 0.7, c);
            fillCircle(cr, cx, cy - s * 0.17, s * 0.055, c);
            fillRound(cr, {cx - s * 0.045, cy - s * 0.06, s * 0.09, s * 0.29}, s * 0.03, c);
            break;
        case Icon::Lock:
            cairo_arc(cr, cx, cy - s * 0.1, s * 0.19, M_PI, 2 * M_PI);
            cairo_line_to(cr, cx + s * 0.19, cy + s * 0.02);
            // Starts a new subpath for the left leg, so no line joins the two legs at the bottom.
            // The body drawn afterwards covers the leg ends.
            cairo_move_to(cr, cx - s * 0.19, cy + s * 0.02);
            cairo_line_to(cr, cx - s * 0.19, cy - s * 0.1);
            strokeWith(cr, c, w);
            fillRound(cr, {cx - s * 0.32, cy - s * 0.02, s * 0.64, s * 0.42}, s * 0.08, c);
            break;
        case Icon::Check:
            cairo_move_to(cr, cx - s * 0.3, cy + s * 0.02);
            cairo_line_to(cr, cx - s * 0.08, cy + s * 0.24);
            cairo_line_to(cr, cx + s * 0.32, cy - s * 0.22);
            strokeWith(cr, c, w * 1.3);
            break;
        case Icon::Ring:
            strokeCircle(cr, cx, cy, s * 0.3, w * 1.2, c);
            break;
        case Icon::ArrowUp:
            // The four arrows shift 0.04s against their direction. Tip and base then lie 0.32s and
            // 0.26s from the centre, more even than the 0.36s and 0.22s of the bare triangle.
            triangle(cr, cx, cy + s * 0.04, s, -M_PI / 2, c);
            break;
        case Icon::ArrowDown:
            triangle(cr, cx, cy - s * 0.04, s, M_PI / 2, c);
            break;
        case Icon::ArrowLeft:
            triangle(cr, cx + s * 0.04, cy, s, M_PI, c);
            break;
        case Icon::ArrowRight:
            triangle(cr, cx - s * 0.04, cy, s, 0, c);
            break;
        case Icon::Pen: {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            // The turn of 45 degrees swings the local downward axis to the lower left, where the
            // nib points. Body and nib are filled after their restores, from points already
            // rotated, with 0.04s between them.
            cairo_rotate(cr, M_PI / 4);
            roundRectPath(cr, {-s * 0.1, -s * 0.38, s * 0.2, s * 0.54}, s * 0.04);
            cairo_restore(cr);
            fillWith(cr, c);
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, M_PI / 4);
            cairo_move_to(cr, -s * 0.1, s * 0.2);
            cairo_line_to(cr, s * 0.1, s * 0.2);
            cairo_line_to(cr, 0, s * 0.4);
            cairo_close_path(cr);
            cairo_restore(cr);
            fillWith(cr, c);
            break;
        }
        case Icon::Pad: {
            roundRectPath(cr, {cx - s * 0.42, cy - s * 0.2, s * 0.84, s * 0.42}, s * 0.2);
            fillWith(cr, c);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            // The two bars cross at cx - 0.21s. Under cairo's default winding rule their overlap
            // still counts as inside, so the plus is cut without a leftover square in the middle.
            cairo_rectangle(cr, cx - s * 0.3, cy - s * 0.03, s * 0.18, s * 0.06);
            cairo_rectangle(cr, cx - s * 0.24, cy - s * 0.09, s * 0.06, s * 0.18);
            circlePath(cr, cx + s * 0.17, cy - s * 0.04, s * 0.045);
            circlePath(cr, cx + s * 0.27, cy + s * 0.05, s * 0.045);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            break;
        }
        case Icon::Hand: {
            // A fingertip dragging along a row: three cells and a path.
            const double g = s * 0.2;
            // Left edges are 0.25s apart, and the third cell keeps only 35% of the alpha.
            for (int i = 0; i < 3; ++i) {
                fillRound(cr, {cx - s * 0.38 + i * (g + s * 0.05), cy + s * 0.06, g, g}, g * 0.2,
                          i < 2 ? c : c.with(c.a * 0.35));
            }
            cairo_move_to(cr, cx - s * 0.3, cy - s * 0.16);
            cairo_line_to(cr, cx + s * 0.26, cy - s * 0.16);
            strokeWith(cr, c, w * 0.7);
            // The line ends at cx + 0.26s, just inside this head, whose base lies at 0.32s - 0.22
            // * 0.4s = 0.232s.
            triangle(cr, cx + s * 0.32, cy - s * 0.16, s * 0.4, 0, c);
            break;
        }
        case Icon::Move: {
            for (int i = 0; i < 4; ++i) {
                const double a = i * M_PI / 2;
                // The angle both places a head and turns it outwards. Its base is about 0.21s from
                // the centre, so the bars drawn below, 0.24s long each way, run into it without a
                // gap.
                triangle(cr, cx + std::cos(a) * s * 0.3, cy + std::sin(a) * s * 0.3, s * 0.42, a, c);
            }
            line(cr, cx - s * 0.24, cy, cx + s * 0.24, cy, w * 0.6, c);
            line(cr, cx, cy - s * 0.24, cx, cy + s * 0.24, w * 0.6, c);
            break;
        }
        case Icon::Video:
            fillRound(cr, {cx - s * 0.4, cy - s * 0.28, s * 0.8, s * 0.56}, s * 0.12, c);
            cairo_move_to(cr, cx - s * 0.09, cy - s * 0.14);
            cairo_line_to(cr, cx + s * 0.15, cy);
            cairo_line_to(cr, cx - s * 0.09, cy + s * 0.14);
            cairo_close_path(cr);
            // The operator only counts when the fill runs, so the path can be built before the
            // switch.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            break;
        case Icon::Smile:
            fillCircle(cr, cx, cy, s * 0.4, c);
            fillCircle(cr, cx - s * 0.13, cy - s * 0.1, s * 0.05, pal::ink);
            fillCircle(cr, cx + s * 0.13, cy - s * 0.1, s * 0.05, pal::ink);
            // From 27 to 153 degrees the arc passes through the bottom of its circle, which turns
            // the mouth upwards.
            cairo_arc(cr, cx, cy + s * 0.02, s * 0.2, M_PI * 0.15, M_PI * 0.85);
            strokeWith(cr, pal::ink, s * 0.06);
            break;
        case Icon::Question: {
            // Starts at the left, goes over the top and stops 45 degrees past the right side; the
            // line then leads back to the middle above the dot.
            cairo_arc(cr, cx, cy - s * 0.12, s * 0.16, M_PI, M_PI * 2.25);
            cairo_line_to(cr, cx, cy + s * 0.12);
            strokeWith(cr, c, w * 1.1);
            fillCircle(cr, cx, cy + s * 0.3, s * 0.07, c);
            break;
        }
        case Icon::SignIn:
        case Icon::SignOut: {
            fillCircle(cr, cx - s * 0.12, cy - s * 0.14, s * 0.14, c);
            cairo_arc(cr, cx - s * 0.12, cy + s * 0.32, s * 0.26, M_PI, 2 * M_PI);
            fillWith(cr, c);
            const double ax = cx + s * 0.3;
            // Both icons share the figure. SignIn adds crossing bars centred on cx + 0.26s, a
            // plus, while SignOut gets the horizontal bar alone, a minus.
            if (icon == Icon::SignIn) {
                line(cr, ax - s * 0.04, cy - s * 0.2, ax - s * 0.04, cy + s * 0.02, w * 0.7, c);
                line(cr, ax - s * 0.15, cy - s * 0.09, ax + s * 0.07, cy - s * 0.09, w * 0.7, c);
            } else {
                line(cr, ax - s * 0.15, cy - s * 0.09, ax + s * 0.07, cy - s * 0.09, w * 0.7, c);
            }
            break;
        }
        case Icon::Shield:
            cairo_move_to(cr, cx, cy - s * 0.4);
            cairo_line_to(cr, cx + s * 0.32, cy - s * 0.28);
            cairo_curve_to(cr, cx + s * 0.32, cy + s * 0.1, cx + s * 0.15, cy + s * 0.3, cx, cy + s * 0.4);
            cairo_curve_to(cr, cx - s * 0.15, cy + s * 0.3, cx - s * 0.32, cy + s * 0.1, cx - s * 0.32,
                           cy - s * 0.28);
            cairo_close_path(cr);
            fillWith(cr, c);
            break;
        case Icon::Puzzle: {
            const double g = s * 0.34;
            fillRound(cr, {cx - g - s * 0.02, cy - g - s * 0.02, g, g}, g * 0.18, c);
            // The tiles on this diagonal get 60% of the alpha, so the four read as two pairs.
            fillRound(cr, {cx + s * 0.02, cy - g - s * 0.02, g, g}, g * 0.18, c.with(c.a * 0.6));
            fillRound(cr, {cx - g - s * 0.02, cy + s * 0.02, g, g}, g * 0.18, c.with(c.a * 0.6));
            fillRound(cr, {cx + s * 0.02, cy + s * 0.02, g, g}, g * 0.18, c);
            break;
        }
        case Icon::Menu:
            for (int i = -1; i <= 1; ++i)
                line(cr, cx - s * 0.3, cy + i * s * 0.22, cx + s * 0.3, cy + i * s * 0.22, w, c);
            break;
        case Icon::Calendar:
            fillRound(cr, {cx - s * 0.36, cy - s * 0.28, s * 0.72, s * 0.62}, s * 0.08, c);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            // Collects two rows of three holes in one path, so a single fill cuts them all. For i
            // = 4 the hole is in column 1 of row 1, at cx - 0.08s and cy + 0.09s. OVER must be
            // back before the two tabs are drawn.
            for (int i = 0; i < 6; ++i) {
                cairo_rectangle(cr, cx - s * 0.27 + (i % 3) * s * 0.19, cy - s * 0.08 + (i / 3) * s * 0.17,
                                s * 0.13, s * 0.11);
            }
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            fillRound(cr, {cx - s * 0.22, cy - s * 0.4, s * 0.08, s * 0.18}, s * 0.03, c);
            fillRound(cr, {cx + s * 0.14, cy - s * 0.4, s * 0.08, s * 0.18}, s * 0.03, c);
            break;
    }
    // Ends the group and makes it the source; the paint then lays the finished icon over the
    // target, holes included.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace art
