/*
 * Paints a set of small pictures with cairo and writes each to its own PNG. writePromoPictures
 * drives it: it hands picture() a path, a size and a painter, and picture() owns the surface from
 * creation to release. The icons come from the table in games(), where each row pairs a file name,
 * a title and two gradient colours with a motif function; drawIconPicture calls that motif over
 * the gradient. Motifs work around a centre, mostly in fractions of s, so they scale with the art
 * square, and later shapes cover earlier ones, which makes the drawing order part of each motif.
 */
#include "promo.h"

#include <cmath>
#include <functional>
#include <vector>

#include "output.h"
#include "widgets.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Icon: a square picture over a title strip. The plate leaves a margin around it.
constexpr int kIconW = 148, kIconH = 186, kArt = 148;
// Centred behind the icon, the plate shows 10 px at each side ((168 - 148) / 2) and 15 px above
// and below ((216 - 186) / 2).
constexpr int kPlateW = 168, kPlateH = 216;

using Motif = std::function<void(cairo_t*, double cx, double cy, double s)>;

struct Game {
    // Holds neither folder nor extension: writePromoPictures builds dir/file.png from it, so two
    // rows with the same value would overwrite one another.
    const char* file;
    const char* title;
    Color top, bottom;
    Motif motif;
};

void lantern(cairo_t* cr, double cx, double cy, double s) {
    fillRound(cr, {cx - s * 0.12, cy - s * 0.34, s * 0.24, s * 0.08}, 3, pal::ink);
    fillRound(cr, {cx - s * 0.2, cy - s * 0.26, s * 0.4, s * 0.5}, s * 0.12, pal::amber);
    fillCircle(cr, cx, cy, s * 0.1, hex(0xfff4c9));
    fillRound(cr, {cx - s * 0.14, cy + s * 0.24, s * 0.28, s * 0.07}, 3, pal::ink);
}

void orbit(cairo_t* cr, double cx, double cy, double s) {
    fillCircle(cr, cx, cy, s * 0.22, pal::sage);
    // The ellipse path is built under the squashed matrix but stroked after cairo_restore, so the
    // ring reaches 0.126 s above and below cy while its line keeps one even width; stroking before
    // the restore would thin it at top and bottom.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, 0.35);
    circlePath(cr, 0, 0, s * 0.36);
    cairo_restore(cr);
    setColor(cr, pal::paper);
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
    fillCircle(cr, cx + s * 0.3, cy - s * 0.25, s * 0.05, pal::amber);
}

void tiles(cairo_t* cr, double cx, double cy, double s) {
    const Color c[3] = {pal::coral, pal::paper, pal::amber};
    // Three cells and two gaps take 0.68 s, so the grid starts 0.34 s left of and above the
    // centre.
    double cell = s * 0.2, gap = s * 0.04, x0 = cx - 1.5 * cell - gap, y0 = cy - 1.5 * cell - gap;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            fillRound(cr, {x0 + k * (cell + gap), y0 + r * (cell + gap), cell, cell}, 4, c[(r + k) % 3]);
}

void boat(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.3, cy + s * 0.05);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.05);
    cairo_line_to(cr, cx + s * 0.18, cy + s * 0.18);
    cairo_line_to(cr, cx - s * 0.18, cy + s * 0.18);
    cairo_close_path(cr);
    setColor(cr, pal::paper);
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy - s * 0.32);
    cairo_line_to(cr, cx + s * 0.22, cy);
    cairo_line_to(cr, cx, cy);
    cairo_close_path(cr);
    setColor(cr, pal::coral);
    cairo_fill(cr);
    for (int i = 0; i < 2; ++i) {
        double y = cy + s * (0.26 + i * 0.09);
        // Each wave is four relative curves of 0.18 s, 0.72 s in all, so a start at cx - 0.36 s
        // ends at cx + 0.36 s. The curves continue from the current point, so this move must come
        // first.
        cairo_move_to(cr, cx - s * 0.36, y);
        for (int k = 0; k < 4; ++k)
            cairo_rel_curve_to(cr, s * 0.045, -s * 0.05, s * 0.135, -s * 0.05, s * 0.18, 0);
        setColor(cr, pal::paper.with(0.8));
        cairo_set_line_width(cr, s * 0.025);
        cairo_stroke(cr);
    }
}

void pebbles(cairo_t* cr, double cx, double cy, double s) {
    const double w[4] = {0.5, 0.4, 0.3, 0.2};
    const Color c[4] = {pal::paperDeep, pal::paperShade, pal::sage, pal::paper};
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy + s * (0.25 - i * 0.16));
        cairo_scale(cr, 1, 0.45);
        circlePath(cr, 0, 0, s * w[i] / 2);
        cairo_restore(cr);
        setColor(cr, c[i]);
        cairo_fill(cr);
    }
}

void courier(cairo_t* cr, double cx, double cy, double s) {
    fillCircle(cr, cx - s * 0.12, cy - s * 0.05, s * 0.16, pal::paper);
    fillCircle(cr, cx + s * 0.1, cy - s * 0.1, s * 0.2, pal::paper);
    fillRound(cr, {cx - s * 0.3, cy - s * 0.02, s * 0.6, s * 0.14}, s * 0.07, pal::paper);
    Rect env{cx - s * 0.16, cy + s * 0.12, s * 0.32, s * 0.2};
    fillRound(cr, env, 3, pal::amber);
    line(cr, env.x, env.y, env.cx(), env.y + env.h * 0.6, 2, pal::amberDark);
    line(cr, env.x + env.w, env.y, env.cx(), env.y + env.h * 0.6, 2, pal::amberDark);
}

void maze(cairo_t* cr, double cx, double cy, double s) {
    // The frame lies h = 0.36 s from the centre, and the 0.36 in the wall table is the same
    // number: walls that end there join the frame. Change both together.
    const double h = s * 0.36;
    strokeRound(cr, {cx - h, cy - h, 2 * h, 2 * h}, 6, s * 0.04, pal::paper);
    const double seg[][4] = {{-0.2, -0.36, -0.2, 0.1}, {-0.2, 0.1, 0.1, 0.1},  {0.1, -0.2, 0.1, 0.1},
                             {0.1, 0.2, 0.36, 0.2},    {-0.36, 0.22, 0, 0.22}, {0.22, -0.36, 0.22, 0}};
    for (auto& g : seg)
        line(cr, cx + s * g[0], cy + s * g[1], cx + s * g[2], cy + s * g[3], s * 0.04, pal::paper);
    fillCircle(cr, cx - s * 0.05, cy - s * 0.1, s * 0.05, pal::coral);
}

void comet(cairo_t* cr, double cx, double cy, double s) {
    // Runs from the far end of the tail inwards: i = 5 has radius 0.07 s and alpha 0.18, i = 1 has
    // 0.142 s and 0.9, so the larger, denser puffs lie on top.
    for (int i = 5; i >= 1; --i)
        fillCircle(cr, cx - s * 0.06 * i, cy + s * 0.05 * i, s * (0.16 - i * 0.018),
                   pal::amber.with(0.18 * (6 - i)));
    fillCircle(cr, cx + s * 0.05, cy - s * 0.04, s * 0.15, hex(0xfff4c9));
    drawIcon(cr, Icon::Star, cx + s * 0.28, cy - s * 0.28, s * 0.14, pal::paper);
}

void lighthouse(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.1, cy - s * 0.18);
    cairo_line_to(cr, cx + s * 0.1, cy - s * 0.18);
    cairo_line_to(cr, cx + s * 0.15, cy + s * 0.32);
    cairo_line_to(cr, cx - s * 0.15, cy + s * 0.32);
    cairo_close_path(cr);
    setColor(cr, pal::paper);
    cairo_fill(cr);
    fillRound(cr, {cx - s * 0.13, cy + s * 0.02, s * 0.26, s * 0.08}, 0, pal::coral);
    fillRound(cr, {cx - s * 0.09, cy - s * 0.32, s * 0.18, s * 0.14}, 3, pal::amber);
    cairo_move_to(cr, cx + s * 0.09, cy - s * 0.27);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.12);
    cairo_close_path(cr);
    setColor(cr, hex(0xfff4c9, 0.5));
    cairo_fill(cr);
}

void orchard(cairo_t* cr, double cx, double cy, double s) {
    fillRound(cr, {cx - s * 0.04, cy + s * 0.05, s * 0.08, s * 0.28}, 3, hex(0x7a5634));
    // Painted after the trunk: the crown reaches down to cy + 0.18 s and hides the trunk's top,
    // which starts at cy + 0.05 s.
    fillCircle(cr, cx, cy - s * 0.08, s * 0.26, pal::sage);
    const double apples[][2] = {{-0.12, -0.12}, {0.1, -0.02}, {0.02, -0.22}, {-0.05, 0.04}};
    for (auto& a : apples) fillCircle(cr, cx + s * a[0], cy + s * a[1], s * 0.045, pal::coral);
}

void snowglobe(cairo_t* cr, double cx, double cy, double s) {
    fillCircle(cr, cx, cy - s * 0.05, s * 0.28, hex(0xdcecf5, 0.9));
    for (int i = 0; i < 3; ++i)
        fillRound(cr,
                  {cx - s * (0.06 + i * 0.06), cy + s * (0.08 - i * 0.09), s * (0.12 + i * 0.12), s * 0.06},
                  2, pal::sky);
    // The base goes on after the glass, whose lowest point, cy + 0.23 s, lies below the base's top
    // edge at cy + 0.2 s, so the join is covered.
    fillRound(cr, {cx - s * 0.24, cy + s * 0.2, s * 0.48, s * 0.12}, 5, pal::ink);
    for (auto& f : {std::pair{-0.12, -0.2}, std::pair{0.14, -0.16}, std::pair{0.02, -0.26}})
        fillCircle(cr, cx + s * f.first, cy + s * f.second, s * 0.02, pal::white);
}

void kite(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.22, cy - s * 0.06);
    cairo_line_to(cr, cx, cy + s * 0.2);
    cairo_line_to(cr, cx - s * 0.22, cy - s * 0.06);
    cairo_close_path(cr);
    setColor(cr, pal::coral);
    cairo_fill(cr);
    line(cr, cx, cy - s * 0.34, cx, cy + s * 0.2, 2, pal::paper);
    line(cr, cx - s * 0.22, cy - s * 0.06, cx + s * 0.22, cy - s * 0.06, 2, pal::paper);
    cairo_move_to(cr, cx, cy + s * 0.2);
    cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.3, cx + s * 0.1, cy + s * 0.34, cx - s * 0.02, cy + s * 0.42);
    setColor(cr, pal::paper);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void marbles(cairo_t* cr, double cx, double cy, double s) {
    const Color c[5] = {pal::coral, pal::sky, pal::amber, pal::sage, pal::plum};
    const double at[5][2] = {{-0.16, 0.12}, {0.14, 0.14}, {0, -0.05}, {-0.2, -0.2}, {0.2, -0.18}};
    for (int i = 0; i < 5; ++i) {
        fillCircle(cr, cx + s * at[i][0], cy + s * at[i][1], s * 0.11, c[i]);
        fillCircle(cr, cx + s * (at[i][0] - 0.03), cy + s * (at[i][1] - 0.03), s * 0.03,
                   pal::white.with(0.7));
    }
}

void sundial(cairo_t* cr, double cx, double cy, double s) {
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        line(cr, cx + std::cos(a) * s * 0.22, cy + std::sin(a) * s * 0.22, cx + std::cos(a) * s * 0.34,
             cy + std::sin(a) * s * 0.34, s * 0.035, pal::amber);
    }
    fillCircle(cr, cx, cy, s * 0.18, hex(0xfff4c9));
    line(cr, cx, cy, cx + s * 0.1, cy - s * 0.1, s * 0.03, pal::ink);
}

void rails(cairo_t* cr, double cx, double cy, double s) {
    // Adding off moves every y of the curve by the same amount, also where it stands inside a
    // subtraction: -(0.32 - off) is -0.32 + off. The two rails are thus one curve drawn twice,
    // 0.12 s apart.
    for (double off : {-0.06, 0.06}) {
        cairo_move_to(cr, cx - s * 0.38, cy + s * (0.22 + off));
        cairo_curve_to(cr, cx - s * 0.1, cy + s * (0.3 + off), cx + s * 0.05, cy - s * (0.32 - off),
                       cx + s * 0.38, cy - s * (0.22 - off));
        setColor(cr, pal::paper);
        cairo_set_line_width(cr, s * 0.03);
        cairo_stroke(cr);
    }
    fillRound(cr, {cx - s * 0.1, cy - s * 0.12, s * 0.2, s * 0.14}, 5, pal::coral);
}

void petals(cairo_t* cr, double cx, double cy, double s) {
    // Neighbouring petal centres are 0.17 s apart, less than two radii (0.24 s), so the petals
    // overlap and look denser there at alpha 0.9.
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3;
        fillCircle(cr, cx + std::cos(a) * s * 0.17, cy + std::sin(a) * s * 0.17, s * 0.12,
                   pal::paper.with(0.9));
    }
    fillCircle(cr, cx, cy, s * 0.11, pal::amber);
}

// Built on the first call and kept until the program ends, so the reference stays valid. Rows fill
// Game in field order: file, title, top, bottom, motif.
const std::vector<Game>& games() {
    static const std::vector<Game> list = {
        {"lantern_lane", "Lantern Lane", hex(0x7b5fa0), hex(0x4a3866), lantern},
        {"orbit_gardener", "Orbit Gardener", hex(0x2f5d7a), hex(0x1b3547), orbit},
        {"tidy_tiles", "Tidy Tiles", hex(0x3a9e94), hex(0x26716a), tiles},
        {"paper_harbor", "Paper Harbor", hex(0x4f8fc0), hex(0x2f6186), boat},
        {"pebble_tower", "Pebble Tower", hex(0x8a7a66), hex(0x5c4f40), pebbles},
        {"cloud_courier", "Cloud Courier", hex(0x67a5d3), hex(0x3d7aa8), courier},
        {"mossy_maze", "Mossy Maze", hex(0x5f8f5a), hex(0x3b6138), maze},
        {"comet_kitchen", "Comet Kitchen", hex(0x2a3d4b), hex(0x16222c), comet},
        {"quiet_lighthouse", "Quiet Lighthouse", hex(0x3b4d7a), hex(0x222d4d), lighthouse},
        {"pocket_orchard", "Pocket Orchard", hex(0xa9c98a), hex(0x6f9654), orchard},
        {"snowglobe_steps", "Snowglobe Steps", hex(0x9cc3dc), hex(0x5f90b3), snowglobe},
        {"kite_relay", "Kite Relay", hex(0xf2b84b), hex(0xc98b1e), kite},
        {"marble_marsh", "Marble Marsh", hex(0x5a7468), hex(0x34473e), marbles},
        {"sundial_sprint", "Sundial Sprint", hex(0xe2725b), hex(0xb5513e), sundial},
        {"ribbon_rails", "Ribbon Rails", hex(0x6f5a8a), hex(0x45365a), rails},
        {"petal_puzzler", "Petal Puzzler", hex(0xd77fa1), hex(0xa5537a), petals},
    };
    return list;
}

// The art square is 140 px wide with a 4 px border left for its shadow. Nothing here clips the
// motif, so it has to stay within 0.5 s of the centre; the kite's tail, for one, reaches 0.42 s.
void drawIconPicture(cairo_t* cr, const Game& g) {
    Rect art{4, 4, kArt - 8.0, kArt - 8.0};
    softShadow(cr, art, 26, 3, pal::shadow);
    fillRoundVertical(cr, art, 26, g.top, g.bottom);
    g.motif(cr, art.cx(), art.cy(), art.w);
    strokeRound(cr, art.inset(0.5), 26, 1.5, pal::white.with(0.3));
    TextStyle t;
    t.px = 16;
    t.color = pal::paper;
    drawText(cr, g.title, {8, double(kArt), kIconW - 16.0, double(kIconH - kArt)}, t);
}

void drawBackground(cairo_t* cr, int w, int h) {
    // k is 1 for the 720 px picture and 1.5 for the 1080 px one, so cells, plate and text keep
    // their proportions. A grid cell is 48 px or 72 px, with lines that stay 1 px wide.
    double k = w / 720.0;
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, pal::bgTop, pal::bgBottom);
    // A soft grid of picture-logic cells, as on the game's other screens.
    for (int i = 0; i * 48 * k < w; ++i) line(cr, i * 48 * k, 0, i * 48 * k, h, 1, pal::bgLine.with(0.35));
    for (int i = 0; i * 48 * k < h; ++i) line(cr, 0, i * 48 * k, w, i * 48 * k, 1, pal::bgLine.with(0.35));
    Rect plate{w * 0.14, 28 * k, w * 0.72, 84 * k};
    drawTitlePlate(cr, plate, "More games", pal::paper, pal::ink);
    TextStyle sub;
    sub.px = 24 * k;
    sub.bold = false;
    sub.color = pal::paperShade;
    drawText(cr, "by the makers of celloma", {0, plate.y + plate.h + 8 * k, double(w), 36 * k}, sub);
}

void drawPlate(cairo_t* cr) {
    Rect r{3, 3, kPlateW - 6.0, kPlateH - 6.0};
    drawPanel(cr, r, 20, pal::inkSoft.with(0.92), pal::bgLine);
}

// The radius is half the height of the rectangle it rounds, which makes the ends full half
// circles: at h = 34 the fill is 32 px high with radius 16, and the rim, one pixel further in, 30
// px with radius 15.
void drawBadge(cairo_t* cr, int w, int h) {
    Rect r{1, 1, w - 2.0, h - 2.0};
    fillRound(cr, r, h / 2.0 - 1, pal::teal);
    strokeRound(cr, r.inset(1), h / 2.0 - 2, 2, pal::white.with(0.8));
    drawIcon(cr, Icon::Check, h * 0.62, h / 2.0, h * 0.5, pal::white);
    TextStyle t;
    t.px = 15;
    t.color = pal::white;
    drawText(cr, "INSTALLED", {h * 1.05, 0, w - h * 1.25, double(h)}, t);
}

// Runs one painter on a new surface, which cairo starts fully transparent, so whatever paint
// leaves untouched stays transparent in the PNG.
void picture(const std::string& path, int w, int h, const std::function<void(cairo_t*)>& paint) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    paint(cr);
    // The context goes first and the flush follows, so that pending drawing is in the pixels
    // before writePng gets the surface; the surface itself is released last.
    cairo_destroy(cr);
    cairo_surface_flush(s);
    writePng(s, path);
    cairo_surface_destroy(s);
}

}  // namespace

// dir is given without a trailing slash, since one is added before each name.
void writePromoPictures(const std::string& dir) {
    for (const Game& g : games())
        picture(dir + "/" + g.file + ".png", kIconW, kIconH, [&](cairo_t* cr) { drawIconPicture(cr, g); });
    // The column layout's background fills the design space; the row layout's is larger, so that its
    // pictures are drawn at two thirds and six plates fit side by side.
    picture(dir + "/bg_col.png", 720, 1280, [](cairo_t* cr) { drawBackground(cr, 720, 1280); });
    // The size appears twice, for the surface and for the painter, and both must agree. At two
    // thirds a plate is 112 px wide, so six take 672 of 720 px.
    picture(dir + "/bg_row.png", 1080, 1920, [](cairo_t* cr) { drawBackground(cr, 1080, 1920); });
    picture(dir + "/iconback.png", kPlateW, kPlateH, drawPlate);
    picture(dir + "/gotit.png", 132, 34, [](cairo_t* cr) { drawBadge(cr, 132, 34); });
    picture(dir + "/more.png", 250, 92, [](cairo_t* cr) {
        drawLabelButton(cr, {0, 0, 250, 92}, {look::teal, "More games", true, Icon::Grid});
    });
    picture(dir + "/start.png", 250, 92, [](cairo_t* cr) {
        drawLabelButton(cr, {0, 0, 250, 92}, {look::coral, "Play", true, Icon::Play});
    });
    picture(dir + "/close.png", 92, 92, [](cairo_t* cr) {
        Rect r{10, 10, 72, 72};
        fillCircle(cr, r.cx(), r.cy() + 2, 36, pal::shadow);
        fillCircle(cr, r.cx(), r.cy(), 36, pal::paper);
        drawIcon(cr, Icon::Close, r.cx(), r.cy(), 34, pal::ink);
    });
}

}  // namespace art
