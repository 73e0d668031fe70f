/*
 * Arranges the drawn frames on labelled sheets for looking over and writes them as PNG files. The
 * entries of the manifest are gathered into lists of pointers, first all of them, then those of
 * each named sheet, then those without a sheet. Each list goes to one grid function, which works
 * out the picture size from the number of entries, finds each frame's image by its name and draws
 * it over a checkered ground that shows its transparency.
 */
#include "contact.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "widgets.h"

namespace art {
namespace {

void checker(cairo_t* cr, Rect r) {
    constexpr double kSquare = 8;
    // The clip cuts off squares that cross the edge (a cell of 150 holds 18.75 of them), and the
    // restore at the end lifts it again for the caller.
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    setColor(cr, hex(0x5b6670));
    cairo_paint(cr);
    setColor(cr, hex(0x6b7680));
    for (double y = r.y; y < r.y + r.h; y += kSquare) {
        // Odd rows start one square further right, and each step skips a square, which makes the
        // pattern alternate.
        for (double x = r.x + (static_cast<int>((y - r.y) / kSquare) % 2) * kSquare; x < r.x + r.w;
             x += 2 * kSquare) {
            cairo_rectangle(cr, x, y, kSquare, kSquare);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// Lays the given entries out on a grid of square cells with their names under them.
// Small frames are magnified up to `maxZoom` (the label then says so).
void grid(const std::vector<const Entry*>& entries, const Images& images, double cell, int columns,
          const std::string& title, const std::string& path, double maxZoom = 1) {
    constexpr double kLabel = 28, kPad = 10, kHeader = 60;
    // Rounds up, so 25 entries in 24 columns take 2 rows. An empty list gives 0 rows and a sheet
    // with only its title.
    const int rows = static_cast<int>((entries.size() + columns - 1) / columns);
    const int w = static_cast<int>(columns * (cell + kPad) + kPad);
    const int h = static_cast<int>(kHeader + rows * (cell + kLabel + kPad) + kPad);
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surf);
    setColor(cr, hex(0x1b252d));
    cairo_paint(cr);
    TextStyle head;
    head.px = 30;
    head.color = pal::paper;
    head.align = Align::Left;
    drawText(cr, title, {kPad, 10, w - 2 * kPad, 40}, head);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = *entries[i];
        const double x = kPad + (i % columns) * (cell + kPad);
        const double y = kHeader + (i / columns) * (cell + kLabel + kPad);
        checker(cr, {x, y, cell, cell});
        // Enlarges by whole factors only and shrinks as far as needed. In a cell of 150 with
        // maxZoom 3, a 60 x 40 frame gets floor(2.5) = 2, while a 200 x 100 frame falls back to 1
        // and is then held to 150 / 200 = 0.75.
        const double scale = std::min(
            {maxZoom,
             std::floor(cell / std::max(e.w, e.h)) >= 1 ? std::floor(cell / std::max(e.w, e.h)) : 1.0,
             cell / e.w, cell / e.h});
        cairo_save(cr);
        cairo_translate(cr, x + (cell - e.w * scale) / 2, y + (cell - e.h * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, images.at(e.name), 0, 0);
        // The filter belongs to the source pattern, so it has to be set after the source surface.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        TextStyle lab;
        lab.px = 11;
        lab.bold = false;
        lab.color = pal::paper;
        drawText(cr, e.name, {x, y + cell + 2, cell, 13}, lab);
        lab.color = pal::tealLight;
        std::string size = std::to_string(e.w) + "×" + std::to_string(e.h);
        // A scale above 1 is a whole number here, so the cast loses nothing. Shrunk frames carry
        // no remark.
        if (scale > 1) size += "  (shown ×" + std::to_string(static_cast<int>(scale)) + ")";
        drawText(cr, size, {x, y + cell + 15, cell, 12}, lab);
    }
    cairo_destroy(cr);
    writePng(surf, path);
    cairo_surface_destroy(surf);
}

}  // namespace

void writeContactSheets(const Manifest& m, const Images& images, const std::string& docsDir) {
    std::vector<const Entry*> all;
    // The pointers are used after this loop, so entries() has to refer to storage that outlasts
    // it.
    for (const Entry& e : m.entries()) all.push_back(&e);
    grid(all, images, 92, 24, "celloma art: all images (" + std::to_string(all.size()) + ")",
         docsDir + "/contact.png");
    // An entry whose sheet name is not in kSheets appears only on the sheet of all images.
    for (const char* sheet : kSheets) {
        std::vector<const Entry*> list;
        for (const Entry& e : m.entries()) {
            if (e.sheet == sheet) list.push_back(&e);
        }
        grid(list, images, 150, 10,
             std::string("sheet ") + sheet + " (" + std::to_string(list.size()) + " frames)",
             docsDir + "/contact_" + sheet + ".png", 3);
    }
    std::vector<const Entry*> files;
    for (const Entry& e : m.entries()) {
        if (e.sheet.empty()) files.push_back(&e);
    }
    grid(files, images, 150, 8, "separate files (" + std::to_string(files.size()) + ")",
         docsDir + "/contact_files.png", 2);
}

}  // namespace art
