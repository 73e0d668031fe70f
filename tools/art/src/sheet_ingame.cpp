// Frames of the play screen: board, cell marks, highlight bars, pads, top bar, versus decorations.
#include <cmath>
#include <string>

#include "manifest.h"
#include "strings.h"
#include "widgets.h"

namespace art {
namespace {

// The four board sizes 5, 10, 15 and 20 divide this without remainder (108, 54, 36, 27), which the
// integer division in addIngameSheet relies on.
constexpr int kBoard = 540;  // board.png: sits at (440, 608); clue constants 171 and 877 are its edges
constexpr int kCell5 = 108;  // one cell of a 5 x 5 board; marks are scaled 5/n
constexpr int kScreenW = 720;
// colBar places its fade with the literal 840, not with this constant, so the two have to change
// together.
constexpr int kColBarH = 840;  // column bar centred at y 758: from the board's bottom (338) to 1178

void paintBoard(cairo_t* cr, double w, double h) {
    // Paper with a faint warm vignette; the 4 px outer edge is part of the image (the game draws inner
    // lines).
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0xfbf8f1), hex(0xf1ebdf));
    // The centre stays clear up to radius 0.2 w = 108 and the tint grows to its full 0.10 at 0.75
    // w = 405. A corner is 382 from the centre, so it gets (382 - 108) / 297 of that, about 0.092;
    // the middle of a side, at 270, gets about 0.055.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, w * 0.2, w / 2, h / 2, w * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.47, 0.33, 0.10);
    // cairo_fill consumes the current path, so a second pass over the same area needs its own
    // rectangle.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context took its own reference in cairo_set_source; this releases the one returned by
    // the create call, which would otherwise leak.
    cairo_pattern_destroy(p);
    // Cairo centres a stroke on its path. Insetting by 2, half the line width, puts the 4 px edge
    // exactly on 0..4; on the image border itself, half of it would be cut off.
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    setColor(cr, pal::grid);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The margin of 4 on each side leaves 8 between neighbouring filled cells at 108; at a 5/20 scale
// that shrinks to 2, still a visible gap.
void paintMark(cairo_t* cr, double w, double h) {
    const Rect r{4, 4, w - 8, h - 8};
    fillRoundVertical(cr, r, 10, hex(0x2e4354), pal::ink);
    strokeRound(cr, r, 10, 2, pal::white.with(0.07));
}

void paintCross(cairo_t* cr, double w, double h) {
    // All lengths are shares of w: at 108 the arms run from 29.16 to 78.84 and are 12.42 thick, so
    // the cross stays well inside its cell.
    const double m = w * 0.27;
    line(cr, m, m, w - m, h - m, w * 0.115, pal::coral);
    line(cr, w - m, m, m, h - m, w * 0.115, pal::coral);
}

void paintTick(cairo_t* cr, double w, double h) {
    strokeCircle(cr, w / 2, h / 2, w * 0.21, w * 0.1, pal::sky);
}

void paintHintMark(cairo_t* cr, double w, double h) {
    // The 1.5 margin makes room for the shadow, which is shifted down by 1: at 36 its lowest point
    // is 18 + 1 + 16.5 = 35.5.
    const double r = w / 2 - 1.5;
    fillCircle(cr, w / 2, h / 2 + 1, r, pal::shadow.with(0.5));
    fillCircle(cr, w / 2, h / 2, r, pal::white);
    // Drawn over the white disc with a radius 2.5 smaller, which leaves a white ring that
    // separates the badge from a dark mark underneath.
    fillCircle(cr, w / 2, h / 2, r - 2.5, pal::amber);
    drawIcon(cr, Icon::Star, w / 2, h / 2 + 0.5, r * 1.35, pal::white);
}

void paintCursor(cairo_t* cr, double w, double h) {
    // Nine-slice selection frame; stretched to (108 L + 131) x 131 it overhangs the cells by 11.5.
    fillRound(cr, {6, 6, w - 12, h - 12}, 12, pal::amber.with(0.14));
    // The wide amber stroke comes first and the thin dark one follows on the same rectangle; in
    // the reverse order the amber would cover it.
    strokeRound(cr, {1, 1, w - 2, h - 2}, 18, 10, pal::amber);
    strokeRound(cr, {1, 1, w - 2, h - 2}, 18, 2, pal::amberDark.with(0.6));
}

// Returns a painter whose horizontal gradient depends on w and whose edge lines depend on h, so
// each board size gets its own image with properly proportioned lines instead of a scaled copy.
Painter rowBar() {
    return [](cairo_t* cr, double w, double h) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        const Color c = pal::tealLight;
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.0);
        // The fade takes the first 12 percent: at 720 wide it ends at x 86.4, and halfway there
        // the alpha is 0.15.
        cairo_pattern_add_color_stop_rgba(p, 0.12, c.r, c.g, c.b, 0.30);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0.30);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // A thirtieth of the height, but at least one pixel: a pitch of 108 gives 3.6, 54 gives
        // 1.8 and 36 gives 1.2, while 27 would give 0.9 and is raised to 1.
        const double t = std::max(1.0, h / 30);
        // Starts at 10 percent, inside the fade, so the lines do not reach into the nearly
        // transparent left end. Both lines go into one path and are filled together.
        cairo_rectangle(cr, w * 0.1, 0, w * 0.9, t);
        cairo_rectangle(cr, w * 0.1, h - t, w * 0.9, t);
        setColor(cr, pal::teal.with(0.55));
        cairo_fill(cr);
    };
}

// The vertical counterpart of rowBar. Here the gradient follows h and the line thickness follows
// w, the cell pitch.
Painter colBar() {
    return [](cairo_t* cr, double w, double h) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        const Color c = pal::tealLight;
        // Clear over the top 88 units (above y 1090, where the clock is), then a short fade.
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.0);
        // Cairo's y runs downward from the bar's top at 1178, so offset 88 is screen y 1090. Two
        // stops with alpha 0 keep the whole stretch above it empty; a single stop at 0 would start
        // the fade at once.
        cairo_pattern_add_color_stop_rgba(p, 88.0 / 840, c.r, c.g, c.b, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 160.0 / 840, c.r, c.g, c.b, 0.30);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0.30);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        const double t = std::max(1.0, w / 30);
        // The side lines begin at 0.2 * 840 = 168, just past the end of the fade at 160, so they
        // never show in the part kept clear for the clock.
        cairo_rectangle(cr, 0, h * 0.2, t, h * 0.8);
        cairo_rectangle(cr, w - t, h * 0.2, t, h * 0.8);
        setColor(cr, pal::teal.with(0.55));
        cairo_fill(cr);
    };
}

// The tools: the symbol drawn on the board, in small.
enum class Tool { Fill, Cross, Tick, Cycle, Move };

// Draws a tool's symbol centred on (cx, cy), with s as the nominal size that every measure scales
// from. Pass onDark when the face behind is teal: the symbol then turns white, since its own
// colour would stand out poorly. There is no default case, so a Tool value without a case draws
// nothing.
void drawToolGlyph(cairo_t* cr, Tool t, double cx, double cy, double s, bool onDark) {
    switch (t) {
        case Tool::Fill:
            fillRound(cr, {cx - s * 0.32, cy - s * 0.32, s * 0.64, s * 0.64}, s * 0.1,
                      onDark ? pal::white : pal::ink);
            break;
        case Tool::Cross:
            drawIcon(cr, Icon::Cross, cx, cy, s * 0.95, onDark ? pal::white : pal::coral);
            break;
        case Tool::Tick:
            // The outer radius is 0.26 s plus half the stroke, 0.06 s, giving 0.32 s: the same
            // half extent as the Fill square, so the two symbols look equally large.
            strokeCircle(cr, cx, cy, s * 0.26, s * 0.12, onDark ? pal::white : pal::sky);
            break;
        case Tool::Cycle: {
            // Fill, then cross, then blank: three small cells joined by a cycle arrow.
            const double g = s * 0.3;
            // The row spans s around cx. With s = 60, g is 18: the filled square covers cx - 30 to
            // cx - 12, the cross sits on cx, and the outlined square covers cx + 12 to cx + 30.
            fillRound(cr, {cx - s * 0.5, cy - g / 2, g, g}, g * 0.18, onDark ? pal::white : pal::ink);
            drawIcon(cr, Icon::Cross, cx, cy, g * 1.1, onDark ? pal::white : pal::coral);
            strokeRound(cr, {cx + s * 0.2, cy - g / 2, g, g}, g * 0.18, s * 0.05,
                        onDark ? pal::white : pal::inkSoft);
            break;
        }
        case Tool::Move:
            drawIcon(cr, Icon::Move, cx, cy, s, onDark ? pal::white : pal::ink);
            break;
    }
}

// A tool button: paper when not chosen, teal with a bright rim when chosen (or pressed).
Painter toolButton(Tool t, const char* label, bool chosen) {
    // The captures are copies because the painter runs after this function has returned. For label
    // only the pointer is copied, so the text must outlive the painter; the callers pass string
    // literals.
    return [=](cairo_t* cr, double w, double h) {
        const ButtonLook& lk = chosen ? look::teal : look::paper;
        // Everything below is placed relative to the returned face, not to w and h, so symbol and
        // label follow the face in both states.
        const Rect face = drawButton(cr, {0, 0, w, h}, lk, h * 0.28, chosen);
        // The radius shrinks by the same 3 as the inset, which keeps the rim parallel to the
        // button's rounded corners.
        if (chosen) strokeRound(cr, face.inset(3), h * 0.28 - 3, 3, pal::amber);
        // Symbol and label share the face height: the symbol is centred at 0.42 with size 0.5, so
        // it takes 0.17 to 0.67, and the label box takes 0.72 to 0.92.
        drawToolGlyph(cr, t, face.cx(), face.y + face.h * 0.42, face.h * 0.5, chosen);
        TextStyle st;
        st.px = face.h * 0.17;
        st.color = chosen ? pal::white : pal::inkSoft;
        st.letterSpacing = 1;
        drawText(cr, label, {face.x + 8, face.y + face.h * 0.72, face.w - 16, face.h * 0.2}, st);
    };
}

// radiusShare is the corner radius as a share of the height; 0.5 turns a square button into a
// circle. Although lk is a reference parameter, the [=] capture stores a copy of the look itself.
Painter iconButton(Icon icon, const ButtonLook& lk, bool pressed, double radiusShare = 0.3) {
    return [=](cairo_t* cr, double w, double h) {
        const Rect face = drawButton(cr, {0, 0, w, h}, lk, h * radiusShare, pressed);
        drawIcon(cr, icon, face.cx(), face.cy(), face.h * 0.6, lk.text);
    };
}

// Unlike iconButton, which keeps the look it was given in both states, this one switches from
// paper to teal when pressed, and the arrow's colour has to switch with it.
Painter arrowButton(Icon icon, bool pressed) {
    return [=](cairo_t* cr, double w, double h) {
        const ButtonLook& lk = pressed ? look::teal : look::paper;
        const Rect face = drawButton(cr, {0, 0, w, h}, lk, h * 0.3, pressed);
        drawIcon(cr, icon, face.cx(), face.cy(), face.h * 0.55, pressed ? pal::white : pal::ink);
    };
}

// Hint button; the game draws the count at (32, 30) and (56, 28), y up, i.e. its lower-left corner.
Painter hintButton(bool pressed, bool empty) {
    return [=](cairo_t* cr, double w, double h) {
        const Rect face = drawButton(cr, {0, 0, w, h}, look::amber, h * 0.28, pressed);
        const double countY = h - 29;  // centre of the count, y down
        // At 104 high, countY is 75 and the pill covers x 14..78, y 59..91; pressed, it moves down
        // by 4 to 63..95.
        const Rect pill{14, countY - 16 + (pressed ? 4 : 0), 64, 32};
        fillRound(cr, pill, 16, pal::paper);
        strokeRound(cr, pill, 16, 2, pal::amberDark.with(0.6));
        // Takes the place of the count in the same pill, so an empty balance reads as an offer to
        // get more.
        if (empty) drawIcon(cr, Icon::Plus, pill.cx(), pill.cy(), 26, pal::coral);
        // Bulb and word form a column on the right, clear of the pill: the bulb takes 0.11 to 0.61
        // of the face height and the word starts at 0.64.
        drawIcon(cr, Icon::Bulb, face.x + face.w * 0.74, face.y + face.h * 0.36, face.h * 0.5, pal::ink);
        TextStyle st;
        st.px = 17;
        st.color = pal::ink;
        drawText(cr, "HINT", {face.x + face.w * 0.56, face.y + face.h * 0.64, face.w * 0.38, face.h * 0.26},
                 st);
    };
}

// The pen: a hovering holder for four buttons whose tip (top edge, 53 from the right) marks the cell.
void paintPen(cairo_t* cr, double w, double h) {
    // With w = 296 the tip is at x 243. This offset has to agree with the game's penOffset, or the
    // pointer would mark a different cell from the one acted on.
    constexpr double kTipFromRight = 53, kBodyTop = 12;
    const Rect body{6, kBodyTop, w - 12, h - kBodyTop - 4};
    softShadow(cr, body.moved(0, 3), 22, 6, pal::shadow);
    const double tipX = w - kTipFromRight;
    // The pointer's base lies 1 px below the top of the body, so the two overlap and no seam
    // shows. The body is painted afterwards and covers that overlap.
    cairo_move_to(cr, tipX - 18, kBodyTop + 1);
    cairo_line_to(cr, tipX, 0);
    cairo_line_to(cr, tipX + 18, kBodyTop + 1);
    cairo_close_path(cr);
    setColor(cr, pal::amber);
    cairo_fill(cr);
    fillRound(cr, body, 22, pal::ink.with(0.82));
    strokeRound(cr, body, 22, 3, pal::amber.with(0.9));
}

// Shares the layout of toolButton, with slightly smaller text and no amber rim; the pressed state
// is shown by the teal face and the white symbol.
Painter penButton(Tool t, const char* label, bool pressed) {
    return [=](cairo_t* cr, double w, double h) {
        const ButtonLook& lk = pressed ? look::teal : look::paper;
        const Rect face = drawButton(cr, {0, 0, w, h}, lk, h * 0.24, pressed);
        drawToolGlyph(cr, t, face.cx(), face.y + face.h * 0.42, face.h * 0.5, pressed);
        TextStyle st;
        st.px = face.h * 0.16;
        st.color = pressed ? pal::white : pal::inkSoft;
        drawText(cr, label, {face.x + 6, face.y + face.h * 0.72, face.w - 12, face.h * 0.2}, st);
    };
}

Painter miniBadge(Tool t) {
    return [=](cairo_t* cr, double w, double h) {
        // Shifted down by 1 with radius w / 2 - 1, the shadow ends exactly at the lower edge: 25 +
        // 23 = 48.
        fillCircle(cr, w / 2, h / 2 + 1, w / 2 - 1, pal::shadow);
        fillCircle(cr, w / 2, h / 2, w / 2 - 2, pal::amber);
        // Radius 19 over the amber 22 leaves a ring 3 wide. The symbol sits on paper, hence onDark
        // is false below.
        fillCircle(cr, w / 2, h / 2, w / 2 - 5, pal::paper);
        drawToolGlyph(cr, t, w / 2, h / 2, w * 0.5, false);
    };
}

Painter modeLabel(const char* text, Color c) {
    return [=](cairo_t* cr, double w, double h) {
        TextStyle st;
        // The requested size depends on the height alone, 28 * 0.82 = 22.96, so short and long
        // mode names ask for the same size.
        st.px = h * 0.82;
        st.color = c;
        st.letterSpacing = 2;
        drawText(cr, text, {0, 0, w, h}, st);
    };
}

// The body starts at x -20, further out than its corner radius of 18, so the left corners fall
// outside the image and the tab looks attached to the screen edge. Its right side ends at w - 4.
void paintTopBar(cairo_t* cr, double w, double h) {
    // A paper tab hanging from the left edge; the mode label sits in its upper half, the stage number below.
    const Rect body{-20, 4, w + 20 - 4, h - 8};
    softShadow(cr, body.moved(0, 2), 18, 4, pal::shadow);
    fillRoundVertical(cr, body, 18, pal::paper, pal::paperShade);
    line(cr, 14, h * 0.5, w - 18, h * 0.5, 1.5, pal::paperEdge);
}

void paintUseHint(cairo_t* cr, double w, double h, const Language& lang) {
    const Rect card{4, 4, w - 8, h - 10};
    softShadow(cr, card.moved(0, 3), card.h / 2, 5, pal::shadow);
    fillRoundVertical(cr, card, card.h / 2, pal::paper, pal::paperShade);
    strokeRound(cr, card, card.h / 2, 3, pal::amber);
    // For a 110 high image the card is 100 high: the disc is centred at x 58 with radius 34 and
    // ends at 92. The text box runs from 114 to 612, clear of the disc and of the card's round
    // right end at 636.
    const double r = card.h * 0.34;
    fillCircle(cr, card.x + card.h / 2 + 4, card.cy(), r, pal::amber);
    drawIcon(cr, Icon::Bulb, card.x + card.h / 2 + 4, card.cy(), r * 1.45, pal::ink);
    TextStyle st;
    // The text differs per language, so its script has to be passed along instead of leaving the
    // TextStyle default.
    st.script = lang.script;
    st.px = card.h * 0.34;
    st.color = pal::ink;
    drawText(cr, lang.useHint, {card.x + card.h + 10, card.y + 8, card.w - card.h - 34, card.h - 16}, st);
}

void paintVs(cairo_t* cr, double w, double h) {
    TextStyle st;
    st.px = h * 0.8;
    st.color = pal::amber;
    st.outline = pal::ink;
    st.outlineWidth = 4;
    cairo_save(cr);
    // The origin moves to the centre before the rotation, so the word turns about its middle; the
    // text box then starts at (-w / 2, -h / 2). Without the move it would swing around the
    // top-left corner.
    cairo_translate(cr, w / 2, h / 2);
    // Radians, about 4.6 degrees. With y down, a negative angle turns counterclockwise, so the
    // right side rises.
    cairo_rotate(cr, -0.08);
    drawText(cr, "VS", {-w / 2, -h / 2, w, h}, st);
    cairo_restore(cr);
}

Painter marker(int kind) {  // 0 current game, 2 other game, 1 solved (smile)
    return [=](cairo_t* cr, double w, double h) {
        // The 4 px left below hold the shadow: at 76 the face ends at 72 and the shadow, moved by
        // 3, at 75.
        const Rect r{3, 3, w - 6, h - 7};
        fillRound(cr, r.moved(0, 3), 12, pal::shadow);
        // The solved marker is complete after the smile and returns early. Any kind other than 0
        // and 1 falls through to the duller look of another game.
        if (kind == 1) {
            fillRoundVertical(cr, r, 12, hex(0x52bcb0), pal::teal);
            drawIcon(cr, Icon::Smile, w / 2, r.cy(), r.h * 0.78, pal::amber);
            return;
        }
        fillRound(cr, r, 12, kind == 0 ? pal::paper : pal::paperShade.mix(pal::inkSoft, 0.25));
        strokeRound(cr, r, 12, kind == 0 ? 3.5 : 2, kind == 0 ? pal::teal : pal::paperDeep);
    };
}

// Drawn at 60 but shown at a fifth of that: each dot takes 12 and five of them fill 60. The margin
// of 4 becomes 0.8, so neighbouring dots stay apart.
Painter miniDot(bool filled) {
    return [=](cairo_t* cr, double w, double h) {
        if (filled) {
            fillRound(cr, {4, 4, w - 8, h - 8}, 8, pal::ink);
        } else {
            fillRound(cr, {4, 4, w - 8, h - 8}, 8, pal::paperShade);
        }
    };
}

Painter playerBanner(Color accent) {
    return [=](cairo_t* cr, double w, double h) {
        const Rect r{3, 3, w - 6, h - 8};
        fillRound(cr, r.moved(0, 3), r.h / 2, pal::shadow);
        // A radius of half the height makes both ends semicircles: 48 high at an image height of
        // 56, so 24.
        fillRoundVertical(cr, r, r.h / 2, pal::paper, pal::paperShade);
        strokeRound(cr, r, r.h / 2, 3, accent);
    };
}

Painter playerCard(Color accent, const char* tag) {
    return [=](cairo_t* cr, double w, double h) {
        const Rect r{4, 4, w - 8, h - 10};
        softShadow(cr, r.moved(0, 3), 18, 5, pal::shadow);
        fillRoundVertical(cr, r, 18, pal::paper, pal::paperShade);
        strokeRound(cr, r, 18, 4, accent);
        // The record line (y up 25) is drawn in the label's default white: it sits on a band of the accent.
        fillRound(cr, {r.x + 16, h - 25 - 14, r.w - 32, 28}, 14, accent);
        TextStyle st;
        st.px = 13;
        st.color = accent;
        drawText(cr, tag, {r.x + 12, r.y + 8, 60, 16}, st);
    };
}

void paintStart(cairo_t* cr, double w, double h) {
    drawTitlePlate(cr, {w * 0.08, h * 0.12, w * 0.84, h * 0.76}, "MATCH START", pal::ink, pal::amber);
}

}  // namespace

// Registers the play screen's frames: each call ties a file name and pixel size to a painter,
// which draws to the w and h it receives. In the button pairs _0 is the normal face and _1 the
// chosen or pressed one; in the size folders fill_0 is the row bar and fill_1 the column bar.
void addIngameSheet(Manifest& m) {
    const std::string s = "ingame";
    m.frame(
        s, "board.png", kBoard, kBoard, paintBoard,
        "At (440, 608) it spans x 170..710, y 338..878: the clue constants 171 and 877 are its left and top "
        "edges. The outer edge is in the image; inner lines are drawn by the game.");
    m.frame(s, "mark.png", kCell5, kCell5, paintMark,
            "One 5 x 5 cell (540 / 5); scaled 5/n for other sizes.");
    m.frame(s, "x5.png", kCell5, kCell5, paintCross, "As mark.png.");
    m.frame(s, "check.png", kCell5, kCell5, paintTick,
            "As mark.png; the tick tool is drawn as a ring (its buttons are btn_o).");
    m.frame(s, "hintMark.png", 36, 36, paintHintMark,
            "Child of a 108 cell sprite at (0.8 w, 0.8 h) = (86, 86): 36 keeps it inside (68..104); at 0.7 w "
            "with scale 1.7 (n >= 10) it spans 45..106.");
    Entry& cursor =
        m.frame(s, "fill.png", 64, 64, paintCursor,
                "Nine-slice stretched to (108 L + 131) x 131: 11.5 units of frame outside the cells.");
    cursor.nineSlice = true;
    // The corners have to fit in the part that is not stretched: the frame is inset by 1 with
    // radius 18, so its curve ends by 19, within 24. The middle 16 px are what stretches.
    cursor.insets = {24, 24, 24, 24};

    struct Size {
        const char* name;
        int n;
    };
    for (Size z : {Size{"5x5", 5}, Size{"10x10", 10}, Size{"15x15", 15}, Size{"20x20", 20}}) {
        // Exact for the listed sizes, for example 540 / 15 = 36. A size that does not divide 540
        // would be cut to a whole number, and the bars would no longer match the cells.
        const int pitch = kBoard / z.n;
        m.frame(
            s, std::string(z.name) + "/fill_0.png", kScreenW, pitch, rowBar(),
            "Row bar centred at x 360: the full 720 width (clues and board), one cell pitch 540/n high; it "
            "fades in from the left edge.");
        m.frame(
            s, std::string(z.name) + "/fill_1.png", pitch, kColBarH, colBar(),
            "Column bar centred at y 758: from the board's bottom (338) to 1178, above the column clues; it "
            "is clear above 1090 so the clock is not covered.");
    }

    // Drag pad tools at x 110/276/442/610 (pitch 166) and game pad tools at 344/495/641 (pitch 146-151).
    const char* toolNote =
        "Game pad tools sit 146 apart (344, 495, 641), so 140 wide; 124 high clears the undo "
        "row at y 250 (board bottom at 338).";
    struct ToolDef {
        const char* base;
        Tool tool;
        const char* label;
    };
    for (ToolDef t : {ToolDef{"btn_v", Tool::Fill, "FILL"}, ToolDef{"btn_x", Tool::Cross, "CROSS"},
                      ToolDef{"btn_o", Tool::Tick, "MARK"}, ToolDef{"btn_vx", Tool::Cycle, "CYCLE"}}) {
        m.frame(s, std::string(t.base) + "_0.png", 140, 124, toolButton(t.tool, t.label, false), toolNote);
        m.frame(s, std::string(t.base) + "_1.png", 140, 124, toolButton(t.tool, t.label, true),
                "Chosen / pressed state.");
    }
    const char* undoNote = "Game pad undo and redo are 99 apart (370, 469): 92 square.";
    m.frame(s, "btn_undo_0.png", 92, 92, iconButton(Icon::Undo, look::paper, false), undoNote);
    m.frame(s, "btn_undo_1.png", 92, 92, iconButton(Icon::Undo, look::paper, true), undoNote);
    m.frame(s, "btn_redo_0.png", 92, 92, iconButton(Icon::Redo, look::paper, false), undoNote);
    m.frame(s, "btn_redo_1.png", 92, 92, iconButton(Icon::Redo, look::paper, true), undoNote);
    const char* hintNote =
        "Game pad hint at 640 between redo (ends 515) and the edge: 140 wide. The count is drawn "
        "by the game at (32, 30) and (56, 28): a paper pill sits there.";
    m.frame(s, "btn_hint_0.png", 140, 104, hintButton(false, false), hintNote);
    m.frame(s, "btn_hint_1.png", 140, 104, hintButton(true, false), hintNote);
    m.frame(s, "btn_hintp_0.png", 140, 104, hintButton(false, true),
            "Empty balance: a plus where the count goes.");
    m.frame(s, "btn_hintp_1.png", 140, 104, hintButton(true, true), "Empty balance, pressed.");
    // Worst case, up and right arms 66 from the centre: the upper button covers x -32..32 and the
    // right one starts at 66 - 32 = 34, which leaves a gap of 2.
    const char* arrowNote = "D-pad arms 66-70 from its centre (139, 160): 64 square buttons do not touch.";
    struct ArrowDef {
        const char* base;
        Icon icon;
    };
    for (ArrowDef a : {ArrowDef{"btn_top", Icon::ArrowUp}, ArrowDef{"btn_bot", Icon::ArrowDown},
                       ArrowDef{"btn_left", Icon::ArrowLeft}, ArrowDef{"btn_right", Icon::ArrowRight}}) {
        m.frame(s, std::string(a.base) + "_0.png", 64, 64, arrowButton(a.icon, false), arrowNote);
        m.frame(s, std::string(a.base) + "_1.png", 64, 64, arrowButton(a.icon, true), "Pressed.");
    }
    m.frame(s, "btn_pen.png", 296, 300, paintPen,
            "Buttons at (79, 218), (216, 218), (78, 79), (216, 78) (y up), 120 each with 13 margins; the tip "
            "is the "
            "top edge 53 from the right (penOffset), drawn as a pointer.");
    // The pen offers MOVE where the pads offer CYCLE; the other three tools share their symbols
    // and labels with the pad buttons.
    for (ToolDef t : {ToolDef{"btn_penv", Tool::Fill, "FILL"}, ToolDef{"btn_penx", Tool::Cross, "CROSS"},
                      ToolDef{"btn_peno", Tool::Tick, "MARK"}, ToolDef{"btn_penm", Tool::Move, "MOVE"}}) {
        m.frame(s, std::string(t.base) + "_0.png", 120, 120, penButton(t.tool, t.label, false),
                "Pen buttons are 137-139 apart: 120 square.");
        m.frame(s, std::string(t.base) + "_1.png", 120, 120, penButton(t.tool, t.label, true), "Pressed.");
    }
    struct MiniDef {
        const char* name;
        Tool tool;
    };
    for (MiniDef d : {MiniDef{"mini_v.png", Tool::Fill}, MiniDef{"mini_x.png", Tool::Cross},
                      MiniDef{"mini_o.png", Tool::Tick}, MiniDef{"mini_m.png", Tool::Move}}) {
        m.frame(s, d.name, 48, 48, miniBadge(d.tool),
                "Placed with its lower-left corner 78 from the pen's right and 30 below its top: a 48 badge "
                "rises just above the tip.");
    }
    m.frame(
        s, "cancel.png", 240, 80,
        [](cairo_t* cr, double w, double h) {
            // The braces fill ButtonSpec by position (look, label, hasIcon, icon), so reordering
            // its fields would break this call, whereas noticeButton assigns them by name.
            drawLabelButton(cr, {0, 0, w, h}, {look::coral, "CANCEL", true, Icon::Close});
        },
        "At (360, 90) under the hint guide (y 240); the pad is gone while it shows.");
    m.frame(s, "top_bar.png", 145, 84, paintTopBar,
            "At (72.5, 1128): from the left edge to 145; holds the mode label (y 1143) and stage number (y "
            "1111).");
    struct Mode {
        const char* name;
        const char* text;
        Color c;
    };
    for (Mode md : {Mode{"easy.png", "EASY", pal::teal}, Mode{"normal.png", "NORMAL", pal::sky},
                    Mode{"hard.png", "HARD", pal::coral}, Mode{"challenge.png", "CHALLENGE", pal::plum},
                    Mode{"special.png", "SPECIAL", pal::amberDark}}) {
        m.frame(s, md.name, 120, 28, modeLabel(md.text, md.c), "Upper half of the 145-wide top bar.");
    }
    m.frame(
        s, "chbest.png", 54, 22,
        [](cairo_t* cr, double w, double h) {
            TextStyle st;
            st.px = h * 0.82;
            st.color = pal::amber;
            // The image ends at 338 + 27 = 365, where the time begins. The text box stops 7 short
            // of that, and right alignment pins the word to x 358 whatever its width.
            st.align = Align::Right;
            drawText(cr, "BEST", {0, 0, w - 7, h}, st);  // a gap before the time's first glyph
        },
        "At (338, 1154), left of the best time whose glyphs start at x 365: at most 54 wide.");
    // The share of 0.5 gives a radius of 32 on a 64 square, so this button is round, unlike undo
    // and redo.
    m.frame(s, "pause.png", 64, 64, iconButton(Icon::Pause, look::paper, false, 0.5),
            "Top-right at (678, 1128).");
    for (const Language& lang : languages()) {
        // The lambda captures lang by value: the loop variable is a reference that ends with its
        // iteration, while the painter may be called later.
        m.both(
            s, std::string("use_hint/") + lang.code + ".png", 640, 110,
            [lang](cairo_t* cr, double w, double h) { paintUseHint(cr, w, h, lang); },
            "At (360, 240) between the board (bottom 338) and the cancel button (top 130). Also written as a "
            "file.");
    }

    // Versus.
    m.frame(s, "multi_top_me.png", 240, 56, playerBanner(pal::teal),
            "At (157, 1146) with the flag 33 left and the label 45 right of centre; the clock (x 330..456) "
            "lies between the two banners.");
    m.frame(s, "multi_top_player.png", 240, 56, playerBanner(pal::coral), "At (593, 1146): x 473..713.");
    m.frame(s, "vs.png", 100, 70, paintVs,
            "Between the markers (298..473) and between the start cards (290..430).");
    // At 83 apart, 76 wide markers leave 7 between them.
    m.frame(s, "multi_top_0.png", 76, 76, marker(0),
            "Opponent markers are 83 apart (511, 594, 677): 76 square.");
    m.frame(s, "multi_top_2.png", 76, 76, marker(2), "As multi_top_0.png.");
    m.frame(s, "clear_smile.png", 76, 76, marker(1), "Replaces a marker's frame: same size.");
    m.frame(s, "multitop_0.png", 60, 60, miniDot(false),
            "Miniature cell: scaled 1/5 with a pitch of width / 5, so the 5 x 5 miniature is 60 wide on a 76 "
            "marker.");
    m.frame(s, "multitop_1.png", 60, 60, miniDot(true), "As multitop_0.png.");
    // 90 high around y 797 gives 752..842, so the image clears the panel's top at 725 by 27.
    m.frame(s, "start.png", 400, 90, paintStart, "At (360, 797), above the panel (top 725).");
    // The record's place, h/2 - 45 = 25 above the bottom, is the centre of the accent band in
    // playerCard; moving one means moving the other.
    m.frame(s, "multi_start_me.png", 260, 140, playerCard(pal::teal, "YOU"),
            "At (160, 625): flag at (w/2 - 55, h/2), name at (w/2 + 42, h/2), record at (w/2, h/2 - 45).");
    m.frame(s, "multi_start_player.png", 260, 140, playerCard(pal::coral, "RIVAL"),
            "At (560, 625): x 430..690.");
}

}  // namespace art
