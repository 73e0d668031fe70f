// flag_raster: renders one PNG per country code from the flag-icons 4:3 SVGs, plus a neutral
// "none.png" placeholder.
//
//   flag_raster CODES_FILE SVG_DIR OUT_DIR
//
// Flags are FLAG_W x FLAG_H pixels (1 px = 1 design unit). The versus start card shows a flag at
// scale 1 with its centre 55 units left of the card's centre, the player label 42 units right of it
// and the win/loss record 45 units below it; the flag must clear both, which caps it at about 64
// units high and 120 wide. The top bar shows the same image at scale 0.7 beside 20-point names.
// 80 x 60 (the sources' 4:3) fits both with a margin.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int FLAG_W = 80;
constexpr int FLAG_H = 60;
// A hairline frame so that white-edged flags stay visible on light cards.
constexpr double FRAME_GREY = 0.2;
constexpr double FRAME_ALPHA = 0.35;

[[noreturn]] void fail(const std::string& where, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", where.c_str(), line, what.c_str());
    std::exit(1);
}

struct Code {
    std::string text;
    int line;
};

std::vector<Code> readCodes(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail(path, 0, "cannot open the code list");
    std::vector<Code> codes;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        bool ok = line.size() == 2;
        for (char c : line) ok = ok && c >= 'a' && c <= 'z';
        if (!ok) fail(path, n, "expected a two-letter lower-case code, got '" + line + "'");
        codes.push_back({line, n});
    }
    if (codes.empty()) fail(path, 0, "no codes");
    return codes;
}

void drawFrame(cairo_t* cr) {
    cairo_set_source_rgba(cr, FRAME_GREY, FRAME_GREY, FRAME_GREY, FRAME_ALPHA);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, 0.5, 0.5, FLAG_W - 1.0, FLAG_H - 1.0);
    cairo_stroke(cr);
}

// Shaped flags (Nepal) leave transparent pixels; a rectangular frame would outline empty space.
bool hasTransparency(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < FLAG_H; ++y)
        for (int x = 0; x < FLAG_W; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + x * 4, sizeof pixel);
            if ((pixel >> 24) == 0) return true;
        }
    return false;
}

void writePng(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        fail(path, 0, "cannot write the PNG");
}

void renderFlag(const std::string& svgPath, const std::string& outPath, const std::string& listPath,
                int line) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svgPath.c_str(), &error);
    if (!handle) fail(listPath, line, svgPath + ": " + (error ? error->message : "cannot load"));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, FLAG_W, FLAG_H);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, FLAG_W, FLAG_H};
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error))
        fail(listPath, line, svgPath + ": " + (error ? error->message : "cannot render"));
    if (!hasTransparency(surface)) drawFrame(cr);
    cairo_destroy(cr);
    writePng(surface, outPath);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
}

// The placeholder for an unknown country: a grey field with a white globe outline.
void renderNone(const std::string& outPath) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, FLAG_W, FLAG_H);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.78, 0.80, 0.83);
    cairo_paint(cr);

    const double cx = FLAG_W / 2.0, cy = FLAG_H / 2.0, r = FLAG_H * 0.32;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2.0);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    // Meridians as ellipses of shrinking width, parallels as chords.
    for (double k : {0.45, 0.0}) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, k == 0.0 ? 0.02 : k, 1.0);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    for (double f : {-0.5, 0.0, 0.5}) {
        const double y = cy + f * r;
        const double half = std::sqrt(r * r - (f * r) * (f * r));
        cairo_move_to(cr, cx - half, y);
        cairo_line_to(cr, cx + half, y);
        cairo_stroke(cr);
    }
    drawFrame(cr);
    cairo_destroy(cr);
    writePng(surface, outPath);
    cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CODES_FILE SVG_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string listPath = argv[1], svgDir = argv[2], outDir = argv[3];
    const std::vector<Code> codes = readCodes(listPath);
    for (const Code& code : codes)
        renderFlag(svgDir + "/" + code.text + ".svg", outDir + "/" + code.text + ".png", listPath, code.line);
    renderNone(outDir + "/none.png");
    std::printf("flag_raster: wrote %zu flags and none.png (%dx%d) to %s\n", codes.size(), FLAG_W, FLAG_H,
                outDir.c_str());
    return 0;
}
