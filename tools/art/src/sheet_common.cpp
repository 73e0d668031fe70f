// Frames shared by many screens: background, panels, notice buttons, close and back.
#include <cmath>

#include "manifest.h"
#include "widgets.h"

namespace art {
namespace {

void paintBackground(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, pal::bgTop, pal::bgBottom);
    // A faint glow behind the upper half and a very light 36-unit grid: the paper-and-grid motif.
    cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.5, h * 0.28, 40, w * 0.5, h * 0.28, w * 0.95);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.38, 0.62, 0.62, 0.20);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.38, 0.62, 0.62, 0.0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    constexpr double kGrid = 36;
    for (double x = kGrid; x < w; x += kGrid) line(cr, x + 0.5, 0, x + 0.5, h, 1, pal::white.with(0.025));
    for (double y = kGrid; y < h; y += kGrid) line(cr, 0, y + 0.5, w, y + 0.5, 1, pal::white.with(0.025));
}

void paintPopupPanel(cairo_t* cr, double w, double h) {
    // As drawPanel, but the body reaches down to 2 px above the bottom edge (the shadow shows at the sides
    // and the top only), so that a line of text low in the bottom inset, like the option popup's version at
    // 18 above the panel's edge, sits on the face rather than on the rim.
    constexpr double kSpread = 8, kFoot = 2;
    const Rect body{kSpread, kSpread, w - 2 * kSpread, h - kSpread - kFoot};
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, body.y + body.h);
    cairo_clip(cr);
    softShadow(cr, body, 30, kSpread, pal::shadow);
    cairo_restore(cr);
    fillRound(cr, body, 30, pal::paperEdge);
    fillRoundVertical(cr, body.inset(2), 28, pal::paper, pal::paper.mix(pal::paperShade, 0.55));
}

void paintNoticePanel(cairo_t* cr, double w, double h) {
    drawPanel(cr, {0, 0, w, h}, 30);
    // A teal band along the top edge; it stays inside the top inset when stretched.
    cairo_save(cr);
    roundRectPath(cr, Rect{0, 0, w, h}.inset(10), 28);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 10, w, 9);
    setColor(cr, pal::teal);
    cairo_fill(cr);
    cairo_restore(cr);
}

void paintClose(cairo_t* cr, double w, double h) {
    const double r = w / 2 - 3;
    fillCircle(cr, w / 2, h / 2 + 2, r, pal::shadow);
    fillCircle(cr, w / 2, h / 2, r, pal::white);
    circlePath(cr, w / 2, h / 2, r - 4);
    fillVertical(cr, h / 2 - r, h / 2 + r, hex(0xee8a73), pal::coralDark);
    drawIcon(cr, Icon::Close, w / 2, h / 2, r * 1.2, pal::white);
}

void paintBack(cairo_t* cr, double w, double h) {
    const Rect face = drawButton(cr, {0, 0, w, h}, look::paper, h / 2);
    drawIcon(cr, Icon::Back, face.cx(), face.cy(), face.h * 0.62, pal::ink);
}

Painter noticeButton(const ButtonLook& lk, const char* label, Icon icon) {
    return [=, &lk](cairo_t* cr, double w, double h) {
        ButtonSpec b;
        b.look = lk;
        b.label = label;
        b.hasIcon = true;
        b.icon = icon;
        drawLabelButton(cr, {0, 0, w, h}, b);
    };
}

}  // namespace

void paintCoinPill(cairo_t* cr, double w, double h) {
    const Rect r{2, 3, w - 4, h - 7};
    fillRound(cr, r.moved(0, 3), r.h / 2, pal::shadow);
    fillRoundVertical(cr, r, r.h / 2, pal::paper, pal::paperShade);
    strokeRound(cr, r, r.h / 2, 2, pal::amberDark.with(0.7));
    drawCoin(cr, r.x + r.h / 2 + 2, r.cy(), r.h * 0.38);
}

void addCommonSheet(Manifest& m) {
    const std::string s = "common";
    m.frame(s, "bg.png", 720, 1280, paintBackground, "Full-screen background at (360, 640).");
    Entry& popup =
        m.frame(s, "popup.png", 120, 120, paintPopupPanel,
                "Nine-slice panel, stretched to 369 x 390 up to 666 x 430 and 520 x 1024; the corners "
                "(radius 30 plus an 8 shadow) stay inside the 44 insets.");
    popup.nineSlice = true;
    popup.insets = {44, 44, 44, 44};
    Entry& notice =
        m.frame(s, "notice.png", 120, 120, paintNoticePanel,
                "Nine-slice notice panel (680 x 270, 640 x 350, 640 x 400) with a teal top band.");
    notice.nineSlice = true;
    notice.insets = {44, 44, 44, 44};
    m.frame(s, "close.png", 60, 60, paintClose,
            "Sits on the top-right corner of every panel (e.g. (610, 970) on a panel ending at (620, 970)).");
    m.frame(s, "back.png", 64, 64, paintBack, "Top-left at (43, 1130) and (42, 1129).");
    const char* yesNote = "The quit notice puts no, more and yes 190 apart (170, 360, 550): 170 wide each.";
    m.frame(s, "yese.png", 170, 76, noticeButton(look::teal, "YES", Icon::Check), yesNote);
    m.frame(s, "noe.png", 170, 76, noticeButton(look::coral, "NO", Icon::Close), yesNote);
    m.frame(s, "oke.png", 170, 76, noticeButton(look::teal, "OK", Icon::Check), yesNote);
    m.frame(s, "more.png", 170, 76, noticeButton(look::sky, "MORE", Icon::Grid), yesNote);
    m.frame(s, "coinbg.png", 220, 56, paintCoinPill,
            "Gold pill at (361, 1129): 251..471 holds the coin, up to five digits ending at 424 and the plus "
            "at 451; "
            "in the shop at (380, 927) the digits end at 474.");
}

}  // namespace art
