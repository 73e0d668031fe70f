// Draws frames at layout positions (design units, origin bottom left, y up) onto a 720 x 1280 page.
#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <vector>

#include "output.h"

namespace art {

class Mock {
public:
    Mock(const Manifest& m, const Images& images);
    ~Mock();
    Mock(const Mock&) = delete;
    Mock& operator=(const Mock&) = delete;

    cairo_t* cr() { return cr_; }
    cairo_surface_t* surface() { return surf_; }

    // A frame centred at (x, y), scaled, at an opacity, optionally tinted (multiplied) by a grey level.
    void sprite(const std::string& name, double x, double y, double sx = 1, double sy = 1, double alpha = 1,
                double tint = 1);
    // A nine-slice frame stretched to w x h, centred at (x, y).
    void nine(const std::string& name, double x, double y, double w, double h, double scale = 1);
    // The number sprite of the game: digits placed by their width; alignment 0 left, 1 centred, 2 right.
    void number(int value, const std::string& prefix, int align, int minDigits, double x, double y,
                double scale = 1, double alpha = 1, double tint = 1);
    void dim(double alpha);
    void rect(double x, double y, double w, double h, double r, double g, double b,
              double a);  // centre, size
    // A label standing in for a system-font label.
    void label(const std::string& text, double x, double y, double px, double r, double g, double b);
    double width(const std::string& name) const;
    double height(const std::string& name) const;

private:
    const Manifest& m_;
    const Images& images_;
    cairo_surface_t* surf_;
    cairo_t* cr_;
};

// Clues of one line from a '0'/'1' definition: runs of '1'.
std::vector<int> lineClues(const std::string& def, int n, int index, bool column);

}  // namespace art
