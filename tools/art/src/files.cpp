// Separate image files: etc/ (logo, title letters, banners), res/gdpr/ (consent screens), res/agree/.
#include <cmath>
#include <string>

#include "manifest.h"
#include "widgets.h"

namespace art {
namespace {

// The title is the game's name as the product writes it, lower case: seven letter tiles spell
// "celloma" and an eighth tile, a filled board cell, hops after the word.
struct Letter {
    char c;
    Color face;
};
// One entry for each different letter. The file name is made from the character, so both l's of
// the word share etc/title_l.png and a second entry would only name the same file again.
constexpr Letter kTitleLetters[] = {{'c', pal::teal},  {'e', pal::amber}, {'l', pal::ink},
                                    {'o', pal::coral}, {'m', pal::sky},   {'a', pal::plum}};

// The letter is copied into the returned painter, which can therefore run long after this call;
// the size arrives only then.
Painter letterTile(Letter l) {
    return [=](cairo_t* cr, double w, double h) {
        // Leaves 3 free at the left, top and right but 5 at the bottom, for the shadow drawn 4
        // lower. In a 62 x 70 image the face ends at y 65 and the shadow at 69, so neither is cut
        // off.
        const Rect r{3, 3, w - 6, h - 8};
        fillRound(cr, r.moved(0, 4), 12, pal::shadow.with(0.5));
        fillRoundVertical(cr, r, 12, l.face.mix(pal::white, 0.18), l.face);
        strokeRound(cr, r, 12, 2, pal::white.with(0.35));
        TextStyle st;
        st.px = r.h * 0.78;
        // Chooses lettering that contrasts with the face: a sum of the three components above 1.9
        // counts as light and takes ink. A face of 0.9, 0.7, 0.4 adds up to 2.0 and gets dark
        // text, one of 0.2, 0.5, 0.6 gets paper.
        st.color = l.face.r + l.face.g + l.face.b > 1.9 ? pal::ink : pal::paper;
        const char text[2] = {l.c, 0};
        drawText(cr, text, r.inset(6), st);
    };
}

// The eighth title tile: a paper cell with its filling, smaller than the letters.
void paintTitleCell(cairo_t* cr, double w, double h) {
    const Rect r{3, 3, w - 6, h - 8};
    fillRound(cr, r.moved(0, 4), 9, pal::shadow.with(0.5));
    fillRoundVertical(cr, r, 9, pal::paper, pal::paperShade);
    strokeRound(cr, r, 9, 2, pal::paperDeep);
    // In the 46 x 50 image the face is 40 x 42, so the filling is 24 x 26 with an even rim of 8
    // around it.
    fillRound(cr, r.inset(8), 4, pal::ink);
}

void paintLogo(cairo_t* cr, double w, double h) {
    // The maker's logo on the white start screen: a mark of cells forming a "v", then the name.
    const double cell = 22, gap = 4;
    const char* const rows[] = {"10001", "10001", "01010", "01010", "00100"};
    // Five cells and four gaps make 126, used for both width and height since the mark is square.
    // In a 220 high image it starts at y 47, centred.
    const double markW = 5 * cell + 4 * gap;
    const double x0 = 20, y0 = (h - markW) / 2;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const Rect c{x0 + x * (cell + gap), y0 + y * (cell + gap), cell, cell};
            fillRound(cr, c, 5, rows[y][x] == '1' ? pal::teal : pal::paperShade);
        }
    }
    TextStyle st;
    st.px = 72;
    st.color = pal::ink;
    st.align = Align::Left;
    st.letterSpacing = 2;
    // The name's box follows from the mark: it starts at 20 + 126 + 24 = 170 and, in a 420 wide
    // image, is 234 wide, ending 16 before the right edge.
    drawText(cr, "vantrel", {x0 + markW + 24, h * 0.18, w - markW - 60, h * 0.5}, st);
    TextStyle sub;
    sub.px = 20;
    sub.color = pal::textGrey;
    sub.align = Align::Left;
    sub.letterSpacing = 6;
    drawText(cr, "GAMES", {x0 + markW + 28, h * 0.66, 200, 28}, sub);
}

// The look is captured by reference and the label as a bare pointer, so both must outlive the
// painter. The calls below pass shared look objects and string literals; a temporary look or a
// built string would be gone when the painter runs.
Painter promoButton(const ButtonLook& lk, const char* label, Icon icon, bool stacked) {
    return [=, &lk](cairo_t* cr, double w, double h) {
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

void paintToast(cairo_t* cr, double w, double h) {
    // Shown at opacity 150 under white text.
    fillRound(cr, {0, 0, w, h}, h / 2, pal::black.with(0.85));
    // A radius of half the height turns the ends into half circles. The border lies inside the
    // rectangle, so it is not clipped by the image edge.
    strokeRound(cr, {0, 0, w, h}, h / 2, 3, pal::teal);
}

// Consent screens (res/gdpr/): a dialog board with picture texts.
void paintGdprBoard(cairo_t* cr, double w, double h) {
    drawPanel(cr, {0, 0, w, h}, 36);
    // A band behind the title, which sits at 0.72 h: 58 below the board's top edge.
    fillRound(cr, {24, 18, w - 48, 80}, 24, pal::teal.with(0.14));
}

// Keeps only the pointer to the text, which must stay valid until the painter has run. The badge
// covers x 8 to 64 whatever the image width, and the title's box begins at 80 and ends 4 before
// the right edge.
Painter gdprTitle(const char* text) {
    return [=](cairo_t* cr, double w, double h) {
        fillCircle(cr, 36, h / 2, 28, pal::teal);
        drawIcon(cr, Icon::Shield, 36, h / 2, 38, pal::white);
        TextStyle st;
        st.px = 38;
        st.color = pal::ink;
        st.align = Align::Left;
        drawText(cr, text, {80, 4, w - 84, h - 8}, st);
    };
}

// Takes a whole paragraph, hence the wrapping. The text box is the image less 4 on each side, 552
// x 192 for the 560 x 200 files; the pointer must stay valid as in gdprTitle.
Painter gdprText(const char* text) {
    return [=](cairo_t* cr, double w, double h) {
        TextStyle st;
        st.px = 22;
        st.bold = false;
        st.color = pal::inkSoft;
        st.align = Align::Left;
        st.wrap = true;
        st.lineSpacing = 1.15;
        drawText(cr, text, {4, 4, w - 8, h - 8}, st);
    };
}

// Has the same lifetime rule as promoButton for the look and the label. It leaves `stacked` at the
// default of ButtonSpec and uses rounder corners.
Painter gdprButton(const ButtonLook& lk, const char* label, Icon icon) {
    return [=, &lk](cairo_t* cr, double w, double h) {
        ButtonSpec b;
        b.look = lk;
        b.label = label;
        b.hasIcon = true;
        b.icon = icon;
        b.radius = 28;
        drawLabelButton(cr, {0, 0, w, h}, b);
    };
}

void paintLearnMore(cairo_t* cr, double w, double h) {
    TextStyle st;
    st.px = 22;
    st.color = pal::sky;
    st.align = Align::Right;
    // The text box ends at y h - 10, exactly where the underline runs.
    drawText(cr, "Learn more ›", {4, 4, w - 8, h - 14}, st);
    // The start at x 22 is a fixed number, not measured from the text, so new wording or another
    // text size needs it adjusted.
    line(cr, 22, h - 10, w - 6, h - 10, 2, pal::sky.with(0.6));
}

// Terms agreement (res/agree/), shown on Korean devices.
void paintAgreePanel(cairo_t* cr, double w, double h) {
    // Drawn as a nine-slice without insets (thirds): the corners stay inside a third.
    fillRound(cr, {0, 0, w, h}, 24, pal::paperEdge);
    // The edge colour stays visible as a border 2 wide. The inner radius is smaller by the same 2,
    // which keeps the border even around the corners.
    fillRound(cr, {2, 2, w - 4, h - 4}, 22, pal::white);
}

void paintAgreeBox(cairo_t* cr, double w, double h) {
    // The tick appears at (50, 35) (y up); the box is drawn there, the label beside it.
    const Rect pill{2, 2, w - 4, h - 4};
    fillRound(cr, pill, pill.h / 2, pal::paper);
    strokeRound(cr, pill, pill.h / 2, 2, pal::paperDeep);
    // The game's y counts upwards and cairo's downwards, hence h - 35. In the 70 high image the
    // box covers x 30 to 70 and y 15 to 55. The label's box starts at 90, 20 to the right of it.
    const Rect box{50 - 20, h - 35 - 20, 40, 40};
    fillRound(cr, box, 8, pal::white);
    strokeRound(cr, box, 8, 3, pal::teal);
    TextStyle st;
    st.script = Script::Korean;
    st.px = 26;
    st.color = pal::ink;
    st.align = Align::Left;
    drawText(cr, "위 내용에 동의합니다", {90, 8, w - 110, h - 16}, st);
}

// An image of its own, so that the box can be shown with or without it. At 44 wide the tick is
// drawn at 41.8, slightly larger than the 40 wide box it is placed on.
void paintAgreeTick(cairo_t* cr, double w, double h) {
    drawIcon(cr, Icon::Check, w / 2, h / 2, w * 0.95, pal::teal);
}

}  // namespace

// Registers each file with its path, pixel size, painter and a note on where the game places it.
// Painters take much of their layout from the size but also hold fixed offsets, so a changed size
// here means checking the painter and the sums in the note.
void addFiles(Manifest& m) {
    m.file("etc/CI_vantrel.png", 420, 220, paintLogo,
           "Maker's logo at (360, 640) on the white start screen.");
    const char* letterNote =
        "Title letters at x 121 .. 519, no closer than 63: 62 wide; 70 high at y 956 (921..991) stays "
        "under the language title (from 1027) even 30 up in the hop. The word is celloma, so c, e, l, o, "
        "m, a.";
    for (Letter l : kTitleLetters)
        m.file(std::string("etc/title_") + l.c + ".png", 62, 70, letterTile(l), letterNote);
    m.file("etc/title_cell.png", 46, 50, paintTitleCell,
           "The eighth title tile at x 593, after the word: a filled board cell, 46 wide (570..616) clear "
           "of the last letter (ends 550), centred on the letters' line (931..981).");
    m.file("etc/moregames.png", 160, 96, promoButton(look::paper, "MORE GAMES", Icon::Grid, true),
           "Service row at (630, 188): as btn_achieve.png.");
    m.file("etc/more_720x1280.png", 154, 100, promoButton(look::teal, "MORE GAMES", Icon::Grid, true),
           "Bottom bar at x 87: see bottomshare.png.");
    m.file("etc/youtube_720x1280.png", 198, 100, promoButton(look::plum, "VIDEOS", Icon::Video, false),
           "Bottom bar banner at x 453.6: as bottomface.png.");
    m.file("etc/notice_bg.png", 640, 120, paintToast,
           "Toast at (360, 640) under a line of 25-pixel text (up to about 40 characters).");

    // The fractions refer to the 1280 high screen with y upwards, not to the dialog: 0.72 x 1280 =
    // 921.6. The title thus lies 980 - 922 = 58 below the board's top, which is the middle of the
    // band from 18 to 98 in paintGdprBoard.
    const char* boardNote =
        "Consent dialog at the screen centre: 640 x 680 spans y 300..980, holding the title "
        "(0.72 h = 922), text (0.58 h = 742), learn more (0.46 h) and buttons (0.34 h = 435).";
    m.file("res/gdpr/board.webp", 640, 680, paintGdprBoard, boardNote);
    m.file("res/gdpr/title_gdpr.webp", 540, 70, gdprTitle("Your privacy"), boardNote);
    m.file("res/gdpr/title_notice.webp", 540, 70, gdprTitle("Withdraw consent?"), boardNote);
    m.file(
        "res/gdpr/content_gdpr.webp", 560, 200,
        gdprText("We and our partners use your device's data to show ads, measure them and improve the game. "
                 "Please agree to continue. You can change your choice later in Options."),
        "Text block between the title (bottom 887) and learn more (top 614).");
    m.file(
        "res/gdpr/content_notice.webp", 560, 200,
        gdprText("If you withdraw your consent, the game will close now and ask you again the next time it "
                 "starts. Do you want to withdraw it?"),
        "As content_gdpr.webp.");
    m.file("res/gdpr/learnmore.webp", 160, 50, paintLearnMore,
           "Link at (0.81 w, 0.46 h) = (583, 589): 503..663, inside the board (ends 672).");
    m.file("res/gdpr/bt_agree_a.webp", 300, 90, gdprButton(look::teal, "I AGREE", Icon::Check),
           "Single button at (360, 435).");
    // On the 720 wide screen the centres are 346 apart, which leaves 86 between buttons of 260.
    // Their outer edges at 57 and 663 lie 17 inside the board, which spans 40 to 680.
    const char* pairNote = "Pair at 0.26 w and 0.74 w (187, 533): 260 wide with 86 between.";
    m.file("res/gdpr/bt_agree_b.webp", 260, 90, gdprButton(look::teal, "KEEP", Icon::Check), pairNote);
    m.file("res/gdpr/bt_disagree.webp", 260, 90, gdprButton(look::paper, "WITHDRAW", Icon::Close), pairNote);
    m.file("res/gdpr/bt_yes.webp", 260, 90, gdprButton(look::coral, "YES", Icon::Check), pairNote);
    m.file("res/gdpr/bt_no.webp", 260, 90, gdprButton(look::paper, "NO", Icon::Close), pairNote);
    m.file(
        "res/gdpr/bt_option_gdpr.png", 360, 100,
        [](cairo_t* cr, double w, double h) {
            // Badge and text are placed in the rectangle that drawButton returns, not in the whole
            // image, so they follow the button's face.
            const Rect face = drawButton(cr, {0, 0, w, h}, look::paper, 26);
            const double d = face.h * 0.66;
            const Rect c{face.x + 16, face.cy() - d / 2, d, d};
            fillRound(cr, c, d * 0.3, pal::teal);
            drawIcon(cr, Icon::Shield, c.cx(), c.cy(), d * 0.7, pal::white);
            TextStyle st;
            st.px = face.h * 0.34;
            st.color = pal::ink;
            st.letterSpacing = 1;
            // The badge size cancels out: the text starts at 16 + d + 12 and is face.w - d - 56
            // wide, so it ends 28 before the right edge of the face. A face 300 wide with d = 50
            // gives 78 to 272.
            drawText(cr, "PRIVACY", {c.x + d + 12, face.y + 6, face.w - d - 56, face.h - 12}, st);
        },
        "Option popup row at (360, 784): as the other 360 x 100 rows.");

    // A third of 96 is 32, so the corner radius of 24 stays within the corner pieces and is not
    // distorted when the panel is stretched.
    m.file("res/agree/popup.png", 96, 96, paintAgreePanel,
           "Nine-slice file without insets (cut into thirds), stretched to 720 x 540; black text on white.");
    m.file("res/agree/notice_check_00.png", 400, 70, paintAgreeBox,
           "Tick box 50 below each text box; the tick child sits at (50, 35): the box's centre.");
    m.file("res/agree/notice_check_01.png", 44, 44, paintAgreeTick, "The tick, centred on the box.");
}

}  // namespace art
