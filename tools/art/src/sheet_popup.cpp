// Frames of the popups: pause and options, game menu, shop, daily reward, special pieces and package.
#include <cmath>
#include <string>

#include "manifest.h"
#include "strings.h"
#include "widgets.h"

namespace art {
namespace {

// The painter keeps the bare text pointer, so the string must live as long as the painter does.
// The callers below pass literals.
Painter plate(const char* text, Color face = pal::ink, Color fg = pal::paper) {
    return [=](cairo_t* cr, double w, double h) { drawTitlePlate(cr, {0, 0, w, h}, text, face, fg); };
}

// Also the ground of the shop bar and the piece header, which draw their own content over it.
void paintTray(cairo_t* cr, double w, double h) {
    const Rect r{2, 2, w - 4, h - 4};
    fillRound(cr, r, 24, pal::paperShade.mix(pal::paperDeep, 0.35));
    // The radius drops with the inset (24 - 3 = 21) to keep the corners parallel. Moving the inner
    // shape down by 2 leaves a rim of 5 at the top and 1 at the bottom, so the tray looks sunken.
    fillRound(cr, r.inset(3, 3).moved(0, 2), 21, pal::paperShade);
}

enum class PadKind { Pen, GamePad, Drag };

Painter padChoice(PadKind k, bool chosen) {
    return [=](cairo_t* cr, double w, double h) {
        ButtonSpec b;
        b.look = chosen ? look::teal : look::paper;
        b.hasIcon = true;
        b.stacked = true;
        b.radius = 20;
        b.pressed = chosen;
        b.textPx = 17;
        // There is no default case: a new PadKind keeps the icon and label of an untouched
        // ButtonSpec until it gets a case here.
        switch (k) {
            case PadKind::Pen:
                b.icon = Icon::Pen;
                b.label = "PEN";
                break;
            case PadKind::GamePad:
                b.icon = Icon::Pad;
                b.label = "PAD";
                break;
            case PadKind::Drag:
                b.icon = Icon::Hand;
                b.label = "DRAG";
                break;
        }
        drawLabelButton(cr, {0, 0, w, h}, b);
        if (chosen) {
            // The ring is shifted down to go with the pressed look: it runs from 4 + 0.75 lip to h
            // - 2 - 0.25 lip. It is drawn after the button, which would otherwise cover it.
            const double lip = lipDepth(h);
            strokeRound(cr, {4, 4 + lip * 0.75, w - 8, h - lip - 6}, 17, 3, pal::amber);
        }
    };
}

// A wide menu button: a coloured icon chip on the left, the label beside it.
Painter menuButton(const char* label, Icon icon, const ButtonLook& lk, Color chip) {
    // The look is held by reference and the label by pointer, so both must outlive the painter.
    // Pass one of the named looks, not a temporary, which would be gone by the time the painter
    // runs.
    return [=, &lk](cairo_t* cr, double w, double h) {
        const Rect face = drawButton(cr, {0, 0, w, h}, lk, 26);
        // The chip is sized from the face, not the frame, so it stays centred above the button's
        // lip.
        const double d = face.h * 0.66;
        const Rect c{face.x + 16, face.cy() - d / 2, d, d};
        fillRound(cr, c, d * 0.3, chip);
        drawIcon(cr, icon, c.cx(), c.cy(), d * 0.72, pal::white);
        TextStyle st;
        st.px = face.h * 0.34;
        st.color = lk.text;
        st.letterSpacing = 1;
        // The label starts 12 right of the chip, at face.x + d + 28, and its width of face.w - d -
        // 56 leaves the same 28 free at the right end.
        drawText(cr, label, {c.x + d + 12, face.y + 6, face.w - d - 56, face.h - 12}, st);
    };
}

// The reward button also carries the player id, which the game writes at (w/2 + 55, h/2 - 24), y up.
void paintRewardButton(cairo_t* cr, double w, double h) {
    const Rect face = drawButton(cr, {0, 0, w, h}, look::paper, 26);
    // The chip is smaller than in menuButton and hangs from the top instead of being centred,
    // which leaves the lower part of the face to the id line.
    const double d = face.h * 0.56;
    const Rect c{face.x + 16, face.y + 10, d, d};
    fillRound(cr, c, d * 0.3, pal::amberDark);
    drawIcon(cr, Icon::Gift, c.cx(), c.cy(), d * 0.72, pal::white);
    TextStyle st;
    st.px = face.h * 0.3;
    st.color = pal::ink;
    st.letterSpacing = 1;
    drawText(cr, "REWARDS", {c.x + d + 12, face.y + 6, face.w - d - 56, face.h * 0.42}, st);
    // The game counts y from the bottom and cairo from the top, hence the flip: for h = 100 the id
    // centre at 26 becomes 74, and the strip covers 59 to 89.
    const double idY = h - (h / 2 - 24);  // centre of the id line, y down
    // On the 360 wide button the strip runs from 96 to 346, around the id's x of 235, and the tag
    // fits left of it at 70 to 94.
    const Rect strip{96, idY - 15, w - 110, 30};
    fillRound(cr, strip, 10, pal::white);
    strokeRound(cr, strip, 10, 1.5, pal::paperEdge);
    TextStyle tag;
    tag.px = 14;
    tag.color = pal::textGrey;
    drawText(cr, "ID", {70, idY - 10, 24, 20}, tag);
}

void paintSlidePanel(cairo_t* cr, double w, double h) {
    // The shape runs 30 past the right edge, so nearly all of its right-hand rounding (radius 40)
    // is cut off and the panel looks attached to the side of the screen.
    const Rect r{0, 0, w + 30, h};
    fillRound(cr, r, 40, pal::ink);
    cairo_rectangle(cr, 0, 0, 6, h);
    setColor(cr, pal::teal);
    cairo_fill(cr);
    TextStyle st;
    st.px = 22;
    st.color = pal::tealLight;
    st.letterSpacing = 4;
    // The panel is shown at 1.2 times its height: draw the heading squeezed so that it ends up upright.
    constexpr double kShownStretch = 1.2;
    cairo_save(cr);
    cairo_scale(cr, 1, 1 / kShownStretch);
    // The scale also shrinks positions, so y is multiplied by the stretch first: 281.6 * 1.2 =
    // 337.9, which lands at 281.6 again. The box, 40 high, takes 33.3 in the frame and 40 on
    // screen.
    drawText(cr, "GAME MENU", {20, h * 0.22 * kShownStretch, w - 40, 40}, st);
    cairo_restore(cr);
}

// The script goes along with the label because the same item is drawn with Latin, Korean and
// Japanese text. Label and look must outlive the painter, as in menuButton.
Painter slideItem(const char* label, Icon icon, Script script, const ButtonLook& lk) {
    return [=, &lk](cairo_t* cr, double w, double h) {
        ButtonSpec b;
        b.look = lk;
        b.label = label;
        b.hasIcon = true;
        b.icon = icon;
        b.script = script;
        b.radius = 22;
        drawLabelButton(cr, {0, 0, w, h}, b);
    };
}

// Shop tabs. Chosen tabs are 240 x 120, the others 182 x 110; both share their top edge. The hint tab's
// count is drawn by the game at (152, 86) and (187, 86), y up: its upper right.
Painter shopTab(bool hints, bool chosen) {
    return [=](cairo_t* cr, double w, double h) {
        // The shape is 30 taller than the frame and the clip below ends at h - 2, so the lower
        // corners and the lower border line are cut away. The tab gets a flat, open foot that
        // joins the panel.
        const Rect r{2, 2, w - 4, h + 30};
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, w, h - 2);
        cairo_clip(cr);
        fillRound(cr, r, 22, chosen ? pal::paper : pal::paperShade.mix(pal::paperDeep, 0.35));
        if (chosen) strokeRound(cr, r, 22, 3, hints ? pal::amber : pal::teal);
        // Ends the clip, so that it applies to the tab's shape and border but not to the icon and
        // text.
        cairo_restore(cr);
        TextStyle st;
        st.px = chosen ? 26 : 22;
        st.color = chosen ? pal::ink : pal::inkSoft;
        st.letterSpacing = 1;
        const double iconX = chosen ? 60 : w / 2 - 44;
        // On a chosen tab the icon row is at 120 - 86 = 34 from the top, level with the count the
        // game writes at 86 from the bottom. That puts the label on a line of its own below.
        const double rowY = chosen ? h - 86 : h * 0.42;
        if (hints) {
            fillCircle(cr, iconX, rowY, 22, pal::amber);
            drawIcon(cr, Icon::Bulb, iconX, rowY, 32, pal::ink);
        } else {
            drawCoin(cr, iconX, rowY, 20);
        }
        if (chosen) {
            drawText(cr, hints ? "HINTS" : "GOLD", {12, h - 50, w - 24, 34}, st);
        } else {
            st.align = Align::Left;
            // Here icon and label share one row: at 182 wide the icon is centred at 47, the text
            // starts at 77 and its box ends at 172, 10 from the right edge.
            drawText(cr, hints ? "HINTS" : "GOLD", {iconX + 30, rowY - 16, w - iconX - 40, 32}, st);
        }
    };
}

// Product rows 440 x 110. The game writes the price at (w/2 + 110, h/2) on gold products.
Painter goldProduct(const char* amount, int coins) {
    return [=](cairo_t* cr, double w, double h) {
        const Rect face = drawButton(cr, {0, 0, w, h}, look::paper, 24);
        // Each coin sits 9 right of and 5 above the one before, and coins * 2 lowers the pile to
        // keep it near the middle: four coins get offsets of 8, 3, -2 and -7. The fourth reaches x
        // = 79 + 24 = 103, just short of the amount at 110.
        for (int i = 0; i < coins; ++i) drawCoin(cr, 52 + i * 9, face.cy() - i * 5 + coins * 2, 24);
        TextStyle st;
        st.px = 34;
        st.color = pal::ink;
        st.align = Align::Left;
        drawText(cr, amount, {110, face.y + 12, 150, face.h - 24}, st);
        // Centred where the game writes the price label (h / 2), not on the face above the lip.
        const Rect price{w / 2 + 110 - 80, h / 2 - 24, 160, 48};
        fillRound(cr, price, 24, pal::white);
        strokeRound(cr, price, 24, 2, pal::teal);
    };
}

Painter hintProduct(const char* count, const char* cost) {
    return [=](cairo_t* cr, double w, double h) {
        const Rect face = drawButton(cr, {0, 0, w, h}, look::paper, 24);
        fillCircle(cr, 58, face.cy(), 30, pal::amber);
        drawIcon(cr, Icon::Bulb, 58, face.cy(), 42, pal::ink);
        TextStyle st;
        st.px = 34;
        st.color = pal::ink;
        st.align = Align::Left;
        drawText(cr, count, {104, face.y + 12, 140, face.h - 24}, st);
        // The cost is painted here and not written by the game, so this pill can be centred on the
        // face above the lip, unlike the slot in goldProduct.
        const Rect price{w / 2 + 110 - 80, face.cy() - 24, 160, 48};
        fillRound(cr, price, 24, pal::teal);
        drawCoin(cr, price.x + 26, price.cy(), 15);
        TextStyle pt;
        pt.px = 26;
        pt.color = pal::white;
        // The text box starts right of the coin and ends 12 before the pill's right end, which
        // centres the cost in the space left over and not in the whole pill.
        drawText(cr, cost, {price.x + 44, price.y + 6, price.w - 56, price.h - 12}, pt);
    };
}

void paintShopBar(cairo_t* cr, double w, double h) {
    paintTray(cr, w, h);
    TextStyle st;
    st.px = 22;
    st.color = pal::inkSoft;
    st.align = Align::Left;
    st.letterSpacing = 2;
    // The bar starts at 370 - 240 = 130 in the game, so this box covers 156 to 266 and ends 4
    // before the gold pill at 270.
    drawText(cr, "MY GOLD", {26, 10, 110, h - 20}, st);
}

// Indexed by day - 1, so dayTile may be called with 1 to 7 and nothing else; other days would read
// outside the array.
constexpr int kRewardGold[7] = {5, 10, 20, 30, 40, 50, 100};

// Calendar tile: "DAY n" on top, coins in the middle, the amount below. _1 is a day already taken.
Painter dayTile(int day, bool taken) {
    return [=](cairo_t* cr, double w, double h) {
        // The tile stops 4 above the frame's bottom, exactly the room its shadow needs: for h =
        // 145 the tile ends at 141 and the shadow at 145.
        const Rect r{2, 2, w - 4, h - 6};
        fillRound(cr, r.moved(0, 4), 16, pal::shadow);
        const bool last = day == 7;
        const Color top = taken ? pal::paperShade : (last ? pal::amber.mix(pal::white, 0.3) : pal::paper);
        fillRoundVertical(cr, r, 16, top, taken ? pal::paperShade.mix(pal::paperDeep, 0.3) : pal::paperShade);
        fillRound(cr, {r.x + 6, r.y + 6, r.w - 12, 30}, 10, taken ? pal::paperDeep.with(0.6) : pal::teal);
        TextStyle st;
        st.px = 20;
        st.color = pal::white;
        st.letterSpacing = 1;
        // The check badge of a taken day covers the band's left end (38, 130 y up): the label keeps right.
        drawText(cr, "DAY " + std::to_string(day), {r.x + 56, r.y + 8, r.w - 64, 26}, st);
        // Integer division gives one coin for days 1 and 2, two for 3 and 4, three for 5 and 6.
        // Day 7 breaks the pattern with five, spread wider on its wider tile.
        const int coins = last ? 5 : 1 + (day - 1) / 2;
        const double cy = h * 0.52;
        for (int i = 0; i < coins; ++i) {
            const double spread = last ? 30 : 12;
            // Subtracting (coins - 1) / 2.0 centres the row: three coins land at -12, 0 and 12
            // from the middle, five at -60 to 60. The 2.0 matters, as integer division would push
            // an even row off centre. Coins with an odd index sit 6 higher.
            drawCoin(cr, w / 2 + (i - (coins - 1) / 2.0) * spread, cy - (i % 2) * 6, last ? 26 : 22);
        }
        TextStyle amt;
        amt.px = 26;
        amt.color = taken ? pal::textGrey : pal::ink;
        drawText(cr, std::string("+").append(std::to_string(kRewardGold[day - 1])),
                 {r.x + 8, h - 44, r.w - 16, 32}, amt);
        // The veil comes last so that it fades the band, coins and amount together.
        if (taken) fillRound(cr, r, 16, pal::paper.with(0.35));
    };
}

// The discs shrink towards the top layer: in a 44 frame the white one has radius 20 and the teal
// one 17, which leaves a white ring 3 wide. The shadow, 21 in radius and 1 lower, just reaches the
// bottom edge.
void paintDayCheck(cairo_t* cr, double w, double h) {
    fillCircle(cr, w / 2, h / 2 + 1, w / 2 - 1, pal::shadow);
    fillCircle(cr, w / 2, h / 2, w / 2 - 2, pal::white);
    fillCircle(cr, w / 2, h / 2, w / 2 - 5, pal::teal);
    drawIcon(cr, Icon::Check, w / 2, h / 2, w * 0.62, pal::white);
}

void paintDayGlow(cairo_t* cr, double w, double h) {
    strokeRound(cr, {1, 1, w - 2, h - 2}, 18, 6, pal::amber);
    strokeRound(cr, {5, 5, w - 10, h - 10}, 14, 3, pal::white.with(0.8));
}

void paintRays(cairo_t* cr, double w, double h) {
    // Soft rays turning behind an offer: round overall so that rotation never shows a corner.
    const double cx = w / 2, cy = h / 2, r = w / 2;
    constexpr int kRays = 16;
    // The gradient reaches zero alpha at r, where the rays end, so they fade out without a visible
    // edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.86, 0.55, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1.0, 0.86, 0.55, 0.18);
    cairo_pattern_add_color_stop_rgba(p, 1, 1.0, 0.86, 0.55, 0.0);
    for (int i = 0; i < kRays; ++i) {
        // The half angle da is 0.55 of half the pitch: with 16 rays the pitch is 22.5 degrees, a
        // ray takes about 12.4 and the gap about 10.1.
        const double a = i * 2 * M_PI / kRays, da = M_PI / kRays * 0.55;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a - da, a + da);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, p);
    // All the wedges form one path and are filled once, so their translucent colour does not add
    // up where they meet in the centre.
    cairo_fill(cr);
    // The context holds its own reference to a source pattern, so this drops just the one from the
    // create call. Without it the pattern would leak.
    cairo_pattern_destroy(p);
    // A second, smaller glow covers the centre and the gaps between the rays near it. It too fades
    // to zero at its own rim, half way out.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.8, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.8, 0.0);
    circlePath(cr, cx, cy, r * 0.5);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void paintGiftBox(cairo_t* cr, double w, double h) {
    const double bw = w * 0.62, bh = h * 0.5;
    // The parts are stacked from the bottom up: at 220 x 160 the box covers y 72 to 152 and its
    // shadow ends at 157, inside the frame.
    const Rect box{(w - bw) / 2, h - bh - 8, bw, bh};
    fillRound(cr, box.moved(0, 5), 14, pal::shadow);
    fillRoundVertical(cr, box, 14, hex(0xee8a73), pal::coralDark);
    // The lid starts 30 above the box and is 38 high, so it overlaps the box by 8 and hides its
    // rounded top.
    const Rect lid{box.x - 12, box.y - 30, box.w + 24, 38};
    fillRoundVertical(cr, lid, 12, hex(0xf39a82), pal::coral);
    // The ribbon is drawn after box and lid and measured from the lid's top to the box's bottom,
    // so it crosses both without a break.
    cairo_rectangle(cr, w / 2 - 14, lid.y, 28, box.y + box.h - lid.y);
    setColor(cr, pal::amber);
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        cairo_save(cr);
        // Each bow loop is 16 * 1.6 = 25.6 wide to either side of its centre, which is 26 from the
        // middle, so the two loops just meet there.
        cairo_translate(cr, w / 2 + side * 26, lid.y - 12);
        cairo_scale(cr, 1.6, 1);
        circlePath(cr, 0, 0, 16);
        // The scale is undone between building the path and stroking it: the loop stays oval, but
        // its line is 10 thick all round instead of wider at the sides.
        cairo_restore(cr);
        setColor(cr, pal::amber);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    }
    // Little cells tumbling out of the box: it holds picture packs.
    fillRound(cr, {box.x + 18, box.y + 22, 26, 26}, 6, pal::paper);
    fillRound(cr, {box.x + box.w - 46, box.y + 30, 26, 26}, 6, pal::ink);
}

void paintPackageText(cairo_t* cr, double w, double h) {
    TextStyle t;
    t.px = 40;
    t.color = pal::ink;
    // The three blocks are placed by fixed numbers: at 200 high the title takes 14 to 68, the
    // wrapped sentence 74 to 144 and the pill 146 to 192. A longer sentence would run into the
    // pill.
    drawText(cr, "10 SPECIAL PACKS", {10, 14, w - 20, 54}, t);
    TextStyle sub;
    sub.px = 24;
    sub.bold = false;
    sub.color = pal::textGrey;
    sub.wrap = true;
    drawText(cr, "Open the next ten locked picture packs at once.", {30, 74, w - 60, 70}, sub);
    const Rect pill{w / 2 - 90, h - 54, 180, 46};
    fillRound(cr, pill, 23, pal::amber.with(0.3));
    drawCoin(cr, pill.x + 32, pill.cy(), 16);
    TextStyle p;
    p.px = 28;
    p.color = pal::ink;
    // The price is part of the picture, here and in paintBuyButton, so both must change together.
    drawText(cr, "500", {pill.x + 54, pill.y + 6, pill.w - 76, pill.h - 12}, p);
}

void paintBuyButton(cairo_t* cr, double w, double h) {
    const Rect face = drawButton(cr, {0, 0, w, h}, look::teal, 28);
    TextStyle st;
    st.px = 34;
    st.color = pal::white;
    st.letterSpacing = 2;
    drawText(cr, "BUY", {face.x + 20, face.y + 8, face.w * 0.45, face.h - 16}, st);
    // The pill takes 50% to 94% of the face width. Its radius of half its height makes the ends
    // full half circles.
    const Rect pill{face.x + face.w * 0.5, face.y + 14, face.w * 0.44, face.h - 28};
    fillRound(cr, pill, pill.h / 2, pal::white.with(0.9));
    drawCoin(cr, pill.x + 20, pill.cy(), 13);
    TextStyle p;
    p.px = 24;
    p.color = pal::ink;
    drawText(cr, "500", {pill.x + 34, pill.y + 4, pill.w - 40, pill.h - 8}, p);
}

// Base and locked tile fill the whole frame with the same corner and border width, so one can
// replace the other in place. They are shown scaled by 1/n: for n = 5 the border of 6 becomes 1.2.
void paintPieceBase(cairo_t* cr, double w, double h) {
    fillRound(cr, {0, 0, w, h}, 14, pal::paper);
    strokeRound(cr, {0, 0, w, h}, 14, 6, pal::paperEdge);
}

void paintPieceLocked(cairo_t* cr, double w, double h) {
    fillRound(cr, {0, 0, w, h}, 14, pal::paperShade);
    strokeRound(cr, {0, 0, w, h}, 14, 6, pal::paperDeep);
    // Four lines each way cut the tile into 5 x 5 squares, 91 apart at 455, and stop 20 short of
    // the edge to stay clear of the border.
    for (int i = 1; i < 5; ++i) {
        line(cr, i * w / 5, 20, i * w / 5, h - 20, 3, pal::paperDeep.with(0.35));
        line(cr, 20, i * h / 5, w - 20, i * h / 5, 3, pal::paperDeep.with(0.35));
    }
}

void paintPieceQuestion(cairo_t* cr, double w, double h) {
    // The shadow is 6 lower than the disc and still fits: at 200 high it ends at 106 + 84 = 190.
    fillCircle(cr, w / 2, h / 2 + 6, w * 0.42, pal::shadow);
    fillCircle(cr, w / 2, h / 2, w * 0.42, pal::teal);
    drawIcon(cr, Icon::Question, w / 2, h / 2, w * 0.7, pal::white);
}

void paintPieceCell(cairo_t* cr, double w, double h) {
    // The half unit left free on each side separates neighbouring cells. At scale 5 the radius of
    // 3 grows to 15, close to the 14 of the board it then darkens.
    fillRound(cr, {0.5, 0.5, w - 1, h - 1}, 3, pal::ink);
}

// Header of the piece popup: the cut map (n x n white squares at global x 195) sits on a teal tile at
// the left; pack number and board size are drawn by the game right of it.
void paintPieceHeader(cairo_t* cr, double w, double h) {
    paintTray(cr, w, h);
    // The 480 wide frame starts at 120 in the game, so the cut map's x of 195 is 75 in here. The
    // tile covers 121 to 269 and leaves 5 on each side of a 138 wide map.
    const Rect tile{75 - 74, h / 2 - 74, 148, 148};
    fillRound(cr, tile, 20, pal::teal);
    drawIcon(cr, Icon::Puzzle, w - 70, h / 2, 70, pal::paperDeep.with(0.6));
}

void paintWhiteSquare(cairo_t* cr, double w, double h) {
    // No margin is needed, as the spacing makes the gaps: for n = 5 the squares are 26 wide and 28
    // apart, 5 * 26 + 4 * 2 = 138 in all.
    fillRound(cr, {0, 0, w, h}, 10, pal::white);
}

void paintBigLock(cairo_t* cr, double w, double h) {
    fillCircle(cr, w / 2, h / 2 + 4, w * 0.46, pal::shadow);
    fillCircle(cr, w / 2, h / 2, w * 0.46, pal::ink);
    // The ring follows the disc's edge 4 further in: for a 200 frame the disc has radius 92 and
    // the ring 88.
    strokeCircle(cr, w / 2, h / 2, w * 0.46 - 4, 4, pal::amber);
    drawIcon(cr, Icon::Lock, w / 2, h / 2, w * 0.6, pal::amber);
}

void paintPricePill(cairo_t* cr, double w, double h) {
    // The pill ends 4 above the frame's bottom and its shadow 1 above it, so neither is cut off.
    const Rect r{2, 2, w - 4, h - 6};
    fillRound(cr, r.moved(0, 3), r.h / 2, pal::shadow);
    fillRoundVertical(cr, r, r.h / 2, pal::paper, pal::paperShade);
    strokeRound(cr, r, r.h / 2, 2.5, pal::amberDark);
}

void paintCoinFrame(cairo_t* cr, double w, double h) {
    drawCoin(cr, w / 2, h / 2 - 2, w / 2 - 4);
}

// Unlike slideItem this copies the label into the painter, so the caller's string may go away. The
// look is still held by reference.
Painter localButton(const ButtonLook& lk, const std::string& label, Icon icon, Script script) {
    return [=, &lk](cairo_t* cr, double w, double h) {
        ButtonSpec b;
        b.look = lk;
        b.label = label;
        b.hasIcon = true;
        b.icon = icon;
        b.script = script;
        b.radius = 26;
        drawLabelButton(cr, {0, 0, w, h}, b);
    };
}

}  // namespace

// Sizes, painters and notes belong together: the painters place their parts for these frame sizes
// and for the spots where the game writes over them. After changing a size, redo the sums in its
// note and in its painter.
void addPopupSheet(Manifest& m) {
    const std::string s = "popup";
    // Pause and option popups.
    const char* titleNote = "Title on the panel's top edge, left of centre (235, 965 / 1089).";
    m.frame(s, "pause_str.png", 200, 60, plate("PAUSE"), titleNote);
    m.frame(s, "option.png", 200, 60, plate("OPTIONS"), titleNote);
    // The outer buttons reach from 220 - 60 = 160 to 500 + 60 = 560, so the tray shows 30 beyond
    // them at either end.
    m.frame(s, "optionpausebar.png", 460, 130, paintTray,
            "Tray under the three pad buttons at x 220, 360, 500: 130..590.");
    const char* padNote = "Pad choices 140 apart: 120 x 100.";
    // Both states of a choice have the same size, so choosing a pad swaps the picture without
    // moving anything.
    m.frame(s, "btn_penpad_0.png", 120, 100, padChoice(PadKind::Pen, false), padNote);
    m.frame(s, "btn_penpad_1.png", 120, 100, padChoice(PadKind::Pen, true), "Chosen.");
    m.frame(s, "btn_gamepad_0.png", 120, 100, padChoice(PadKind::GamePad, false), padNote);
    m.frame(s, "btn_gamepad_1.png", 120, 100, padChoice(PadKind::GamePad, true), "Chosen.");
    m.frame(s, "btn_drag_0.png", 120, 100, padChoice(PadKind::Drag, false), padNote);
    m.frame(s, "btn_drag_1.png", 120, 100, padChoice(PadKind::Drag, true), "Chosen.");
    const char* rowNote = "Rows 124 apart (660, 536, 412, 288, 164): 360 x 100 inside the 520-wide panel.";
    m.frame(s, "btn_soundon.png", 360, 100, menuButton("SOUND ON", Icon::SpeakerOn, look::paper, pal::teal),
            rowNote);
    m.frame(s, "btn_soundoff.png", 360, 100,
            menuButton("SOUND OFF", Icon::SpeakerOff, look::paper, pal::paperDeep), rowNote);
    m.frame(s, "btn_menu.png", 360, 100, menuButton("MAIN MENU", Icon::Home, look::paper, pal::sky), rowNote);
    m.frame(s, "btn_retry.png", 360, 100, menuButton("RESTART", Icon::Retry, look::paper, pal::coral),
            rowNote);
    m.frame(s, "btn_continue.png", 360, 100, menuButton("CONTINUE", Icon::Play, look::teal, pal::tealDark),
            rowNote);
    m.frame(s, "btn_review.png", 360, 100,
            menuButton("RATE THE GAME", Icon::Star, look::paper, pal::amberDark), rowNote);
    m.frame(
        s, "btn_reward.png", 360, 100, paintRewardButton,
        "As the other rows; the player id is written at (w/2 + 55, h/2 - 24): a white strip waits there.");
    m.frame(s, "btn_face.png", 360, 100, menuButton("COMMUNITY", Icon::People, look::paper, pal::sky),
            rowNote);
    m.frame(s, "btn_info.png", 360, 100, menuButton("INFORMATION", Icon::Info, look::paper, pal::inkSoft),
            rowNote);

    // Game menu.
    m.frame(s, "slide.png", 280, 1280, paintSlidePanel,
            "Scaled 1.2 in y at (w/2 + 720, 600) it covers the whole height; items at 5s, 4s and s with "
            "s = (h - 300) / 6 = 163: the sign-in item (125..201) clears the bottom-bar button (15..115).");
    struct SlideLang {
        const char* folder;
        Script script;
        const char* achieve;
        const char* leader;
    };
    // The type is spelled out for each element because the loop could not deduce one from bare
    // braces. The painters copy the pointers, which lead to literals, so they do not depend on l
    // after the pass ends.
    for (SlideLang l : {SlideLang{"en", Script::Latin, "Achievements", "Leaderboards"},
                        SlideLang{"kr", Script::Korean, "업적", "순위표"},
                        SlideLang{"jp", Script::Japanese, "実績", "ランキング"}}) {
        m.frame(s, std::string(l.folder) + "/slide_achieve.png", 240, 80,
                slideItem(l.achieve, Icon::Trophy, l.script, look::paper),
                "Items centred on the 280-wide panel.");
        m.frame(s, std::string(l.folder) + "/slide_leader.png", 240, 80,
                slideItem(l.leader, Icon::Podium, l.script, look::paper), "As slide_achieve.");
    }
    m.frame(s, "slide_signin.png", 240, 80, slideItem("Sign in", Icon::SignIn, Script::Latin, look::teal),
            "As slide_achieve.");
    m.frame(s, "slide_signout.png", 240, 80, slideItem("Sign out", Icon::SignOut, Script::Latin, look::ink),
            "As slide_achieve.");

    // Shop.
    m.frame(s, "shop.png", 200, 60, plate("SHOP"), "On the panel's top edge at (251, 1016).");
    m.frame(s, "shopbar.png", 480, 72, paintShopBar, "At (370, 927) under the gold pill (270..490).");
    const char* tabNote =
        "Chosen 240 x 120, other 182 x 110: centres 282/494 and 252/462 make the pair touch "
        "(240/2 + 182/2 = 211, 212 and 210 apart) and y 791/796 give both the same top (851).";
    m.frame(s, "shoph_0.png", 182, 110, shopTab(true, false), tabNote);
    m.frame(s, "shoph_1.png", 240, 120, shopTab(true, true),
            std::string(tabNote) + " The balance goes at (152, 86) / (187, 86): upper right.");
    m.frame(s, "shopc_0.png", 182, 110, shopTab(false, false), tabNote);
    m.frame(s, "shopc_1.png", 240, 120, shopTab(false, true), tabNote);
    const char* productNote =
        "Rows 121 apart (658, 537, 415, 293): 440 x 110; the price label sits at "
        "(w/2 + 110, h/2), in the white slot.";
    m.frame(s, "shopc7000.png", 440, 110, goldProduct("7,000", 4), productNote);
    m.frame(s, "shopc3300.png", 440, 110, goldProduct("3,300", 3), productNote);
    m.frame(s, "shopc1000.png", 440, 110, goldProduct("1,000", 2), productNote);
    m.frame(s, "shopc500.png", 440, 110, goldProduct("500", 1), productNote);
    const char* hintNote = "As the gold rows; the gold price is part of the image.";
    m.frame(s, "shoph70.png", 440, 110, hintProduct("× 70", "2,500"), hintNote);
    m.frame(s, "shoph33.png", 440, 110, hintProduct("× 33", "1,500"), hintNote);
    m.frame(s, "shoph10.png", 440, 110, hintProduct("× 10", "500"), hintNote);
    m.frame(s, "shoph5.png", 440, 110, hintProduct("× 5", "250"), hintNote);

    // Daily reward.
    m.frame(s, "ccbar.png", 420, 60, plate("DAILY REWARD", pal::teal, pal::white),
            "At (360, 860), above the first row of days (top 792).");
    for (int day = 1; day <= 7; ++day) {
        // Day 7 is wider but just as high as the others, and dayTile works from w and h, so one
        // painter serves both shapes.
        const int w = day == 7 ? 283 : 129;
        const char* note =
            day == 7 ? "Day 7 spans under days 3 and 4: its highlight is 285 x 147, so 283 x 145."
                     : "Days 150 apart; cc_effect (tile + 2 at (-1, -1)) and day 7's 285 x 147 make "
                       "the tiles 145 high and day 4 end where day 7 does (647.5): 129 wide.";
        m.frame(s, "cc" + std::to_string(day) + "_0.png", w, 145, dayTile(day, false), note);
        m.frame(s, "cc" + std::to_string(day) + "_1.png", w, 145, dayTile(day, true), note);
    }
    m.frame(s, "cc_check.png", 44, 44, paintDayCheck, "At (38, 130) in a tile: its top-left corner.");
    // The returned entry is completed before the next m.frame call, so it does not matter whether
    // adding a frame moves the earlier ones.
    Entry& glow = m.frame(s, "cc_effect.png", 131, 147, paintDayGlow,
                          "A tile plus one unit all round; nine-slice for day 7 (285 x 147).");
    glow.nineSlice = true;
    // The insets must exceed the rounding, here 18 for the outer line and 5 + 14 = 19 for the
    // inner one. The corners then keep their shape while the straight parts stretch from 131 to
    // 285.
    glow.insets = {30, 30, 30, 30};
    m.frame(
        s, "get.png", 220, 80,
        [](cairo_t* cr, double w, double h) {
            // The braces fill ButtonSpec by position: look, label, hasIcon, icon. Reordering its
            // fields would break this call.
            drawLabelButton(cr, {0, 0, w, h}, {look::teal, "GET", true, Icon::Check});
        },
        "At (363, 366), under the panel (bottom 455).");

    // Special package.
    m.frame(s, "speffect.png", 600, 600, paintRays, "Turning glow at (360, 780) behind the 538 x 420 panel.");
    m.frame(s, "package_0.png", 220, 160, paintGiftBox, "Picture on the panel's top edge at (360, 951).");
    m.frame(s, "package_1.png", 460, 200, paintPackageText,
            "Text block at (360, 709) inside the panel (91..629).");
    m.frame(s, "package_2.png", 260, 90, paintBuyButton,
            "Buy button at (360, 434) under the panel (bottom 530).");

    // Special pieces.
    m.frame(
        s, "special_3.png", 455, 455, paintPieceBase,
        "Piece tiles are 455/n + 2 apart and scaled 1/n, so a tile is 455; it is also the board holding them "
        "and the base of a piece picture.");
    m.frame(s, "special_2.png", 455, 455, paintPieceLocked,
            "Tile of a piece not yet cleared: as special_3.png.");
    m.frame(s, "special_4.png", 200, 200, paintPieceQuestion, "Centred on special_2.png.");
    m.frame(s, "special5x5.png", 91, 91, paintPieceCell,
            "455 / 5: one cell of a piece picture at scale 5/s; at scale 5 it darkens the whole 455 board.");
    m.frame(
        s, "spselectbar.png", 480, 160, paintPieceHeader,
        "At (360, 850): 120..600 holds the cut map at x 195 (126..264 for n = 5) and the texts (283..430).");
    m.frame(s, "sp_white.png", 130, 130, paintWhiteSquare,
            "Cut map squares are 130/n + 2 apart, scaled 1/n: 130.");
    m.frame(s, "spselectlock.png", 200, 200, paintBigLock, "At (360, 537) over the darkened board.");
    m.frame(s, "spcoinbg.png", 180, 60, paintPricePill,
            "At (360, 411): 270..450 holds the coin at 322 (scaled 0.7) and the price centred at 385.");
    m.frame(s, "coin.png", 72, 72, paintCoinFrame, "Shown at scale 0.7 (50) at (322, 410).");
    // Each language gets one pair of buttons, with its code as the file name. The centres 228 and
    // 496 are 268 apart, so 28 stays free between them whatever the label, since the frame width
    // is fixed.
    for (const Language& lang : languages()) {
        m.frame(s, std::string("purchase/") + lang.code + ".png", 240, 90,
                localButton(look::teal, lang.purchase, Icon::Lock, lang.script),
                "At (496, 171) and preview at (228, 172): 240 wide each, under the panel (bottom 245).");
        m.frame(s, std::string("preview/") + lang.code + ".png", 240, 90,
                localButton(look::sky, lang.preview, Icon::Question, lang.script), "See purchase.");
    }
}

}  // namespace art
