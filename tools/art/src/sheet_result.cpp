// Frames of the result screens: classic and challenge clears, versus win and loss.
#include <algorithm>
#include <cmath>
#include <string>

#include "manifest.h"
#include "widgets.h"

namespace art {
namespace {

// Paints the pieces of the result screens and registers them on the "result" sheet. A painter
// receives a cairo context and the frame's width and height, and draws in local units with y
// growing downward. addResultSheet hands it to the manifest with a file name, a size and a note
// whose positions are centres in a y-up layout. Buttons and ranking labels come from factories
// that return lambdas, and both ribbons share paintRibbon. kPicture sizes the base, the cell and
// the unknown piece, so it must stay a multiple of 60 to be divisible by 5, 10, 15 and 20.
constexpr int kPicture = 240;  // result_0.png: w / n is whole for n = 5, 10, 15, 20

// Collects 20 wedges in one path and fills them once. Their axes are 18 degrees apart and da is
// 4.5, so a wedge spans 9 degrees and the gap after it is 9 too. The radius comes from w alone,
// which relies on a square frame.
void paintResultRays(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = w / 2;
    constexpr int kRays = 20;
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    // Alpha falls from 0.50 at the centre to 0.16 at 55% of the radius (176 of 320) and to zero at
    // the rim, so the rays fade out without a hard edge.
    cairo_pattern_add_color_stop_rgba(p, 0, 0.56, 0.82, 0.78, 0.50);
    cairo_pattern_add_color_stop_rgba(p, 0.55, 0.56, 0.82, 0.78, 0.16);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.56, 0.82, 0.78, 0.0);
    for (int i = 0; i < kRays; ++i) {
        const double a = i * 2 * M_PI / kRays, da = M_PI / kRays * 0.5;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a - da, a + da);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source holds its own reference, so this drops only the one from the create call;
    // leaving it out would leak the pattern.
    cairo_pattern_destroy(p);
}

void paintRibbon(cairo_t* cr, double w, double h, const char* text, Color face) {
    // A banner with folded ends.
    const double fold = std::min(h * 0.35, w * 0.08);
    for (int side : {-1, 1}) {
        // A notched tail tucked behind each end of the band.
        const double outer = side < 0 ? 0 : w, inner = side < 0 ? fold * 2 : w - fold * 2;
        cairo_move_to(cr, outer, h * 0.2);
        cairo_line_to(cr, inner, h * 0.2);
        cairo_line_to(cr, inner, h * 0.95);
        cairo_line_to(cr, outer, h * 0.95);
        // The notch sits halfway down the tail, and subtracting side turns it inward at both ends:
        // with w = 300 its x is 16.8 on the left and 283.2 on the right.
        cairo_line_to(cr, outer - side * fold * 0.8, h * 0.575);
        cairo_close_path(cr);
        setColor(cr, face.mix(pal::black, 0.25));
        cairo_fill(cr);
    }
    // At w = 300 the band runs from 25.2 to 274.8 while the tails reach in to 42 and 258; that
    // overlap of 16.8 keeps the joint closed.
    const Rect band{fold * 1.2, 2, w - fold * 2.4, h * 0.8};
    fillRound(cr, band.moved(0, 3), 8, pal::shadow);
    fillRoundVertical(cr, band, 8, face.mix(pal::white, 0.2), face);
    TextStyle st;
    st.px = band.h * 0.66;
    st.color = pal::white;
    st.outline = face.mix(pal::black, 0.45);
    st.outlineWidth = 2.5;
    st.letterSpacing = 3;
    drawText(cr, text, band.inset(14, 4), st);
}

void paintResultBar(cairo_t* cr, double w, double h) {
    fillRound(cr, {2, 2, w - 4, h - 4}, (h - 4) / 2, pal::teal.with(0.18));
    TextStyle st;
    st.px = h * 0.5;
    st.color = pal::tealDark;
    st.letterSpacing = 3;
    drawText(cr, "PUZZLE SOLVED", {12, 4, w - 24, h - 8}, st);
}

// The look is captured by reference and the label as a plain pointer, so both have to stay alive
// until the painter has run.
Painter resultButton(const ButtonLook& lk, const char* label, Icon icon) {
    return [=, &lk](cairo_t* cr, double w, double h) {
        ButtonSpec b;
        b.look = lk;
        b.label = label;
        b.hasIcon = true;
        b.icon = icon;
        b.stacked = true;
        b.radius = 26;
        b.textPx = 20;
        drawLabelButton(cr, {0, 0, w, h}, b);
    };
}

void paintShareBadge(cairo_t* cr, double w, double h) {
    fillCircle(cr, w / 2, h / 2 + 1.5, w / 2 - 1, pal::shadow);
    fillCircle(cr, w / 2, h / 2, w / 2 - 2, pal::sky);
    drawIcon(cr, Icon::Share, w / 2, h / 2, w * 0.6, pal::white);
}

// At 252 the outer 3 units are teal and the next 3 light; the 240 picture then covers the rest.
void paintPictureFrame(cairo_t* cr, double w, double h) {
    fillRound(cr, {0, 0, w, h}, 10, pal::teal);
    fillRound(cr, {3, 3, w - 6, h - 6}, 8, pal::tealLight);
}

void paintPictureBase(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, pal::paper);
    cairo_fill(cr);
}

// The half-unit inset leaves 1 unit between neighbouring 48-unit cells, which keeps the grid
// visible. Scaled by 5/n the gap shrinks as well, to 0.25 at n = 20.
void paintPictureCell(cairo_t* cr, double w, double h) {
    fillRound(cr, {0.5, 0.5, w - 1, h - 1}, 5, pal::ink);
}

void paintUnknownPiece(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, pal::paperShade);
    cairo_fill(cr);
    strokeRound(cr, {0, 0, w, h}, 0, 6, pal::paperEdge);
    fillCircle(cr, w / 2, h / 2, w * 0.3, pal::paperEdge);
    drawIcon(cr, Icon::Question, w / 2, h / 2, w * 0.48, pal::paper);
}

// Ranking labels: right edges line up at 331 so they end before the times (which start at 333).
Painter rankLabel(const char* text, Color medal) {
    return [=](cairo_t* cr, double w, double h) {
        // The medal depends on h only, so it is the same in the three labels however wide they
        // are: r = 14 and centre x = 17 at h = 34.
        const double r = h / 2 - 3;
        fillCircle(cr, r + 3, h / 2 + 1, r, pal::shadow);
        fillCircle(cr, r + 3, h / 2, r, medal);
        strokeCircle(cr, r + 3, h / 2, r - 3, 2, pal::white.with(0.6));
        drawIcon(cr, Icon::Star, r + 3, h / 2, r * 1.1, pal::white.with(0.9));
        TextStyle st;
        st.px = h * 0.62;
        st.color = pal::paper;
        st.align = Align::Right;
        st.letterSpacing = 1;
        // The box starts at 38 and ends 4 before the frame's right edge for any width (38 + 66 =
        // 104 of 108). Right-aligned text therefore lines up once the frames share a right edge.
        drawText(cr, text, {2 * r + 10, 2, w - 2 * r - 14, h - 4}, st);
    };
}

void paintWin(cairo_t* cr, double w, double h) {
    paintRibbon(cr, w, h, "YOU WIN", pal::teal);
}

void paintLose(cairo_t* cr, double w, double h) {
    drawPanel(cr, {0, 0, w, h}, 30);
    TextStyle st;
    st.px = 54;
    st.color = pal::coralDark;
    st.letterSpacing = 4;
    drawText(cr, "YOU LOSE", {30, 34, w - 60, 80}, st);
    TextStyle sub;
    sub.px = 24;
    sub.bold = false;
    sub.color = pal::textGrey;
    drawText(cr, "Good game. Try again?", {30, 118, w - 60, 40}, sub);
}

void paintVersusPanel(cairo_t* cr, double w, double h) {
    drawPanel(cr, {0, 0, w, h}, 34);
}

void paintReward(cairo_t* cr, double w, double h) {
    const Rect r{6, 6, w - 12, h - 14};
    fillRound(cr, r.moved(0, 4), 30, pal::shadow);
    fillRoundVertical(cr, r, 30, pal::amber.mix(pal::white, 0.35), pal::amber);
    strokeRound(cr, r, 30, 4, pal::white.with(0.8));
    // Coins step 18 right and 6 up, from (70, 81) to (106, 69) at h = 150, later ones on top. The
    // text column starts at 150 to stay beside them.
    for (int i = 0; i < 3; ++i) drawCoin(cr, 70 + i * 18, h / 2 - i * 6 + 6, 34);
    TextStyle st;
    st.px = 52;
    st.color = pal::ink;
    drawText(cr, "+5", {150, 20, w - 170, h / 2}, st);
    TextStyle sub;
    sub.px = 22;
    sub.color = pal::ink.with(0.8);
    sub.letterSpacing = 2;
    drawText(cr, "GOLD", {150, h / 2 + 4, w - 170, 34}, sub);
}

}  // namespace

void addResultSheet(Manifest& m) {
    const std::string s = "result";
    m.frame(s, "reeffect.png", 640, 640, paintResultRays,
            "Turning rays behind the 369 x 390 panel; round, so "
            "turning never shows a corner.");
    // paintRibbon takes a text and a colour as well, so a lambda binds them to fit the painter's
    // signature.
    m.frame(
        s, "clear.png", 300, 60,
        [](cairo_t* cr, double w, double h) { paintRibbon(cr, w, h, "CLEAR!", pal::amberDark); },
        "Title on the panel's top edge: its bottom meets the bar below (866 and 927): 60 high.");
    m.frame(s, "resultbar.png", 250, 40, paintResultBar,
            "At (360, 846) / (360, 907): 250 wide ends before the share badge (from 485).");
    // The centres are 164 and 167 apart, so the gaps are 14 and 17; at 164 wide the first two
    // buttons would touch.
    const char* btnNote = "Classic buttons at x 196, 360, 527 (y ~356): 150 wide keeps 14 between them.";
    m.frame(s, "result_menu.png", 150, 110, resultButton(look::paper, "MENU", Icon::Home), btnNote);
    m.frame(s, "result_retry.png", 150, 110, resultButton(look::coral, "RETRY", Icon::Retry), btnNote);
    m.frame(s, "result_next.png", 150, 110, resultButton(look::teal, "NEXT", Icon::Next), btnNote);
    m.frame(
        s, "result_share.png", 46, 46, paintShareBadge,
        "At (517, 808) and (508, 880): 46 keeps it clear of the picture frame (ends 486) and of the bar.");
    m.frame(s, "clearbg.png", 252, 252, paintPictureFrame, "A 6-unit frame around the 240 picture.");
    m.frame(s, "result_0.png", kPicture, kPicture, paintPictureBase,
            "Picture base: 240 inside the panel (369 wide); 240 / n is whole (48, 24, 16, 12).");
    m.frame(s, "result5x5.png", kPicture / 5, kPicture / 5, paintPictureCell,
            "Pitch 240 / n and scale 5/n: one cell at n = 5 is 48.");
    m.frame(s, "resultQ.png", kPicture, kPicture, paintUnknownPiece,
            "Stands in for a piece picture: as result_0.png.");
    m.frame(s, "challenge_0.png", 108, 34, rankLabel("1ST", pal::amber),
            "Centres 277, 282, 284 with one right edge at 331 (times start at 333): 108, 98, 94 wide.");
    m.frame(s, "challenge_1.png", 98, 34, rankLabel("2ND", hex(0xa9b4bc)), "See challenge_0.png.");
    m.frame(s, "challenge_2.png", 94, 34, rankLabel("3RD", hex(0xc28a5c)), "See challenge_0.png.");
    m.frame(s, "multi_win.png", 340, 100, paintWin,
            "At (360, 775): above the panel (top 725); 190..530, so that its right tail (475..530) lies "
            "under the share badge at (513, 821.5), which sits on the band's top corner (ends 497).");
    m.frame(s, "multi_lose.png", 400, 200, paintLose,
            "At (360, 664), above the menu and retry buttons (y 400).");
    m.frame(s, "result_bg.png", 680, 220, paintVersusPanel,
            "At (357, 615): holds the two 260-wide cards at 160 and 560 and the reward at (360, 620).");
    // At 1.05 the height is 157.5, which spans y 541.25 to 698.75 around the centre at 620 and
    // still fits the panel.
    m.frame(s, "reward.png", 320, 150, paintReward, "Inside the panel (505..725), pulsing to 1.05.");
}

}  // namespace art
