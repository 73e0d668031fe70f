/*
 * Draws solved pictures as grids of numbered thumbnails and saves each grid as a PNG. The two
 * public functions turn puzzles or packs into tiles, and writeSheet does the layout, drawing and
 * saving for both. Tiles only point at pictures owned by the caller's vectors, so those must stay
 * alive and unmoved until the sheet is written. A failed save ends the whole process with status
 * 1.
 */
#include "sheets.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace celloma::puzzlegen {
namespace {

constexpr int kTileTarget = 80;       // pixels a classic picture aims at
constexpr int kPackTileTarget = 200;  // pixels a pack picture aims at
constexpr int kClassicColumns = 16;
constexpr int kPackColumns = 6;
constexpr int kGap = 8;
constexpr int kLabel = 14;  // height of the number under each picture
constexpr double kLabelSize = 11;

struct Tile {
    const solver::Picture* picture;
    std::string label;
    int cut;  // piece lines drawn every picture.width / cut cells; 1 for none
};

void writeSheet(const std::filesystem::path& path, const std::vector<Tile>& tiles, int columns, int target) {
    const int size = tiles.front().picture->width;
    // The first picture sets the cell size for the whole sheet, in whole pixels so that cells stay
    // sharp. A width of 15 with target 80 gives 5 pixels per cell and a 75 pixel tile; a width
    // above the target still gets 1 pixel per cell.
    const int scale = std::max(1, target / size);
    const int tile = size * scale;
    // Rounds up so a partly filled last row gets its space: 17 tiles in 16 columns need 2 rows.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    const int width = columns * (tile + kGap) + kGap;
    const int height = rows * (tile + kGap + kLabel) + kGap;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.82, 0.84, 0.88);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kLabelSize);
    for (size_t t = 0; t < tiles.size(); ++t) {
        const int x = kGap + static_cast<int>(t % columns) * (tile + kGap);
        const int y = kGap + static_cast<int>(t / columns) * (tile + kGap + kLabel);
        const solver::Picture& p = *tiles[t].picture;
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, x, y, tile, tile);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
        // The filled cells gather in one path, which the single fill after the loops paints.
        for (int r = 0; r < p.height; ++r)
            for (int c = 0; c < p.width; ++c)
                if (p.at(c, r)) cairo_rectangle(cr, x + c * scale, y + r * scale, scale, scale);
        cairo_fill(cr);
        if (tiles[t].cut > 1) {
            cairo_set_source_rgba(cr, 0.9, 0.2, 0.2, 0.7);
            cairo_set_line_width(cr, 1);
            // A 200 pixel tile with cut 4 gets lines at 50, 100 and 150; the outer edges get none.
            // The half pixel offset centres a 1 pixel line on a pixel, where a whole coordinate
            // would blur it over two.
            const int step = tile / tiles[t].cut;
            for (int k = 1; k < tiles[t].cut; ++k) {
                cairo_move_to(cr, x + k * step + 0.5, y);
                cairo_line_to(cr, x + k * step + 0.5, y + tile);
                cairo_move_to(cr, x, y + k * step + 0.5);
                cairo_line_to(cr, x + tile, y + k * step + 0.5);
            }
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
        cairo_move_to(cr, x, y + tile + kLabel - 3);
        cairo_show_text(cr, tiles[t].label.c_str());
    }
    cairo_destroy(cr);
    // Cairo does not create missing folders, so they must exist before the save.
    std::filesystem::create_directories(path.parent_path());
    if (cairo_surface_write_to_png(surface, path.string().c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "%s: cannot write the contact sheet\n", path.string().c_str());
        std::exit(1);
    }
    cairo_surface_destroy(surface);
}

}  // namespace

void writeClassicSheet(const std::filesystem::path& path, const std::vector<ClassicPuzzle>& stages) {
    std::vector<Tile> tiles;
    // The label is the index in the stage list, counted from 0; cut 1 turns the piece lines off.
    for (size_t s = 0; s < stages.size(); ++s) tiles.push_back({&stages[s].picture, std::to_string(s), 1});
    writeSheet(path, tiles, kClassicColumns, kTileTarget);
}

void writePackSheets(const std::filesystem::path& folder, const std::vector<Pack>& packs) {
    for (const PackKind& kind : kPackKinds) {
        std::vector<Tile> tiles;
        for (const Pack& pack : packs)
            if (pack.board == kind.board && pack.cut == kind.cut)
                tiles.push_back({&pack.whole, std::to_string(pack.number), pack.cut});
        char name[64];
        std::snprintf(name, sizeof name, "packs-%d-%d.png", kind.board, kind.cut);
        writeSheet(folder / name, tiles, kPackColumns, kPackTileTarget);
    }
}

}  // namespace celloma::puzzlegen
