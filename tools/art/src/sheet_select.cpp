// Frames of the classic stage select and the special pack select.
#include <cmath>
#include <string>

#include "manifest.h"
#include "widgets.h"

namespace art {
namespace {

// Paints the stage select and pack select art and registers it on the "select" sheet. Painters
// work in local units with y downward, while the game's positions count y upward, so code that
// must meet one converts it as h minus y. kPicture is the side of the picture window that stage
// cards, pack cells and the pictures laid over them have in common; the frames registered as 120
// or 24 use literals and must change with it. Factories capture a text, colour, state or frame
// number and return the painter that addSelectSheet registers.
constexpr double kPicture = 120;  // stagebg_0.png: divisible by 5, 10, 15 and 20

// The well covers layout y 168 to 1058, which is 20 below and 24 above the cells; on a 1280 high
// canvas that is 222 to 1112.
void paintSelectOverlay(cairo_t* cr, double w, double h) {
    // Over bg.png: a soft well behind the 4 x 4 cells (x 56..667, y 188..1034 in layout terms)
    // and a dark strip for the page buttons.
    const Rect well{30, h - 1058, w - 60, 1058 - 168};
    fillRound(cr, well, 34, pal::black.with(0.16));
    strokeRound(cr, well, 34, 2, pal::white.with(0.06));
    cairo_rectangle(cr, 0, h - 128, w, 128);
    // Starts fully transparent, so the strip has no visible upper edge, and darkens to 0.28 at the
    // bottom of the screen.
    fillVertical(cr, h - 128, h, pal::black.with(0.0), pal::black.with(0.28));
}

Painter screenTitle(const char* text, Color face) {
    return [=](cairo_t* cr, double w, double h) { drawTitlePlate(cr, {0, 0, w, h}, text, face, pal::white); };
}

// Two facts are derived from these values: the direction of the arrow, and whether a bar marks the
// end of the list.
enum class PageIcon { First, Prev, Next, Last };

Painter pageButton(PageIcon p) {
    return [=](cairo_t* cr, double w, double h) {
        // Icons are placed from the face that drawButton returns, not from the frame, so they stay
        // centred on the part that carries them.
        const Rect face = drawButton(cr, {0, 0, w, h}, look::paper, 22);
        const double cx = face.cx(), cy = face.cy(), s = face.h * 0.55;
        const bool right = p == PageIcon::Next || p == PageIcon::Last;
        const Icon tri = right ? Icon::ArrowRight : Icon::ArrowLeft;
        const bool edge = p == PageIcon::First || p == PageIcon::Last;
        if (edge) {
            // dir points toward the bar. For Last the arrow moves 0.16 s left and the bar is
            // centred 0.3 s to the right; First mirrors both, so the pair stays balanced around
            // cx.
            const double dir = right ? 1 : -1;
            drawIcon(cr, tri, cx - dir * s * 0.16, cy, s * 0.9, pal::ink);
            fillRound(cr, {cx + dir * s * 0.3 - s * 0.06, cy - s * 0.3, s * 0.12, s * 0.6}, s * 0.04,
                      pal::ink);
        } else {
            drawIcon(cr, tri, cx, cy, s, pal::ink);
        }
    };
}

// A stage card: number band on top (the game draws the number at (70, 184), y up), a picture window of
// 120 centred (where a cleared stage's picture goes) and a foot band.
Painter stageCard(bool cleared) {
    return [=](cairo_t* cr, double w, double h) {
        // The 6 units taken off the height are 2 above the card and 4 below it for the shadow,
        // which ends exactly at h.
        const Rect r{2, 2, w - 4, h - 6};
        fillRound(cr, r.moved(0, 4), 16, pal::shadow);
        fillRoundVertical(cr, r, 16, cleared ? pal::paper : pal::paper.mix(pal::paperShade, 0.5),
                          pal::paperShade);
        // 162 is the 42 foot plus the 120 window. At h = 204 the band area is 42 high and the
        // strip fills y 8 to 42, so the number at layout y 184 (20 from the top) falls inside it.
        const double numberBand = h - 162;  // from the top down to the picture window
        fillRound(cr, {r.x + 8, r.y + 6, r.w - 16, numberBand - 8}, 10,
                  cleared ? pal::tealLight.with(0.55) : pal::paperEdge.with(0.45));
        const Rect window{(w - kPicture) / 2, h - 42 - kPicture, kPicture, kPicture};
        // The frame is a filled shape 3 units larger than the window. On a cleared card nothing is
        // painted over its middle, since the stage's picture goes there.
        fillRound(cr, window.inset(-3), 6, cleared ? pal::teal : pal::paperEdge);
        if (!cleared) {
            fillRound(cr, window, 4, pal::paperShade);
            // Four lines per direction, 24 apart, hint at a 5 x 5 grid. kPicture is a double, so
            // the division keeps fractions if the size changes.
            for (int i = 1; i < 5; ++i) {
                const double t = window.x + i * kPicture / 5;
                line(cr, t, window.y + 4, t, window.y + kPicture - 4, 1, pal::paperDeep.with(0.45));
                const double u = window.y + i * kPicture / 5;
                line(cr, window.x + 4, u, window.x + kPicture - 4, u, 1, pal::paperDeep.with(0.45));
            }
            drawIcon(cr, Icon::Question, window.cx(), window.cy(), 56, pal::paperDeep);
        }
        // Foot: three small cells, filled when cleared.
        for (int i = 0; i < 3; ++i) {
            // Three 16-wide cells at a pitch of 19 take 54 in total, so starting 27 left of the
            // middle centres the row.
            const Rect c{w / 2 - 27 + i * 19, h - 30, 16, 16};
            fillRound(cr, c, 4, cleared ? pal::teal : pal::paperEdge.with(0.7));
        }
    };
}

// The corner radius of 4 matches the window of an uncleared card, so both states have the same
// outline.
void paintPictureBase(cairo_t* cr, double w, double h) {
    fillRound(cr, {0, 0, w, h}, 4, pal::paper);
}

void paintPictureCell(cairo_t* cr, double w, double h) {
    fillRound(cr, {0.5, 0.5, w - 1, h - 1}, 3, pal::ink);
}

// The special pack cell: number top-left at (37, 180), state top-right (percent at 98.5-120, clear badge
// at 100, lock at (115, 188)), the 120 picture window at (68, 98), size label at y 20 (all y up).
void paintPackCell(cairo_t* cr, double w, double h) {
    const Rect r{2, 2, w - 4, h - 6};
    fillRound(cr, r.moved(0, 4), 16, pal::shadow);
    fillRoundVertical(cr, r, 16, pal::paper, pal::paperShade);
    fillRound(cr, {r.x + 6, r.y + 6, r.w - 12, 26}, 10, pal::amber.with(0.35));
    // 68 and 98 are the game's fixed anchor, not w / 2 and h / 2; they agree only at 136 x 196.
    // There the window spans x 8 to 128 and y 38 to 158, and its 3-unit border stays 1 unit clear
    // of the bands above and below.
    const Rect window{68 - kPicture / 2, h - 98 - kPicture / 2, kPicture, kPicture};
    fillRound(cr, window.inset(-3), 6, pal::amberDark.with(0.8));
    fillRound(cr, window, 4, pal::paperShade);
    fillRound(cr, {r.x + 26, h - 34, r.w - 52, 26}, 13, pal::paperEdge.with(0.45));
}

// Cut pictures: the 120 window divided into n x n pieces.
Painter cutPicture(int n) {
    return [=](cairo_t* cr, double w, double h) {
        const double p = w / n;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Insetting by 2 leaves 4 units between pieces for any n: 56-wide pieces at n = 2,
                // 20-wide at n = 5.
                const Rect c{x * p + 2, y * p + 2, p - 4, p - 4};
                // The cap of 8 applies only at n = 2, where 15% of 60 would be 9; n = 5 gives 3.6.
                // Alternating alpha by x + y keeps neighbours distinguishable.
                fillRound(cr, c, std::min(8.0, p * 0.15),
                          ((x + y) % 2 == 0) ? pal::paperEdge.with(0.55) : pal::paperEdge.with(0.3));
            }
        }
        TextStyle st;
        st.px = 30;
        st.color = pal::paperDeep;
        drawText(cr, std::to_string(n) + "×" + std::to_string(n), {0, h / 2 - 20, w, 40}, st);
    };
}

void paintLockBadge(cairo_t* cr, double w, double h) {
    const Rect r{2, 2, w - 4, h - 5};
    fillRound(cr, r.moved(0, 2), 10, pal::shadow);
    fillRound(cr, r, 10, pal::ink);
    drawIcon(cr, Icon::Lock, r.cx(), r.cy() + 1, r.w * 0.8, pal::amber);
}

void paintClearBadge(cairo_t* cr, double w, double h) {
    // The radius is half the inset height, 13 at h = 28, which gives a pill.
    fillRound(cr, {1, 1, w - 2, h - 2}, h / 2 - 1, pal::teal);
    TextStyle st;
    st.px = h * 0.6;
    st.color = pal::white;
    st.letterSpacing = 1;
    drawText(cr, "CLEAR", {4, 2, w - 8, h - 4}, st);
}

void paintPackButton(cairo_t* cr, double w, double h) {
    ButtonSpec b;
    b.look = look::amber;
    b.label = "PACKS";
    b.hasIcon = true;
    b.icon = Icon::Gift;
    b.radius = 20;
    drawLabelButton(cr, {0, 0, w, h}, b);
}

// Shine sweep across the package button, 13 frames (0.2 s each).
Painter shine(int frame) {
    return [=](cairo_t* cr, double w, double h) {
        constexpr int kFrames = 13;
        // The cast avoids integer division, which would give 0 for frames 0 to 11. frame has to
        // lie in 0..12, and kFrames must agree with the loop in addSelectSheet.
        const double t = static_cast<double>(frame) / (kFrames - 1);
        // At w = 120 the streak's centre moves 18 per frame, from -48 to 168. The gradient reaches
        // 30 to either side, so it is wholly outside the button in the first and last frames and
        // the loop has no jump.
        const double x = -w * 0.4 + t * w * 1.8;
        cairo_save(cr);
        // Keeps the streak on the button's face, above the lip; the radius has to match the 20
        // used in paintPackButton.
        roundRectPath(cr, {1, 1, w - 2, h - 2 - lipDepth(h)}, 20);
        cairo_clip(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - 30, 0, x + 30, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_move_to(cr, x - 30 - h * 0.3, h);
        cairo_line_to(cr, x - 30 + h * 0.3, 0);
        cairo_line_to(cr, x + 30 + h * 0.3, 0);
        cairo_line_to(cr, x + 30 - h * 0.3, h);
        cairo_close_path(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // A cairo clip can only shrink, so restoring the saved state is what frees the star from
        // it.
        cairo_restore(cr);
        // A small sparkle that pulses in the corner.
        const double pulse = 0.5 + 0.5 * std::sin(t * 2 * M_PI);
        drawIcon(cr, Icon::Star, w - 16, 14, 12 + 8 * pulse, pal::white.with(0.5 + 0.5 * pulse));
    };
}

}  // namespace

void addSelectSheet(Manifest& m) {
    const std::string s = "select";
    m.frame(s, "bg2.png", 720, 1280, paintSelectOverlay,
            "Full-screen overlay at (360, 640) over bg.png: a well behind the cells and a strip for the page "
            "buttons.");
    const char* titleNote =
        "At (360, 1130) between the back button (ends 75) and the pack button (starts 572).";
    m.frame(s, "top_easy.png", 400, 84, screenTitle("EASY", pal::teal), titleNote);
    m.frame(s, "top_normal.png", 400, 84, screenTitle("NORMAL", pal::sky), titleNote);
    m.frame(s, "top_hard.png", 400, 84, screenTitle("HARD", pal::coral), titleNote);
    m.frame(s, "top_special.png", 400, 84, screenTitle("SPECIAL", pal::amberDark), titleNote);
    const char* pageNote =
        "At x 124, 232, 490, 597 (y 70): 92 wide leaves room for the page counter (297..423).";
    m.frame(s, "bottombtn_0.png", 92, 84, pageButton(PageIcon::First), pageNote);
    m.frame(s, "bottombtn_1.png", 92, 84, pageButton(PageIcon::Prev), pageNote);
    m.frame(s, "bottombtn_2.png", 92, 84, pageButton(PageIcon::Next), pageNote);
    m.frame(s, "bottombtn_3.png", 92, 84, pageButton(PageIcon::Last), pageNote);
    // These sizes leave 17 between columns and 10 between rows.
    const char* cardNote =
        "Cells 157 apart in x and 214 in y; the stage number goes at (70, 184): 140 wide centres "
        "it, 204 high puts it in a top band above the 120 picture window (42..162).";
    m.frame(s, "stage_0.png", 140, 204, stageCard(false), cardNote);
    m.frame(s, "stage_1.png", 140, 204, stageCard(true), cardNote);
    m.frame(
        s, "stagebg_0.png", 120, 120, paintPictureBase,
        "Picture base: w / n is whole for n = 5, 10, 15, 20 (24, 12, 8, 6); also the pack thumbnail base.");
    m.frame(s, "stage5x5.png", 24, 24, paintPictureCell,
            "120 / 5: scaled 5/n it is exactly one cell of the picture.");
    m.frame(s, "stagea_0.png", 136, 196, paintPackCell,
            "The thumbnail and cut picture are centred at (68, 98): the cell's centre. Number at (37, 180), "
            "size label at y 20.");
    // File names carry the number of pieces, not n: sp4, sp9, sp16 and sp25.
    const int cuts[] = {2, 3, 4, 5};
    for (int n : cuts) {
        m.frame(s, "sp" + std::to_string(n * n) + ".png", 120, 120, cutPicture(n),
                "Centred on the pack cell's 120 window.");
    }
    // At 40 high it spans layout y 168 to 208, so it rises 12 above the 196 high cell.
    m.frame(s, "splock.png", 36, 40, paintLockBadge, "At (115, 188) in the pack cell: the top-right corner.");
    m.frame(s, "spclear.png", 64, 28, paintClearBadge,
            "At (100, 180): 68..132, right of the pack number (ends 67).");
    m.frame(s, "sppack.png", 120, 72, paintPackButton, "At (632, 1130): 572..692, right of the title plate.");
    // The underscore separates these animation frames from the cut pictures: sp_4.png is a shine
    // frame, sp4.png a 2 x 2 cut.
    for (int i = 0; i <= 12; ++i) {
        m.frame(s, "sp_" + std::to_string(i) + ".png", 120, 72, shine(i),
                "Animation centred on sppack.png, 13 frames at 0.2 s: same size.");
    }
}

}  // namespace art
