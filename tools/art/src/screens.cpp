// Screen mock-ups for docs/art: each screen laid out from the frames at the positions the game uses,
// so that sizes can be checked by eye (nothing overlaps, nothing leaves odd gaps).
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "contact.h"
#include "mockup.h"
#include "text.h"

namespace art {
namespace {

// A 10 x 10 cat and a 20 x 20 heart, as puzzle definitions.
const char* const kCat10 =
    "0100000010"
    "0110000110"
    "0111111110"
    "0101111010"
    "0111111110"
    "0110110110"
    "0011111100"
    "0001111000"
    "0011111100"
    "0111111110";

// Builds the picture as 400 characters, row by row from the top. A cell is set where (x^2 + y^2 -
// 1)^3 - x^2 * y^3 <= 0, the heart curve. Subtracting 9.5 centres the 20 columns, so the shape is
// symmetric; row 0 has the greatest y. Row 9, column 9 gives x = -0.0625, y = 0 and a negative
// value, so '1'; the corner at row 0, column 0 gives about 2.7 and '0'.
std::string heart20() {
    std::string d;
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c) {
            const double x = (c - 9.5) / 8.0, y = (9.0 - r) / 8.0;
            const double v = std::pow(x * x + y * y - 1, 3) - x * x * y * y * y;
            d += v <= 0 ? '1' : '0';
        }
    }
    return d;
}

// A puzzle and its play state. def holds n * n characters, row by row from the top, '1' for a
// filled cell. cells has the same order and must hold n * n entries for drawBoard; code that just
// draws the finished picture reads def alone, so boards made for it leave cells empty.
struct Board {
    std::string def;
    int n;
    // 10 and 13 are drawn with mark.png and count as filled, 11 and 14 with x5.png, 12 with
    // check.png; 13 and 14 also get the hint marker.
    std::vector<int> cells;  // 0, 10, 11, 12, 13, 14
};

// Centre and side of the board in the game's coordinates, where y grows upwards from the bottom of
// a 720 x 1280 screen: the board spans x 170 to 710 and y 338 to 878.
constexpr double kBoardX = 440, kBoardY = 608, kBoardSide = 540;

double cellX(int n, int c) {
    return kBoardX - kBoardSide / 2 + (kBoardSide / n) * c + kBoardSide / n / 2;
}
// Rows count from the top while y grows upwards, hence the minus: with n = 10 row 0 is at 851 and
// row 9 at 365.
double cellY(int n, int r) {
    return kBoardY + kBoardSide / 2 - (kBoardSide / n) * r - kBoardSide / n / 2;
}

// Paints from back to front: board, cell pictures, grid lines, cursor, clues. A negative cursorC
// leaves the cursor out; runLength is the number of cells the run extends past the cursor's own,
// so 0 frames one cell.
void drawBoard(Mock& k, const Board& b, int cursorC, int cursorR, int runLength) {
    const int n = b.n;
    // Cell pictures fit a 5 x 5 board, where a cell is 540 / 5 = 108 px; 5 / n shrinks them to 54
    // px at n = 10 and 27 px at n = 20.
    const double scale = 5.0 / n;
    k.sprite("board.png", kBoardX, kBoardY);
    for (int i = 0; i < n * n; ++i) {
        const int v = b.cells[i];
        if (v == 0) continue;
        const std::string name = (v == 10 || v == 13) ? "mark.png" : (v == 12 ? "check.png" : "x5.png");
        const double x = cellX(n, i % n), y = cellY(n, i / n);
        k.sprite(name, x, y, scale, scale);
        if (v >= 13) {
            k.sprite("hintMark.png", x - 54 * scale + 0.8 * 108 * scale, y - 54 * scale + 0.8 * 108 * scale,
                     scale, scale);
        }
    }
    // Grid lines as the game draws them.
    cairo_t* cr = k.cr();
    cairo_set_source_rgb(cr, 68 / 255.0, 73 / 255.0, 76 / 255.0);
    cairo_set_line_width(cr, 1);
    // From here to the stroke the coordinates are cairo's, with y growing downwards, so the
    // board's top edge at 878 becomes 1280 - 878 = 402.
    const double left = kBoardX - kBoardSide / 2, top = 1280 - (kBoardY + kBoardSide / 2);
    const double pitch = kBoardSide / n;
    for (int i = 1; i < n; ++i) {
        // Every fifth line is drawn three times, at 0, -1 and +1 px, which makes it 3 px thick.
        // The added 0.5 puts a 1 px line on the middle of a pixel, since cairo's whole coordinates
        // lie between pixels and would smear it over two.
        const double offsets[3] = {0, -1, 1};
        for (int t = 0; t < (i % 5 == 0 ? 3 : 1); ++t) {
            const double x = left + pitch * i + offsets[t] + 0.5, y = top + pitch * i + offsets[t] + 0.5;
            cairo_move_to(cr, x, top);
            cairo_line_to(cr, x, top + kBoardSide);
            cairo_move_to(cr, left, y);
            cairo_line_to(cr, left + kBoardSide, y);
        }
    }
    cairo_stroke(cr);
    if (cursorC >= 0) {
        const std::string bars = std::to_string(n) + "x" + std::to_string(n);
        // Centred between the cursor cell and the run's last cell. The unscaled width is 108 per
        // extra cell plus 131 for the first, so the frame stands out a little: on a 10 x 10 board
        // a run of 3 is (324 + 131) * 0.5 = 227.5 px around four cells of 216 px.
        k.nine("fill.png", (cellX(n, cursorC) + cellX(n, cursorC + runLength)) / 2, cellY(n, cursorR),
               108 * runLength + 131, 131, scale);
        k.sprite(bars + "/fill_0.png", 360, cellY(n, cursorR));
        k.sprite(bars + "/fill_1.png", cellX(n, cursorC + runLength), 758);
    }
    // Clues: a line whose filled runs equal its clues shows them grey.
    const int pitchI = 540 / n, h = pitchI / 2;
    // Distance between the clues of one line, outwards from the board. clueScale is this divided
    // by 20, so digits grow with their spacing.
    const int s = n == 5 ? 30 : n == 10 ? 25 : 20;
    const double clueScale = n == 5 ? 1.5 : n == 10 ? 1.25 : 1;
    // Declared outside the loops so the colour swap runs on from one line to the next; rows and
    // columns each keep their own.
    int rowColor = 0, colColor = 0;
    for (int a = 0; a < n; ++a) {
        for (int column = 0; column < 2; ++column) {
            const std::vector<int> clues = lineClues(b.def, n, a, column);
            std::string state;
            // Reduces the line's current cells to a one-row definition, so that lineClues can find
            // its runs just as it does for the puzzle.
            for (int q = 0; q < n; ++q) {
                const int v = column ? b.cells[a + q * n] : b.cells[q + a * n];
                state += (v == 10 || v == 13) ? '1' : '0';
            }
            // Compares run lengths, not positions: a row with clues 1 1 turns grey for two single
            // filled cells, wherever they are. Blank lines are kept out because they get their own
            // dim 0 below.
            const bool done = lineClues(state, n, 0, false) == clues && !clues.empty();
            const double tint = done ? 166 / 255.0 : 1, alpha = done ? 150 / 255.0 : 1;
            if (clues.empty()) {
                const double x = column ? 171 + pitchI * a + h : 171 - s,
                             y = column ? 877 + s : 877 - h - pitchI * a;
                k.number(0, "ingame/wnum_", 1, 0, x, y, 1, 150 / 255.0, 166 / 255.0);
                continue;
            }
            const int count = static_cast<int>(clues.size());
            // Places the last clue next to the board and works outwards. With n = 10 a row with
            // clues 3 1 puts the 1 at x = 146 and the 3 at 121.
            for (int kk = 0; kk < count; ++kk) {
                const int v = clues[count - 1 - kk];
                std::string prefix = "ingame/wnum_";
                // Clues of two digits alternate between the two other digit sets, in drawing
                // order, so two such neighbours in one line differ; single digits stay in the wnum
                // set.
                if (v >= 10) {
                    int& st = column ? colColor : rowColor;
                    prefix = st == 0 ? "ingame/rnum_" : "ingame/ynum_";
                    st = 1 - st;
                }
                const double x = column ? 171 + pitchI * a + h : 171 - s * (kk + 1);
                const double y = column ? 877 + s * (kk + 1) : 877 - h - pitchI * a;
                k.number(v, prefix, 1, 0, x, y, clueScale, alpha, tint);
            }
        }
    }
}

// Draws HH:MM:SS from right to left, starting at x = 480 with 25 px per glyph. tagOf maps each
// place to an index in d, or to a colon with -1. 3725 gives d = 0 1 0 2 0 5, shown as 01:02:05;
// the hours wrap to 00 at 100.
void drawClock(Mock& k, int seconds) {
    const int d[6] = {seconds / 36000 % 10, seconds / 3600 % 10, seconds / 600 % 6,
                      seconds / 60 % 10,    seconds / 10 % 6,    seconds % 10};
    const int tagOf[8] = {5, 4, -1, 3, 2, -1, 1, 0};  // j -> digit index from the right
    for (int j = 0; j < 8; ++j) {
        const double x = 480 - 25 * j;
        if (tagOf[j] < 0) {
            k.sprite("time/timenum_colon.png", x, 1120);
        } else {
            k.sprite("time/timenum_" + std::to_string(d[tagOf[j]]) + ".png", x, 1120);
        }
    }
}

void drawTop(Mock& k, const char* modeLabel, int stage) {
    k.sprite("top_bar.png", 72.5, 1128);
    k.sprite(modeLabel, 72.5, 1143);
    k.number(stage, "stage/stagenum_", 1, 3, 71, 1111);
    k.sprite("pause.png", 678, 1128);
}

// Children placed in a parent's own coordinates (origin at its bottom-left corner).
void child(Mock& k, const std::string& parent, double px, double py, const std::string& name, double lx,
           double ly, double scale = 1) {
    // The parent's centre minus half its size is its lower left corner, from which lx and ly
    // count. The parent's own scale is not taken into account, so this fits parents drawn at scale
    // 1.
    k.sprite(name, px - k.width(parent) / 2 + lx, py - k.height(parent) / 2 + ly, scale, scale);
}

// The number is capped at 99, and from 100 up the hintnum_p picture joins it, so 120 shows 99 with
// that picture. At 0 another button picture is used, without a number.
void hintButton(Mock& k, double x, double y, int count) {
    k.sprite(count == 0 ? "btn_hintp_0.png" : "btn_hint_0.png", x, y);
    if (count == 0) return;
    const double ox = x - k.width("btn_hint_0.png") / 2, oy = y - k.height("btn_hint_0.png") / 2;
    if (count >= 100) k.sprite("hint/hintnum_p.png", ox + 32, oy + 30);
    k.number(std::min(count, 99), "hint/hintnum_", 1, 2, ox + 56, oy + 28);
}

void dragPad(Mock& k) {
    k.sprite("btn_undo_0.png", 135, 250);
    k.sprite("btn_redo_0.png", 252, 250);
    k.sprite("btn_vx_0.png", 110, 100);
    k.sprite("btn_v_1.png", 610, 100);
    k.sprite("btn_x_0.png", 442, 100);
    k.sprite("btn_o_0.png", 276, 100);
    hintButton(k, 610, 250, 12);
}

void gamePad(Mock& k) {
    k.sprite("btn_undo_0.png", 370, 252);
    k.sprite("btn_redo_0.png", 469, 252);
    hintButton(k, 640, 252, 120);
    k.sprite("btn_top_0.png", 139, 230);
    k.sprite("btn_bot_0.png", 140, 90);
    k.sprite("btn_left_1.png", 73, 160);
    k.sprite("btn_right_0.png", 205, 159);
    k.sprite("btn_v_0.png", 641, 99);
    k.sprite("btn_x_1.png", 495, 99);
    k.sprite("btn_o_0.png", 344, 99);
}

void penPad(Mock& k, int n, int c, int r) {
    k.sprite("btn_undo_0.png", 134, 251);
    k.sprite("btn_redo_0.png", 253, 251);
    hintButton(k, 610, 252, 0);
    const double pw = k.width("btn_pen.png"), ph = k.height("btn_pen.png");
    // Ties the pad to the cursor cell: its right edge ends 53 px right of the cell's centre and
    // its top edge lies at the centre's height. The children below follow, being placed relative
    // to the pad.
    const double px = cellX(n, c) + 53 - pw / 2, py = cellY(n, r) - ph / 2;
    k.sprite("btn_pen.png", px, py);
    child(k, "btn_pen.png", px, py, "btn_penv_1.png", 79, 218);
    child(k, "btn_pen.png", px, py, "btn_penx_0.png", 216, 218);
    child(k, "btn_pen.png", px, py, "btn_peno_0.png", 78, 79);
    child(k, "btn_pen.png", px, py, "btn_penm_0.png", 216, 78);
    const double iw = k.width("mini_v.png"), ih = k.height("mini_v.png");
    // pw and ph cancel out against the pad's position, so the picture's lower left corner ends up
    // at the cell's centre minus 25 in x and minus 30 in y, whatever the pad's size.
    child(k, "btn_pen.png", px, py, "mini_v.png", pw + iw / 2 - 53 - 25, ph + ih / 2 - 30);
}

// A half-played board that shows every cell state. Rows 0 to 5 are complete, with 10 or 11 in each
// cell; row 6 is filled up to column 4, so its clue 6 stays unmet; 72, 73 and 80 add the states
// 12, 13 and 14 in rows 7 and 8.
Board sampleCat() {
    Board b{kCat10, 10, std::vector<int>(100, 0)};
    for (int i = 0; i < 100; ++i) {
        const int r = i / 10;
        if (r < 6 && b.def[i] == '1') b.cells[i] = 10;
        if (r < 6 && b.def[i] == '0') b.cells[i] = 11;
        if (r == 6 && b.def[i] == '1' && i % 10 < 5) b.cells[i] = 10;
    }
    b.cells[72] = 12;
    b.cells[73] = 13;
    b.cells[80] = 14;
    return b;
}

// Also the backdrop of the pause, result and question screens, so a change here shows in those
// too.
void screenGame10(Mock& k) {
    k.sprite("bg.png", 360, 640);
    Board b = sampleCat();
    drawBoard(k, b, 2, 7, 3);
    drawTop(k, "easy.png", 12);
    drawClock(k, 3725);
    dragPad(k);
}

void screenGame20(Mock& k) {
    k.sprite("bg.png", 360, 640);
    Board b{heart20(), 20, std::vector<int>(400, 0)};
    for (int i = 0; i < 400; ++i) {
        // Rows 0 to 11 are played: 10 where the picture is filled, otherwise 11 where the index
        // divides by 3, the rest left open.
        if (i / 20 < 12) b.cells[i] = b.def[i] == '1' ? 10 : (i % 3 == 0 ? 11 : 0);
    }
    b.cells[250] = 13;
    b.cells[262] = 12;
    drawBoard(k, b, 6, 12, 0);
    k.sprite("top_bar.png", 72.5, 1128);
    k.sprite("challenge.png", 72.5, 1143);
    k.sprite("chbest.png", 338, 1154);
    // Digits from right to left, -1 for a colon, so this reads 00:12:05. Glyphs are half size and
    // 12 px apart, against 25 in drawClock.
    const int best[8] = {5, 0, -1, 2, 1, -1, 0, 0};
    for (int j = 0; j < 8; ++j) {
        const std::string g =
            best[j] < 0 ? "time/timenum_colon.png" : "time/timenum_" + std::to_string(best[j]) + ".png";
        k.sprite(g, 455 - 12 * j, 1153, 0.5, 0.5);
    }
    k.sprite("pause.png", 678, 1128);
    drawClock(k, 754);
    // Must name the same cell as the cursor in drawBoard, as the pad hangs from it.
    penPad(k, 20, 6, 12);
}

void screenGamePad(Mock& k) {
    k.sprite("bg.png", 360, 640);
    Board b{std::string(kCat10), 10, std::vector<int>(100, 0)};
    for (int i = 0; i < 40; ++i) b.cells[i] = b.def[i] == '1' ? 10 : 0;
    drawBoard(k, b, 4, 4, 0);
    drawTop(k, "hard.png", 208);
    drawClock(k, 59);
    gamePad(k);
}

void screenHint(Mock& k) {
    k.sprite("bg.png", 360, 640);
    Board b = sampleCat();
    drawBoard(k, b, 6, 8, 0);
    // Previews a mark in the empty cursor cell, faint at 100 / 255 opacity. The scale 0.5 is 5 / n
    // for n = 10, as in drawBoard.
    k.sprite("mark.png", cellX(10, 6) + 0.5, cellY(10, 8), 0.5, 0.5, 100 / 255.0);
    drawTop(k, "normal.png", 3);
    drawClock(k, 61);
    k.sprite("use_hint/ko.png", 360, 240);
    k.sprite("cancel.png", 360, 90);
}

// Serves as the backdrop of other screens as well; those pass nullptr for langTitle, which leaves
// the language picture out.
void screenMenu(Mock& k, const char* langTitle) {
    k.sprite("bg.png", 360, 640);
    k.sprite("bar.png", 360, k.height("bar.png") / 2);
    k.sprite("title_0.png", 72, 1010);
    const double ani[6][3] = {{104, 1076, 1}, {476, 812, 1}, {6, 360, 2}, {216, 143, 1}, {687, 107, 2}};
    for (int i = 0; i < 5; ++i) k.sprite("mainani.png", ani[i][0], ani[i][1], ani[i][2], ani[i][2]);
    if (langTitle) k.sprite(langTitle, 555, 1055);
    const char* tiles[8] = {"c", "e", "l", "l", "o", "m", "a", "cell"};
    const double xs[8] = {121, 188, 254, 322, 387, 450, 519, 593};
    for (int i = 0; i < 8; ++i) {
        k.sprite(std::string("etc/title_") + tiles[i] + ".png", xs[i], 956 + (i == 2 ? 30 : 0));
    }
    k.sprite("title_sub.png", 380, 866);
    k.sprite("back.png", 43, 1130);
    k.sprite("coinbg.png", 361, 1129);
    k.sprite("plus.png", 451, 1127);
    k.number(12345, "coin/coinnum_", 2, 0, 414, 1128);
    k.sprite("btn_option.png", 677, 1128.5);
    k.sprite("btn_easy.png", 148, 656);
    k.sprite("btn_normal.png", 363, 656);
    k.sprite("btn_hard.png", 583, 656);
    k.sprite("btn_special.png", 255, 403);
    k.sprite("btn_challenge.png", 471, 404);
    k.sprite("btn_achieve.png", 90, 188);
    k.sprite("btn_leader.png", 360, 188);
    k.sprite("etc/moregames.png", 630, 188);
    // Aligns pictures of different heights by their lower edge, 15 px above the bottom of the
    // screen.
    auto bottom = [&](const std::string& name, double x) { k.sprite(name, x, 15 + k.height(name) / 2); };
    bottom("etc/more_720x1280.png", 87);
    bottom("bottomshare.png", 259.2);
    bottom("etc/youtube_720x1280.png", 453.6);
    bottom("bottompad.png", 648);
}

void screenGameMenu(Mock& k) {
    screenMenu(k, nullptr);
    k.dim(200 / 255.0);
    const double w = k.width("slide.png"), h = k.height("slide.png");
    // Half the width in from 720 puts the panel flush with the right screen edge; the entries
    // below share that centre.
    k.sprite("slide.png", 720 - w / 2, 600, 1, 1.2);
    const double s = (h - 300) / 6;
    k.sprite("en/slide_achieve.png", 720 - w / 2, 5 * s);
    k.sprite("en/slide_leader.png", 720 - w / 2, 4 * s);
    k.sprite("slide_signin.png", 720 - w / 2, s);
    // Drawn again at the place screenMenu used, so that it stands bright above the shade.
    k.sprite("bottompad.png", 648, k.height("bottompad.png") / 2 + 15);
}

// pic is borrowed and may be null; it is read only for a cleared cell.
void stageCell(Mock& k, double x, double y, int stage, bool cleared, const Board* pic) {
    k.sprite(cleared ? "stage_1.png" : "stage_0.png", x, y);
    if (cleared && pic) {
        const double cx = x, cy = y;  // stagebg_0 centred in the cell
        k.sprite("stagebg_0.png", cx, cy);
        const int n = pic->n;
        // An integer division, so n has to divide 120: 10 gives 12 px and 20 gives 6 px per cell.
        const double w = 120 / n;
        for (int i = 0; i < n * n; ++i) {
            if (pic->def[i] != '1') continue;
            const int r = i / n, c = i % n;
            // n - 1 - r turns the picture the right way up, as row 0 is the top one and y grows
            // upwards. At n = 10 the top left cell lands 54 px left of and above the centre.
            k.sprite("stage5x5.png", cx - 60 + w / 2 + c * w, cy - 60 + w / 2 + (n - 1 - r) * w, 5.0 / n,
                     5.0 / n);
        }
    }
    k.number(stage, "stage/stagenum_", 1, 3, x - k.width("stage_0.png") / 2 + 70,
             y - k.height("stage_0.png") / 2 + 184);
}

void screenSelect(Mock& k) {
    k.sprite("bg.png", 360, 640);
    k.sprite("bg2.png", 360, 640);
    k.sprite("back.png", 42, 1129);
    k.sprite("top_easy.png", 360, 1130);
    k.sprite("bottombtn_0.png", 124, 70);
    k.sprite("bottombtn_1.png", 232, 70);
    k.sprite("bottombtn_2.png", 490, 70);
    k.sprite("bottombtn_3.png", 597, 70);
    k.sprite("time/timenum_slash.png", 360, 67);
    k.number(11, "time/timenum_", 2, 0, 335, 70);
    k.number(13, "time/timenum_", 0, 0, 385, 70);
    const double xs[4] = {126, 283, 440, 597}, ys[4] = {932, 718, 504, 290};
    Board cat{kCat10, 10, {}};
    Board heart{heart20(), 20, {}};
    // Four cells to a row from the top. Numbers run from 161 to 176, which fits page 11 at 16 per
    // page (10 * 16 + 1).
    for (int i = 0; i < 16; ++i) {
        const bool cleared = i % 3 != 2;
        stageCell(k, xs[i % 4], ys[i / 4], 161 + i, cleared, i % 2 ? &heart : &cat);
    }
}

// state 1 shows the percentage, 3 the finished picture, and all other values the lock. percent
// matters in state 1 alone, where it turns red from 50 up. n picks the picture by its square (3
// gives sp9.png); board is the size printed on both sides of the x.
void packCell(Mock& k, double x, double y, int pack, int state, int percent, int n, int board) {
    k.sprite("stagea_0.png", x, y);
    const double ox = x - k.width("stagea_0.png") / 2, oy = y - k.height("stagea_0.png") / 2;
    k.sprite("sp" + std::to_string(n * n) + ".png", x, y);
    if (state == 1) {
        const bool red = percent >= 50;
        k.sprite(red ? "rnum_p.png" : "ynum_p.png", ox + 120, oy + 180);
        k.number(percent, red ? "ingame/rnum_" : "ingame/ynum_", 2, 0, ox + 98.5, oy + 180);
    } else if (state == 3) {
        k.sprite("spclear.png", ox + 100, oy + 180);
        k.sprite("stagebg_0.png", ox + 68, oy + 98);
        Board heart{heart20(), 20, {}};
        for (int i = 0; i < 400; ++i) {
            if (heart.def[i] != '1') continue;
            k.sprite("stage5x5.png", ox + 8 + 3 + (i % 20) * 6, oy + 38 + 3 + (19 - i / 20) * 6, 0.25, 0.25);
        }
    } else {
        k.sprite("splock.png", ox + 115, oy + 188);
    }
    k.sprite("stage/stagenum_x.png", ox + 70, oy + 20, 0.8, 0.8);
    k.number(board, "stage/stagenum_", 2, 0, ox + 50, oy + 20, 0.8);
    k.number(board, "stage/stagenum_", 0, 0, ox + 90, oy + 20, 0.8);
    k.number(pack, "stage/stagenum_", 1, 3, ox + 37, oy + 180);
}

void screenSpecial(Mock& k) {
    k.sprite("bg.png", 360, 640);
    k.sprite("bg2.png", 360, 640);
    k.sprite("back.png", 42, 1129);
    k.sprite("top_special.png", 360, 1130);
    k.sprite("sppack.png", 632, 1130);
    k.sprite("sp_5.png", 632, 1130);
    k.sprite("bottombtn_0.png", 124, 70);
    k.sprite("bottombtn_1.png", 232, 70);
    k.sprite("bottombtn_2.png", 490, 70);
    k.sprite("bottombtn_3.png", 597, 70);
    k.sprite("time/timenum_slash.png", 360, 67);
    k.number(1, "time/timenum_", 2, 0, 335, 70);
    k.number(10, "time/timenum_", 0, 0, 385, 70);
    const double xs[4] = {126, 283, 440, 597}, ys[4] = {932, 718, 504, 290};
    const int states[16] = {3, 1, 1, 0, 1, 3, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0};
    const int pct[16] = {0, 88, 44, 0, 0, 0, 0, 0, 25, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i) {
        packCell(k, xs[i % 4], ys[i / 4], i + 1, states[i], pct[i], 2 + i % 4,
                 i < 4 ? 10 : (i < 8 ? 15 : 20));
    }
}

void screenPause(Mock& k) {
    screenGame10(k);
    // Shades all that was drawn before it, so the popup and its buttons have to come after.
    k.dim(200 / 255.0);
    k.nine("popup.png", 360, 590, 520, 760);
    k.sprite("pause_str.png", 235, 965);
    k.sprite("optionpausebar.png", 360, 835);
    k.sprite("btn_penpad_0.png", 220, 835);
    k.sprite("btn_gamepad_0.png", 360, 835);
    k.sprite("btn_drag_1.png", 500, 834);
    k.sprite("btn_soundon.png", 360, 660);
    k.sprite("btn_menu.png", 360, 536);
    k.sprite("btn_retry.png", 360, 412);
    k.sprite("btn_continue.png", 360, 288);
    k.sprite("close.png", 610, 970);
}

void screenOption(Mock& k) {
    screenMenu(k, nullptr);
    k.dim(200 / 255.0);
    k.nine("popup.png", 360, 582, 520, 1024);
    k.sprite("option.png", 235, 1089);
    k.sprite("optionpausebar.png", 360, 959);
    k.sprite("btn_penpad_1.png", 220, 959);
    k.sprite("btn_gamepad_0.png", 360, 959);
    k.sprite("btn_drag_0.png", 500, 958);
    k.sprite("res/gdpr/bt_option_gdpr.png", 360, 784);
    k.sprite("btn_soundoff.png", 360, 660);
    k.sprite("btn_review.png", 360, 536);
    k.sprite("btn_reward.png", 360, 412);
    k.label("a1b2c3d4e5", 360 + 55, 412 - 24, 25, 0, 0, 0);
    k.sprite("btn_face.png", 360, 288);
    k.sprite("btn_info.png", 360, 164);
    k.sprite("close.png", 610, 1094);
    k.label("1.0.0", 360, 88, 25, 0, 0, 0);
}

void screenShop(Mock& k, bool hints) {
    screenMenu(k, nullptr);
    k.dim(200 / 255.0);
    k.nine("popup.png", 370, 607, 520, 814);
    k.sprite("shop.png", 251, 1016);
    k.sprite("shopbar.png", 370, 927);
    k.sprite("coinbg.png", 380, 927);
    k.number(12345, "coin/coinnum_", 2, 0, 464, 925);
    k.sprite("close.png", 627, 1012);
    // hints selects the tab: the chosen one uses its _1 picture and the other its _0 picture, each
    // at its own position.
    if (hints) {
        k.sprite("shoph_1.png", 282, 791);
        child(k, "shoph_1.png", 282, 791, "coin/coinnum_x.png", 152, 86);
        k.number(42, "coin/coinnum_", 1, 2, 282 - 120 + 187, 791 - 60 + 86);
        k.sprite("shopc_0.png", 494, 796);
        const char* items[4] = {"shoph70.png", "shoph33.png", "shoph10.png", "shoph5.png"};
        const double ys[4] = {658, 537, 415, 293};
        for (int i = 0; i < 4; ++i) k.sprite(items[i], 370, ys[i]);
    } else {
        k.sprite("shoph_0.png", 252, 796);
        k.sprite("shopc_1.png", 462, 791);
        const char* items[4] = {"shopc7000.png", "shopc3300.png", "shopc1000.png", "shopc500.png"};
        const char* prices[4] = {"$49.99", "$24.99", "$9.99", "$4.99"};
        const double ys[4] = {658, 537, 415, 293};
        for (int i = 0; i < 4; ++i) {
            k.sprite(items[i], 370, ys[i]);
            k.label(prices[i], 370 - 220 + 220 + 110, ys[i], 30, 99 / 255.0, 104 / 255.0, 107 / 255.0);
        }
    }
}

void screenDaily(Mock& k) {
    screenMenu(k, nullptr);
    k.dim(200 / 255.0);
    k.nine("popup.png", 360, 670, 666, 430);
    k.sprite("ccbar.png", 360, 860);
    const double xs[7] = {133, 283, 433, 583, 133, 283, 506}, ys[7] = {720, 720, 720, 720, 560, 560, 560};
    // Counted from 0, so days 1 to 3 carry a check, and day 4 gets the highlight.
    const int today = 3;
    for (int d = 0; d < 7; ++d) {
        const std::string name = "cc" + std::to_string(d + 1) + (d < today ? "_1.png" : "_0.png");
        k.sprite(name, xs[d], ys[d]);
        if (d < today) child(k, name, xs[d], ys[d], "cc_check.png", 38, 130);
        if (d == today) {
            const double w = k.width(name), h = k.height(name);
            k.sprite("cc_effect.png", xs[d] - w / 2 - 1 + k.width("cc_effect.png") / 2,
                     ys[d] - h / 2 - 1 + k.height("cc_effect.png") / 2);
        }
    }
    k.nine("cc_effect.png", 506, 560, 285, 147);
    k.sprite("get.png", 363, 366);
}

void screenPiece(Mock& k, bool locked) {
    screenSpecial(k);
    k.dim(200 / 255.0);
    const int n = 3;
    k.nine("popup.png", 360, 605, 524, 720);
    k.sprite("special_3.png", 360, 508);
    k.sprite("spselectbar.png", 360, 850);
    const double h = 130.0 / n + 2, e = h * (n - 1) / 2;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            k.sprite("sp_white.png", 195 + h * j - e, 850 + h * (n - 1 - i) - e, 1.0 / n, 1.0 / n);
    }
    k.sprite("special/spstage_no.png", 329, 875);
    k.number(45, "special/spstage_", 0, 3, 380, 874);
    k.number(15, "coin/coinnum_", 2, 0, 323, 830);
    k.sprite("coin/coinnum_x.png", 340, 830);
    k.number(15, "coin/coinnum_", 0, 0, 356, 830);
    const double L = 455.0 / n + 2, e2 = L * (n - 1) / 2;
    Board heart{heart20(), 20, {}};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // 227.5 is half of the 455 px picture and cancels out, leaving 360 + L * j - e2. For n
            // = 3, L is 153.67 and the columns come at 206.33, 360 and 513.67.
            const double x = 360 - 227.5 + L * j + 227.5 - e2, y = 508 - 227.5 + L * (n - 1 - i) + 227.5 - e2;
            if ((i + j) % 2 == 0) {
                k.sprite("special_3.png", x, y, 1.0 / n, 1.0 / n);
                for (int q = 0; q < 400; ++q) {
                    if (heart.def[q] != '1') continue;
                    const double C = 22;
                    // Worked out for a piece at full size around its centre, then divided by n
                    // below. Cell 0 lies at (-216.5, 201.5), so at n = 3 it is drawn about 72 px
                    // left of and 67 px above the piece's centre.
                    const double lx = C / 2 + (q % 20) * C - 227.5, ly = C / 2 + (19 - q / 20) * C - 227.5;
                    k.sprite("special5x5.png", x + lx / n, y + ly / n, 0.25 / n, 0.25 / n);
                }
            } else {
                k.sprite("special_2.png", x, y, 1.0 / n, 1.0 / n);
                k.sprite("special_4.png", x, y, 1.0 / n, 1.0 / n);
            }
        }
    }
    k.sprite("close.png", 615, 960);
    if (locked) {
        // A cell picture at 0.25 is set every 22 px, which is 88 px at full size and 440 px at
        // five times: one enlarged cell, half transparent, veils the pieces.
        k.sprite("special5x5.png", 360, 508, 5, 5, 127 / 255.0);
        k.sprite("spselectlock.png", 360, 537);
        k.sprite("spcoinbg.png", 360, 411);
        k.sprite("coin.png", 322, 410, 0.7, 0.7);
        k.number(70, "coin/coinnum_", 1, 0, 385, 411);
        k.sprite("purchase/ja.png", 496, 171);
        k.sprite("preview/ja.png", 228, 172);
    }
}

void screenPackage(Mock& k) {
    screenSpecial(k);
    k.dim(200 / 255.0);
    k.sprite("speffect.png", 360, 780);
    k.nine("popup.png", 360, 740, 538, 420);
    k.sprite("package_0.png", 360, 951);
    k.sprite("package_1.png", 360, 709);
    k.sprite("close.png", 626, 955);
    k.sprite("package_2.png", 360, 434);
}

// Fits the board into a square of 240 px around (x, y): 24 px per cell at n = 10, 12 px at n = 20.
void resultPicture(Mock& k, double x, double y, const Board& b) {
    k.sprite("clearbg.png", x, y);
    k.sprite("result_0.png", x, y);
    const double w = 240, p = w / b.n;
    for (int i = 0; i < b.n * b.n; ++i) {
        if (b.def[i] != '1') continue;
        k.sprite("result5x5.png", x - w / 2 + p * (i % b.n) + p / 2, y + w / 2 - p * (i / b.n) - p / 2,
                 5.0 / b.n, 5.0 / b.n);
    }
}

void screenResult(Mock& k) {
    screenGame10(k);
    k.dim(200 / 255.0);
    k.sprite("reeffect.png", 360, 780);
    k.nine("popup.png", 360, 675, 369, 390);
    k.sprite("resultbar.png", 360, 846);
    k.sprite("clear.png", 360, 896);
    k.sprite("result_share.png", 517, 808);
    resultPicture(k, 360, 660, Board{kCat10, 10, {}});
    k.sprite("result_menu.png", 196, 357);
    k.sprite("result_retry.png", 360, 355);
    k.sprite("result_next.png", 527, 356);
}

// Splits the time as drawClock does, but with the result digits, 14 px apart from x = 438
// leftwards: 900 shows as 00:15:00.
void recordTime(Mock& k, int seconds, double y) {
    const int d[6] = {seconds / 36000 % 10, seconds / 3600 % 10, seconds / 600 % 6,
                      seconds / 60 % 10,    seconds / 10 % 6,    seconds % 10};
    const int order[8] = {5, 4, -1, 3, 2, -1, 1, 0};
    for (int j = 0; j < 8; ++j) {
        const std::string g = order[j] < 0 ? "challenge/resultnum_colon.png"
                                           : "challenge/resultnum_" + std::to_string(d[order[j]]) + ".png";
        k.sprite(g, 438 - 14 * j, y);
    }
}

void screenChallengeResult(Mock& k) {
    screenGame20(k);
    k.dim(200 / 255.0);
    k.sprite("reeffect.png", 360, 855);
    k.nine("popup.png", 360, 750, 369, 390);
    k.sprite("resultbar.png", 360, 907);
    k.sprite("clear.png", 360, 970);
    k.sprite("result_share.png", 508, 880);
    resultPicture(k, 360, 730, Board{heart20(), 20, {}});
    k.sprite("challenge_0.png", 277, 475);
    recordTime(k, 754, 464);
    k.sprite("challenge_1.png", 282, 425);
    recordTime(k, 900, 424);
    k.sprite("challenge_2.png", 284, 385);
    recordTime(k, 1200, 384);
    k.sprite("result_menu.png", 224, 245);
    k.sprite("result_retry.png", 495, 245);
}

void versusTop(Mock& k) {
    k.sprite("multi_top_me.png", 157, 1146);
    k.sprite("multi_top_player.png", 593, 1146);
    k.sprite("vs.png", 390, 1062);
    const double cx[5] = {343, 368, 393, 418, 443};
    const int digits[5] = {0, 1, -1, 2, 7};
    for (int i = 0; i < 5; ++i) {
        k.sprite(
            digits[i] < 0 ? "time/timenum_colon.png" : "time/timenum_" + std::to_string(digits[i]) + ".png",
            cx[i], 1145);
    }
    for (int i = 0; i < 3; ++i) {
        k.sprite(i == 0 ? "clear_smile.png" : (i == 1 ? "multi_top_0.png" : "multi_top_2.png"), 60 + 100 * i,
                 1066);
        k.sprite(std::string(i == 1 ? "ingame/ynum_" : "ingame/wnum_") + std::to_string(i + 1) + ".png",
                 12 + 100 * i, 1102);
        k.sprite(i == 0 ? "multi_top_0.png" : "multi_top_2.png", 511 + 83 * i, 1066);
    }
    // Miniatures on the current markers.
    const char* mine = "1011001110111110100111011";
    for (int c = 0; c < 25; ++c) {
        const double d = 12;
        for (int who = 0; who < 2; ++who) {
            // 160 and 511 are the centres of the two multi_top_0 markers set above, so a change
            // there has to be repeated here.
            const double mx = who == 0 ? 160 : 511, my = 1066;
            const bool on = who == 0 ? mine[c] == '1' : (c % 3 == 0);
            k.sprite(on ? "multitop_1.png" : "multitop_0.png", mx + (c % 5 - 2) * d,
                     my + ((4 - c / 5) - 2) * d, 0.2, 0.2);
        }
    }
    k.label("ME", 202, 1148, 20, 0, 0, 0);
    k.label("Rival", 637, 1148, 20, 0, 0, 0);
}

void screenVersus(Mock& k) {
    k.sprite("bg.png", 360, 640);
    Board b{"1011001110111110100111011", 5, std::vector<int>(25, 0)};
    // Rows 0 and 1 and the first two cells of row 2 are played; the cursor run then covers columns
    // 1 to 3 of row 2.
    for (int i = 0; i < 12; ++i) b.cells[i] = b.def[i] == '1' ? 10 : 11;
    drawBoard(k, b, 1, 2, 2);
    versusTop(k);
    // The places of dragPad without its hint button; keep the two in step.
    k.sprite("btn_undo_0.png", 135, 250);
    k.sprite("btn_redo_0.png", 252, 250);
    k.sprite("btn_vx_0.png", 110, 100);
    k.sprite("btn_v_1.png", 610, 100);
    k.sprite("btn_x_0.png", 442, 100);
    k.sprite("btn_o_0.png", 276, 100);
}

void screenVersusStart(Mock& k) {
    screenVersus(k);
    k.dim(229 / 255.0);
    k.sprite("result_bg.png", 360, 615);
    k.sprite("start.png", 360, 797);
    k.sprite("multi_start_me.png", 160, 625);
    k.sprite("multi_start_player.png", 560, 625);
    k.sprite("vs.png", 360, 625);
    k.label("ME", 160 + 42, 625, 15, 0, 0, 0);
    k.label("Rival", 560 + 42, 625, 15, 0, 0, 0);
    k.label("W12 L3", 160, 580, 15, 1, 1, 1);
    k.label("W8 L9", 560, 580, 15, 1, 1, 1);
}

void screenVersusWin(Mock& k) {
    screenVersus(k);
    k.dim(200 / 255.0);
    k.sprite("multi_win.png", 360, 775);
    k.sprite("result_share.png", 513, 821.5);
    k.sprite("result_bg.png", 357, 615);
    k.sprite("reward.png", 360, 620);
    k.sprite("result_menu.png", 224, 400);
    k.sprite("result_retry.png", 495, 400);
}

void screenVersusLose(Mock& k) {
    screenVersus(k);
    k.dim(200 / 255.0);
    k.sprite("multi_lose.png", 360, 664);
    k.sprite("result_menu.png", 224, 400);
    k.sprite("result_retry.png", 495, 400, 1, 1, 100 / 255.0);
}

// y is the middle of the text block in the game's upward coordinates. drawText gets a box from its
// top edge downwards, so y = 400 becomes 1280 - 400 - 60 = 820 for a box 120 px high.
void noticeText(Mock& k, const std::string& text, double y, double px) {
    TextStyle st;
    st.px = px;
    st.bold = false;
    st.color = pal::black;
    st.wrap = true;
    drawText(k.cr(), text, {60, 1280 - y - 60, 600, 120}, st);
}

void screenQuit(Mock& k) {
    screenMenu(k, nullptr);
    k.dim(200 / 255.0);
    k.nine("notice.png", 360, 370, 640, 350);
    k.sprite("noe.png", 170, 256);
    k.sprite("more.png", 360, 256);
    k.sprite("yese.png", 550, 256);
    noticeText(k, "Are you sure you want to close the game?", 400, 26);
}

void screenSaved(Mock& k) {
    screenMenu(k, nullptr);
    k.dim(200 / 255.0);
    k.nine("notice.png", 360, 490, 640, 400);
    k.sprite("noe.png", 210, 360);
    k.sprite("yese.png", 510, 360);
    k.sprite("close.png", 665, 680);
    noticeText(k, "You have a saved game.\n[Easy] - [Stage 5]\nContinue?", 520, 31);
}

void screenQuestion(Mock& k) {
    screenGame10(k);
    k.dim(200 / 255.0);
    k.nine("notice.png", 360, 580, 680, 270);
    k.sprite("noe.png", 223, 497);
    k.sprite("yese.png", 486, 497);
    noticeText(k, "Are you sure you want to leave this game?", 609, 26);
    k.sprite("etc/notice_bg.png", 360, 250, 1, 1, 150 / 255.0);
    TextStyle st;
    st.px = 25;
    st.bold = false;
    st.color = pal::white;
    drawText(k.cr(), "Not enough gold.", {60, 1280 - 250 - 20, 600, 40}, st);
}

// popup picks the notice variant with a yes and a no button; otherwise there is one agree button.
void screenGdpr(Mock& k, bool popup) {
    k.rect(360, 640, 720, 1280, 0, 0, 0, 1);
    k.sprite("res/gdpr/board.webp", 360, 640);
    k.sprite(popup ? "res/gdpr/title_notice.webp" : "res/gdpr/title_gdpr.webp", 360, 0.72 * 1280);
    k.sprite(popup ? "res/gdpr/content_notice.webp" : "res/gdpr/content_gdpr.webp", 360, 0.58 * 1280);
    k.sprite("res/gdpr/learnmore.webp", 0.81 * 720, 0.46 * 1280);
    if (popup) {
        k.sprite("res/gdpr/bt_yes.webp", 0.26 * 720, 0.34 * 1280);
        k.sprite("res/gdpr/bt_no.webp", 0.74 * 720, 0.34 * 1280);
    } else {
        k.sprite("res/gdpr/bt_agree_a.webp", 360, 0.34 * 1280);
    }
}

void screenAgree(Mock& k) {
    k.rect(360, 640, 720, 1280, 40 / 255.0, 40 / 255.0, 40 / 255.0, 1);
    for (double y : {1010.0, 370.0}) {
        k.nine("res/agree/popup.png", 360, y, 720, 540);
        TextStyle st;
        st.script = Script::Korean;
        st.px = 20;
        st.bold = false;
        st.color = pal::black;
        st.wrap = true;
        st.align = Align::Left;
        drawText(k.cr(),
                 "제1조 (목적) 이 약관은 회사가 제공하는 게임 서비스의 이용 조건과 절차를 정합니다. ...",
                 {13, 1280 - y - 257, 694, 80}, st);
        k.sprite("res/agree/notice_check_00.png", 360, y - 320);
    }
    // Lands at (210, 690), level with the first panel's check, which is at 1010 - 320 = 690.
    const double bx = 360 - 200, by = 690 - 35;
    k.sprite("res/agree/notice_check_01.png", bx + 50, by + 35);
}

struct Screen {
    // Serves as the file name of the picture and as its caption on the overview page.
    const char* name;
    std::function<void(Mock&)> draw;
};

}  // namespace

// Draws each screen on a Mock of its own, writes it to docsDir/screens and pastes it, reduced,
// into one page that ends up as docsDir/screens.png.
void writeMockups(const Manifest& m, const Images& images, const std::string& docsDir) {
    const std::vector<Screen> screens = {
        {"menu", [](Mock& k) { screenMenu(k, "kr/title.png"); }},
        {"game10", screenGame10},
        {"game20", screenGame20},
        {"gamepad", screenGamePad},
        {"hint", screenHint},
        {"select", screenSelect},
        {"special", screenSpecial},
        {"pause", screenPause},
        {"option", screenOption},
        {"gamemenu", screenGameMenu},
        {"shop_gold", [](Mock& k) { screenShop(k, false); }},
        {"shop_hint", [](Mock& k) { screenShop(k, true); }},
        {"daily", screenDaily},
        {"piece", [](Mock& k) { screenPiece(k, true); }},
        {"piece_open", [](Mock& k) { screenPiece(k, false); }},
        {"package", screenPackage},
        {"result", screenResult},
        {"challenge_result", screenChallengeResult},
        {"versus_start", screenVersusStart},
        {"versus_win", screenVersusWin},
        {"versus_lose", screenVersusLose},
        {"quit", screenQuit},
        {"saved", screenSaved},
        {"question", screenQuestion},
        {"gdpr", [](Mock& k) { screenGdpr(k, false); }},
        {"gdpr_popup", [](Mock& k) { screenGdpr(k, true); }},
        {"agree", screenAgree},
    };
    // One overview page of all screens at a third of their size.
    constexpr int kColumns = 7;
    constexpr double kScale = 1.0 / 3;
    // Rounds up: 27 screens in 7 columns need (27 + 6) / 7 = 4 rows.
    const int rows = static_cast<int>((screens.size() + kColumns - 1) / kColumns);
    const int cellW = static_cast<int>(720 * kScale) + 12, cellH = static_cast<int>(1280 * kScale) + 34;
    cairo_surface_t* page =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kColumns * cellW + 12, rows * cellH + 12);
    cairo_t* pc = cairo_create(page);
    cairo_set_source_rgb(pc, 0.1, 0.13, 0.16);
    cairo_paint(pc);
    for (size_t i = 0; i < screens.size(); ++i) {
        Mock k(m, images);
        screens[i].draw(k);
        cairo_surface_flush(k.surface());
        writePng(k.surface(), docsDir + "/screens/" + screens[i].name + ".png");
        const double x = 12 + (i % kColumns) * cellW, y = 12 + (i / kColumns) * cellH;
        // Position, scale and source apply to this one picture; the restore brings back plain
        // coordinates for the caption.
        cairo_save(pc);
        cairo_translate(pc, x, y);
        cairo_scale(pc, kScale, kScale);
        cairo_set_source_surface(pc, k.surface(), 0, 0);
        // The filter belongs to the source pattern, so it has to be set after the source; it
        // smooths the reduction to a third.
        cairo_pattern_set_filter(cairo_get_source(pc), CAIRO_FILTER_GOOD);
        cairo_paint(pc);
        cairo_restore(pc);
        TextStyle st;
        st.px = 14;
        st.color = pal::paper;
        drawText(pc, screens[i].name, {x, y + 1280 * kScale + 2, 720 * kScale, 20}, st);
    }
    cairo_destroy(pc);
    writePng(page, docsDir + "/screens.png");
    cairo_surface_destroy(page);
}

}  // namespace art
