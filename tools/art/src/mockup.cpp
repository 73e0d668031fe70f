/*
 * Composes a mock-up page by painting finished pictures over one another, so calls must run from
 * back to front. Callers give centres with y upward, and each method turns them into cairo's
 * downward y by subtracting from the page height. Sizes come from the manifest and pixels from the
 * image map, so a name has to be present in both.
 */
#include "mockup.h"

#include <algorithm>
#include <cmath>

#include "text.h"

namespace art {

constexpr double kPageW = 720, kPageH = 1280;

// Keeps references only: the manifest and images must outlive the mock. The page starts opaque
// black.
Mock::Mock(const Manifest& m, const Images& images) : m_(m), images_(images) {
    surf_ =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kPageW), static_cast<int>(kPageH));
    cr_ = cairo_create(surf_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_paint(cr_);
}

Mock::~Mock() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surf_);
}

double Mock::width(const std::string& name) const {
    return m_.find(name)->w;
}
double Mock::height(const std::string& name) const {
    return m_.find(name)->h;
}

// Scaling happens around the picture's centre, because the origin is moved to (x, y) before the
// source is offset by half its size.
void Mock::sprite(const std::string& name, double x, double y, double sx, double sy, double alpha,
                  double tint) {
    cairo_surface_t* src = images_.at(name);
    const double w = width(name), h = height(name);
    cairo_surface_t* tinted = nullptr;
    // A tint of 1 or more leaves the picture as it is. Below 1 a temporary copy is darkened, so
    // the shared image stays unchanged for later sprites.
    if (tint < 1) {
        // Premultiplied pixels: multiplying the colour channels is the engine's colour tint.
        tinted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
        cairo_surface_flush(src);
        const int stride = cairo_image_surface_get_stride(src);
        unsigned char* s = cairo_image_surface_get_data(src);
        unsigned char* d = cairo_image_surface_get_data(tinted);
        // Both surfaces have the same format and width, hence the same stride, and one offset
        // serves both. Byte 3 is alpha on little-endian machines and is kept; a colour byte of 200
        // at tint 0.5 becomes 100.
        for (int i = 0; i < stride * static_cast<int>(h); i += 4) {
            for (int c = 0; c < 3; ++c) d[i + c] = static_cast<unsigned char>(s[i + c] * tint);
            d[i + 3] = s[i + 3];
        }
        // Cairo must be told that the pixels were written behind its back.
        cairo_surface_mark_dirty(tinted);
        src = tinted;
    }
    cairo_save(cr_);
    cairo_translate(cr_, x, kPageH - y);
    cairo_scale(cr_, sx, sy);
    cairo_set_source_surface(cr_, src, -w / 2, -h / 2);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    if (tinted) cairo_surface_destroy(tinted);
}

// Corners keep their size while edges and middle stretch; `scale` then enlarges the whole result,
// corners included. Entries without insets are cut into thirds.
void Mock::nine(const std::string& name, double x, double y, double w, double h, double scale) {
    const Entry* e = m_.find(name);
    const int l = e->nineSlice ? e->insets[0] : e->w / 3, t = e->nineSlice ? e->insets[1] : e->h / 3;
    const int r = e->nineSlice ? e->insets[2] : e->w / 3, b = e->nineSlice ? e->insets[3] : e->h / 3;
    const double sx[4] = {0, static_cast<double>(l), static_cast<double>(e->w - r),
                          static_cast<double>(e->w)};
    const double sy[4] = {0, static_cast<double>(t), static_cast<double>(e->h - b),
                          static_cast<double>(e->h)};
    // For a picture 90 wide with insets of 30, drawn 200 wide, source cuts 0, 30, 60, 90 map to 0,
    // 30, 170, 200, so the middle column stretches by 140/30.
    const double dx[4] = {0, static_cast<double>(l), w - r, w};
    const double dy[4] = {0, static_cast<double>(t), h - b, h};
    cairo_save(cr_);
    cairo_translate(cr_, x, kPageH - y);
    cairo_scale(cr_, scale, scale);
    cairo_translate(cr_, -w / 2, -h / 2);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const double sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
            const double dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
            // Zero insets or a target smaller than its corners give empty parts, which would
            // otherwise divide by zero or flip.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            cairo_save(cr_);
            // A hard clip edge keeps neighbouring parts from leaving half-covered seams.
            cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
            cairo_rectangle(cr_, dx[i], dy[j], dw, dh);
            cairo_clip(cr_);
            cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
            cairo_translate(cr_, dx[i], dy[j]);
            cairo_scale(cr_, dw / sw, dh / sh);
            cairo_set_source_surface(cr_, images_.at(name), -sx[i], -sy[j]);
            // Padding stops filtering from blending transparency into the picture's outer edges.
            cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
            cairo_paint(cr_);
            cairo_restore(cr_);
        }
    }
    cairo_restore(cr_);
}

void Mock::number(int value, const std::string& prefix, int align, int minDigits, double x, double y,
                  double scale, double alpha, double tint) {
    std::vector<int> digits;
    // Runs at least once, so 0 still yields one digit. Padding follows: 7 with minDigits 3 becomes
    // 0, 0, 7.
    do {
        digits.insert(digits.begin(), value % 10);
        value /= 10;
    } while (value > 0);
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), 0);
    const int count = static_cast<int>(digits.size());
    for (int i = 0; i < count; ++i) {
        const std::string name = prefix + std::to_string(digits[i]) + ".png";
        const double w = width(name);
        // Offsets are between digit centres, so left alignment puts the first digit's centre on x.
        // Three digits 20 wide sit at 0, 20, 40 for left, -20, 0, 20 for centred and -40, -20, 0
        // for right.
        const double px = align == 0   ? w * i
                          : align == 1 ? w * i - w * (count - 1) / 2.0
                                       : w * i - w * (count - 1);
        sprite(name, x + px * scale, y, scale, scale, alpha, tint);
    }
}

// Darkens everything drawn so far; later calls stay bright.
void Mock::dim(double alpha) {
    cairo_set_source_rgba(cr_, 0, 0, 0, alpha);
    cairo_paint(cr_);
}

void Mock::rect(double x, double y, double w, double h, double r, double g, double b, double a) {
    cairo_rectangle(cr_, x - w / 2, kPageH - y - h / 2, w, h);
    cairo_set_source_rgba(cr_, r, g, b, a);
    cairo_fill(cr_);
}

void Mock::label(const std::string& text, double x, double y, double px, double r, double g, double b) {
    TextStyle st;
    st.px = px;
    st.bold = false;
    st.color = {r, g, b, 1};
    st.inkCenter = false;
    // Measured with the same style it is drawn in, plus 4 units of slack; the box is centred on
    // (x, y).
    const double w = textWidth(text, st) + 4;
    drawText(cr_, text, {x - w / 2, kPageH - y - px, w, px * 2}, st);
}

std::vector<int> lineClues(const std::string& def, int n, int index, bool column) {
    std::vector<int> clues;
    int run = 0;
    for (int k = 0; k < n; ++k) {
        // The definition is stored row by row, so a column steps n characters at a time.
        const char c = column ? def[index + k * n] : def[k + index * n];
        if (c == '1') ++run;
        // The end of the line also closes a run: 11011 gives 2, 2. A line without '1' gives an
        // empty list.
        if ((c == '0' || k == n - 1) && run > 0) {
            clues.push_back(run);
            run = 0;
        }
    }
    return clues;
}

}  // namespace art
