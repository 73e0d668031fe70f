// celloma_appicon: the desktop icon, a paper tile holding a 5 × 5 board with a heart filled in, drawn
// as SVG and as PNG in the hicolor sizes.
// Usage: celloma_appicon OUT_DIR  → OUT_DIR/hicolor/{scalable,NxN}/apps/celloma.{svg,png}
#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "canvas.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
constexpr int kScalableSize = 256;
constexpr int kCells = 5;
// The heart, row by row from the top.
constexpr const char* kPicture[kCells] = {".#.#.", "#####", "#####", ".###.", "..#.."};

// Lengths are multiples of u, so one drawing serves every size: at 256 pixels u is 4 and the
// board, 60 - 18 = 42 units wide, covers 168 pixels.
void paintIcon(cairo_t* cr, double size) {
    using namespace art;
    const double u = size / 64;  // drawn on a 64-unit grid
    Rect tile{2 * u, 2 * u, 60 * u, 60 * u};
    fillRoundVertical(cr, tile, 12 * u, pal::bgTop, pal::bgBottom);
    Rect board = tile.inset(9 * u);
    fillRound(cr, board, 4 * u, pal::paper);
    // The lower bounds here and on the border keep details visible in small icons. At 16 pixels u
    // is 0.25 and a cell 2.1 wide; the gap would be 0.3 but is held at 0.6, which leaves boxes of
    // 1.5.
    const double cell = board.w / kCells, gap = std::max(0.6, 1.2 * u);
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c) {
            Rect box{board.x + c * cell + gap / 2, board.y + r * cell + gap / 2, cell - gap, cell - gap};
            bool filled = kPicture[r][c] == '#';
            fillRound(cr, box, 1.5 * u, filled ? pal::coral : pal::paperShade);
        }
    strokeRound(cr, board, 4 * u, std::max(1.0, 1.5 * u), pal::paperEdge);
}

bool writePng(const std::filesystem::path& path, int size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    paintIcon(cr, size);
    cairo_destroy(cr);
    // A surface that could not be created keeps its error status, so this one result covers
    // creation as well as writing the file.
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

bool writeSvg(const std::filesystem::path& path) {
    cairo_surface_t* s = cairo_svg_surface_create(path.c_str(), kScalableSize, kScalableSize);
    cairo_t* cr = cairo_create(s);
    paintIcon(cr, kScalableSize);
    // Read while the context still exists. An output file that could not be opened shows here too,
    // because cairo_create takes over the surface's error.
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

// Returns 2 for wrong usage and 1 at the first file that cannot be written; files written before
// that stay in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: celloma_appicon OUT_DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = fs::path(argv[1]) / "hicolor";
    // Passed so that create_directories does not throw. It is not examined: a directory that is
    // missing makes the write into it fail, and that is reported.
    std::error_code ec;
    for (int size : kSizes) {
        fs::path dir = root / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        fs::create_directories(dir, ec);
        if (!writePng(dir / "celloma.png", size)) {
            std::fprintf(stderr, "celloma_appicon: cannot write %s\n", (dir / "celloma.png").c_str());
            return 1;
        }
    }
    fs::create_directories(root / "scalable" / "apps", ec);
    if (!writeSvg(root / "scalable" / "apps" / "celloma.svg")) {
        std::fprintf(stderr, "celloma_appicon: cannot write the SVG\n");
        return 1;
    }
    return 0;
}
