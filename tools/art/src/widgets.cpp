/*
 * Paints buttons, panels, title plates and badges by stacking shapes from back to front, so the
 * order of the fill calls decides what stays visible. drawLabelButton puts its icon and text on
 * the face that drawButton returns. Labels go through drawText and textWidth, so initFonts must
 * have run before a widget with text is drawn.
 */
#include "widgets.h"

#include <algorithm>

namespace art {

double lipDepth(double h) {
    // A 60 px button gets 4.2; heights under about 43 stay at 3 and those over about 114 at 8.
    return std::clamp(h * 0.07, 3.0, 8.0);
}

Rect drawButton(cairo_t* cr, Rect r, const ButtonLook& lk, double radius, bool pressed) {
    const double lip = lipDepth(r.h);
    const Rect body{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
    // Shadow and lip sit at the bottom; a pressed face sinks onto the lip.
    fillRound(cr, body.moved(0, 1), radius, pal::shadow.with(0.25));
    const Rect lipRect{body.x, body.y + lip, body.w, body.h - lip};
    fillRound(cr, lipRect, radius, lk.lip);
    // A pressed face drops by three quarters of the lip, leaving a quarter showing. At height 100
    // the lip is 7, the face is 91 high and sinks 5.25.
    const double sink = pressed ? lip * 0.75 : 0;
    const Rect face{body.x, body.y + sink, body.w, body.h - lip};
    if (pressed) {
        fillRoundVertical(cr, face, radius, lk.bottom, lk.top.mix(lk.bottom, 0.5));
    } else {
        fillRoundVertical(cr, face, radius, lk.top, lk.bottom);
    }
    // A thin highlight along the top edge.
    cairo_save(cr);
    roundRectPath(cr, face, radius);
    cairo_clip(cr);
    strokeRound(cr, face.inset(0.5), radius, 1.5, pal::white.with(pressed ? 0.08 : 0.35));
    cairo_restore(cr);
    // Includes the sink, so content placed on it moves down with a pressed button.
    return face;
}

void drawLabelButton(cairo_t* cr, Rect r, const ButtonSpec& s) {
    const double radius = s.radius >= 0 ? s.radius : r.h / 3;
    const Rect face = drawButton(cr, r, s.look, radius, s.pressed);
    const Color fg = s.look.text;
    if (s.stacked) {
        // The icon spans about 0.11 to 0.61 of the face height and the label 0.66 to 0.92, so they
        // don't overlap.
        const double iconSize = face.h * 0.5;
        if (s.hasIcon) drawIcon(cr, s.icon, face.cx(), face.y + face.h * 0.36, iconSize, fg);
        if (!s.label.empty()) {
            TextStyle st;
            st.script = s.script;
            st.px = s.textPx > 0 ? s.textPx : face.h * 0.17;
            st.color = fg;
            drawText(cr, s.label, {face.x + 6, face.y + face.h * 0.66, face.w - 12, face.h * 0.26}, st);
        }
        return;
    }
    TextStyle st;
    st.script = s.script;
    st.px = s.textPx > 0 ? s.textPx : face.h * 0.36;
    st.color = fg;
    if (!s.hasIcon) {
        drawText(cr, s.label, face.inset(face.h * 0.25, face.h * 0.14), st);
        return;
    }
    if (s.label.empty()) {
        drawIcon(cr, s.icon, face.cx(), face.cy(), face.h * 0.62, fg);
        return;
    }
    // Icon and label centred together as one group.
    const double iconSize = face.h * 0.56;
    const double gap = face.h * 0.12;
    // Keeps a quarter of the face height free at each end. A 200 by 50 face has a 28 px icon and a
    // gap of 6, leaving 141 for text.
    const double maxText = face.w - iconSize - gap - face.h * 0.5;
    // A longer label counts as maxText here, and drawText later shrinks it to that width.
    const double tw = std::min(textWidth(s.label, st), maxText);
    const double groupW = iconSize + gap + tw;
    const double x0 = face.cx() - groupW / 2;
    drawIcon(cr, s.icon, x0 + iconSize / 2, face.cy(), iconSize, fg);
    // Left alignment keeps the text next to the gap, since its box is maxText wide and may be
    // wider than the text.
    st.align = Align::Left;
    drawText(cr, s.label, {x0 + iconSize + gap, face.y + face.h * 0.14, maxText, face.h * 0.72}, st);
}

void drawPanel(cairo_t* cr, Rect r, double radius, Color face, Color edge) {
    // Room for the shadow inside r: 4 px for a 100 by 50 panel, at most 8 for large ones.
    const double spread = std::min(8.0, std::min(r.w, r.h) * 0.08);
    const Rect body = r.inset(spread, spread);
    softShadow(cr, body.moved(0, spread * 0.45), radius, spread, pal::shadow);
    fillRound(cr, body, radius, edge);
    // The inset leaves the edge colour visible as a border; the radius shrinks by the same 2 so
    // the corners stay parallel.
    fillRoundVertical(cr, body.inset(2), radius - 2, face, face.mix(pal::paperShade, 0.55));
}

void drawTitlePlate(cairo_t* cr, Rect r, const std::string& label, Color face, Color text) {
    const Rect body = r.inset(2);
    fillRound(cr, body.moved(0, 3), body.h / 2, pal::shadow);
    fillRoundVertical(cr, body, body.h / 2, face.mix(pal::white, 0.12), face);
    // The radius is half the height left after the inset, so the line follows the pill shape.
    strokeRound(cr, body.inset(3), (body.h - 6) / 2, 1.5, text.with(0.25));
    TextStyle st;
    st.px = body.h * 0.48;
    st.color = text;
    st.letterSpacing = body.h * 0.04;
    drawText(cr, label, body.inset(body.h * 0.45, body.h * 0.2), st);
}

void drawRoundBadge(cairo_t* cr, double cx, double cy, double radius, Color face, Icon icon,
                    Color iconColor) {
    fillCircle(cr, cx, cy + radius * 0.08, radius, pal::shadow);
    // At radius 50 the white disc reaches 48 and the face 41, which leaves a 7 px white ring.
    fillCircle(cr, cx, cy, radius * 0.96, pal::white);
    fillCircle(cr, cx, cy, radius * 0.82, face);
    drawIcon(cr, icon, cx, cy, radius * 1.15, iconColor);
}

}  // namespace art
