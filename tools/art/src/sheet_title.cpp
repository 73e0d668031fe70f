// Frames of the main menu: title art, mode cards, service and bottom-bar buttons.
#include <cmath>
#include <string>

#include "manifest.h"
#include "widgets.h"

namespace art {

// Paints the main menu's art and registers it on the "title" sheet. Small pictures are stored as
// rows of '0' and '1', and drawMiniPicture turns them into cells for both the emblem and the mode
// cards. Factories copy their settings into the painter they return, so one routine serves a whole
// family of cards, buttons or local titles. addTitleSheet supplies names, sizes and notes; the
// notes use y-up screen positions, whereas painters draw with y downward from the frame's top.
void paintCoinPill(cairo_t* cr, double w, double h);  // sheet_common.cpp

namespace {

// A small picture on a grid, used on cards and in the title emblem. `rows` holds n strings of n
// characters, '1' for a filled cell.
void drawMiniPicture(cairo_t* cr, Rect r, const char* const* rows, int n, Color fill, Color empty) {
    // Pitch comes from the width alone, so r should be square. A cell fills 88% of it with 6% free
    // on either side: a pitch of 20 gives 17.6-wide cells, 2.4 apart.
    const double pitch = r.w / n;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Rect c{r.x + x * pitch + pitch * 0.06, r.y + y * pitch + pitch * 0.06, pitch * 0.88,
                         pitch * 0.88};
            fillRound(cr, c, pitch * 0.18, rows[y][x] == '1' ? fill : empty);
        }
    }
}

// Passed on as bare pointers, these tables lose their length. The n given beside them must match
// (heart 5, house 7, cat 9, pieces 4, clock 7), because drawMiniPicture reads n rows of n
// characters without checking.
const char* const kHeart[] = {"01010", "11111", "11111", "01110", "00100"};
const char* const kHouse[] = {"0001000", "0011100", "0111110", "1111111", "0110110", "0110110", "0111110"};
const char* const kCat[] = {"100000001", "110000011", "111111111", "101111101", "111111111",
                            "110111011", "111000111", "011111110", "001111100"};
const char* const kPieces[] = {"0110", "1111", "1111", "0110"};
const char* const kClock[] = {"0011100", "0100010", "1001001", "1001101", "1000001", "0100010", "0011100"};

void paintEmblem(cairo_t* cr, double w, double h) {
    // A tilted paper tile with a heart drawn in cells: it sits behind the first title letter.
    cairo_save(cr);
    // Moving the origin to the centre first makes the tile turn about its own middle; that is why
    // its rectangle starts at negative coordinates.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -0.2);
    // 0.74 leaves room for the tilt: a corner turned by 0.2 radians reaches about 0.436 w from the
    // centre, 61 of the 70 available at w = 140.
    const Rect tile{-w * 0.37, -h * 0.37, w * 0.74, h * 0.74};
    fillRound(cr, tile.moved(0, 5), 16, pal::shadow);
    fillRoundVertical(cr, tile, 16, pal::paper, pal::paperShade);
    drawMiniPicture(cr, tile.inset(11), kHeart, 5, pal::coral, pal::paperShade.mix(pal::paperDeep, 0.25));
    cairo_restore(cr);
}

void paintFloatingCells(cairo_t* cr, double w, double h) {
    // Three loose cells, translucent, drifting in the background of the menu.
    const double g = w * 0.38;
    fillRound(cr, {2, h - g - 2, g, g}, g * 0.22, pal::tealLight.with(0.22));
    fillRound(cr, {g + 6, h - g - 2, g, g}, g * 0.22, pal::white.with(0.12));
    fillRound(cr, {g + 6, h - 2 * g - 6, g, g}, g * 0.22, pal::amber.with(0.2));
}

void paintSubtitle(cairo_t* cr, double w, double h) {
    TextStyle st;
    st.px = h * 0.6;
    st.color = pal::tealLight;
    st.letterSpacing = 5;
    drawText(cr, "PICTURE LOGIC PUZZLES", {0, 0, w, h}, st);
}

Painter localTitle(const char* text, Script script) {
    return [=](cairo_t* cr, double w, double h) {
        // The bottom margin is larger than the top one to hold the shadow, which is shifted down
        // by 3.
        const Rect r{4, 4, w - 8, h - 10};
        fillRound(cr, r.moved(0, 3), r.h / 2, pal::shadow);
        fillRoundVertical(cr, r, r.h / 2, pal::amber.mix(pal::white, 0.25), pal::amber);
        TextStyle st;
        st.script = script;
        st.px = r.h * 0.6;
        st.color = pal::ink;
        st.letterSpacing = 3;
        // The side inset equals the radius of the pill's ends, so the text box stays on the
        // straight part.
        drawText(cr, text, r.inset(r.h * 0.5, r.h * 0.12), st);
    };
}

void paintBottomBar(cairo_t* cr, double w, double h) {
    // The bar's body begins at y 8; the units above it belong to the soft shadow cast upward.
    cairo_rectangle(cr, 0, 8, w, h - 8);
    fillVertical(cr, 8, h, pal::ink.mix(pal::bgTop, 0.3), pal::bgBottom.mix(pal::black, 0.3));
    cairo_rectangle(cr, 0, 0, w, 10);
    fillVertical(cr, 0, 10, pal::black.with(0), pal::black.with(0.25));
    // Drawn last, from 7.5 to 9.5, to cover the seam where the shadow overlaps the top of the
    // body.
    line(cr, 0, 8.5, w, 8.5, 2, pal::teal.with(0.8));
}

// Cards are filled by position in addTitleSheet, so reordering the fields means changing those
// initialisers. n is the side of the table in rows.
struct ModeCard {
    const char* label;
    ButtonLook lk;
    const char* const* rows;
    int n;
    const char* caption;
};

Painter modeCard(ModeCard c) {
    return [=](cairo_t* cr, double w, double h) {
        // The parts are placed as fractions of the face. On a face of 200 x 220 the caption takes
        // y 8 to 36.6, the paper 38 to 174 and the label starts at 173.8, so a lower face would
        // push the window into the label.
        const Rect face = drawButton(cr, {0, 0, w, h}, c.lk, 26);
        // A paper window with the card's picture, the label under it, a short caption above.
        const double win = face.w * 0.62;
        const Rect window{face.cx() - win / 2, face.y + face.h * 0.2, win, win};
        fillRound(cr, window.inset(-6), 16, pal::paper);
        drawMiniPicture(cr, window.inset(4), c.rows, c.n, pal::ink, pal::paperShade);
        TextStyle cap;
        cap.px = 15;
        cap.color = c.lk.text.with(0.85);
        cap.letterSpacing = 1;
        drawText(cr, c.caption, {face.x + 10, face.y + 8, face.w - 20, face.h * 0.13}, cap);
        TextStyle st;
        st.px = 30;
        st.color = c.lk.text;
        st.letterSpacing = 1.5;
        drawText(cr, c.label, {face.x + 10, face.y + face.h * 0.79, face.w - 20, face.h * 0.17}, st);
    };
}

// The look is copied into the painter, so it need not outlive this call. The label is kept as a
// pointer and must.
Painter serviceButton(const ButtonLook& lk, const char* label, Icon icon, bool stacked = true) {
    return [=](cairo_t* cr, double w, double h) {
        ButtonSpec b;
        b.look = lk;
        b.label = label;
        b.hasIcon = true;
        b.icon = icon;
        b.stacked = stacked;
        b.radius = 22;
        drawLabelButton(cr, {0, 0, w, h}, b);
    };
}

}  // namespace

void addTitleSheet(Manifest& m) {
    const std::string s = "title";
    m.frame(s, "title_0.png", 140, 140, paintEmblem,
            "At (72, 1010), behind (z -10) the first title letter at (121, 956): a tilted tile the letters "
            "hop in "
            "front of.");
    m.frame(s, "mainani.png", 64, 64, paintFloatingCells, "Background decoration, also shown at scale 2.");
    m.frame(s, "title_sub.png", 380, 40, paintSubtitle,
            "The title's subtitle frame at (380, 866): between the letters (bottom 926) and the mode cards "
            "(top 771).");
    // The script is passed along with the text and has to match its language.
    m.both(
        s, "kr/title.png", 260, 56, localTitle("셀로마", Script::Korean),
        "At (555, 1055): 1027..1083, above the letters even at the top of their hop (1016). Frame and file.");
    m.both(s, "jp/title.png", 260, 56, localTitle("セロマ", Script::Japanese), "As kr/title.png.");
    m.frame(s, "bar.png", 720, 130, paintBottomBar,
            "Bottom bar resting on the bottom edge; its items are 100 high, 15 above the edge (15..115).");
    m.frame(
        s, "plus.png", 36, 36,
        [](cairo_t* cr, double w, double h) {
            fillCircle(cr, w / 2, h / 2, w / 2 - 1, pal::teal);
            drawIcon(cr, Icon::Plus, w / 2, h / 2, w * 0.62, pal::white);
        },
        "At (451, 1127) on the right end of the gold pill (251..471).");
    // With a square frame, a radius of half the height asks for a round button.
    m.frame(
        s, "btn_option.png", 64, 64,
        [](cairo_t* cr, double w, double h) {
            const Rect face = drawButton(cr, {0, 0, w, h}, look::paper, h / 2);
            drawIcon(cr, Icon::Gear, face.cx(), face.cy(), face.h * 0.66, pal::ink);
        },
        "Top-right at (677, 1128.5).");
    // The label, caption and picture are painted into the card, so a change in the stage count
    // means generating these frames again.
    const char* cardNote =
        "Mode cards at x 148, 363, 583 (y 656) and 255, 471 (y 403): 200 wide leaves 15-20 between "
        "them; 230 high leaves 23 between the rows.";
    m.frame(s, "btn_easy.png", 200, 230, modeCard({"EASY", look::teal, kHeart, 5, "STAGES 1-208"}), cardNote);
    m.frame(s, "btn_normal.png", 200, 230, modeCard({"NORMAL", look::sky, kHouse, 7, "STAGES 1-208"}),
            cardNote);
    m.frame(s, "btn_hard.png", 200, 230, modeCard({"HARD", look::coral, kCat, 9, "STAGES 1-208"}), cardNote);
    m.frame(s, "btn_special.png", 200, 230, modeCard({"SPECIAL", look::amber, kPieces, 4, "PICTURE PACKS"}),
            cardNote);
    m.frame(s, "btn_challenge.png", 200, 230, modeCard({"CHALLENGE", look::plum, kClock, 7, "20 x 20 RACE"}),
            cardNote);
    const char* serviceNote =
        "Row at y 188 with x 90, 360, 630: 160 wide keeps 10 from the edges; 96 high sits "
        "above the bottom bar (top 130).";
    m.frame(s, "btn_achieve.png", 160, 96, serviceButton(look::paper, "ACHIEVEMENTS", Icon::Trophy),
            serviceNote);
    m.frame(s, "btn_leader.png", 160, 96, serviceButton(look::paper, "RANKING", Icon::Podium), serviceNote);
    // The four widths add up to 600 of 720. Two margins of 10 leave 100 for three gaps, about 33
    // each, so widening one item means moving its neighbours.
    const char* barNote =
        "Bottom-bar items at x 87, 259.2, 453.6, 648: widths 154, 124, 198, 124 give equal 33 gaps "
        "and 10 margins; 100 high.";
    m.frame(s, "bottomshare.png", 124, 100, serviceButton(look::ink, "SHARE", Icon::Share), barNote);
    // The widest of the three buttons here, and the one that turns stacking off.
    m.frame(s, "bottomface.png", 198, 100, serviceButton(look::sky, "SOCIAL", Icon::People, false), barNote);
    m.frame(s, "bottompad.png", 124, 100, serviceButton(look::ink, "MENU", Icon::Menu), barNote);
}

}  // namespace art
