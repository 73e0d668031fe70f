// The manifest: every image the game names, its size, where it goes and how it is drawn.
#pragma once

#include <cairo.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace art {

// Draws one image into a fresh transparent surface of the entry's size (cairo: y grows downward).
using Painter = std::function<void(cairo_t* cr, double w, double h)>;

// The seven sheets in load order.
inline const std::array<const char*, 7> kSheets = {"title",  "common", "select", "popup",
                                                   "ingame", "result", "num"};

struct Entry {
    std::string name;  // frame name or asset path
    int w = 0, h = 0;
    std::string sheet;  // sheet that holds the frame; empty for a file only
    bool file = false;  // also written as a file at assets/<name>
    Painter paint;
    std::string note;  // how the size follows from the layout
    bool nineSlice = false;
    std::array<int, 4> insets{};  // left, top, right, bottom
};

class Manifest {
public:
    Entry& frame(const std::string& sheet, const std::string& name, int w, int h, Painter p,
                 std::string note = {});
    Entry& file(const std::string& name, int w, int h, Painter p, std::string note = {});
    // A name that the game may load either way: a sheet frame and a file with the same picture.
    Entry& both(const std::string& sheet, const std::string& name, int w, int h, Painter p,
                std::string note = {});

    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* find(const std::string& name) const;

private:
    std::vector<Entry> entries_;
};

// One registration function per sheet, each in its own file.
void addTitleSheet(Manifest& m);
void addCommonSheet(Manifest& m);
void addSelectSheet(Manifest& m);
void addPopupSheet(Manifest& m);
void addIngameSheet(Manifest& m);
void addResultSheet(Manifest& m);
void addNumSheet(Manifest& m);
void addFiles(Manifest& m);  // etc/, res/ and other separate files

Manifest buildManifest();

}  // namespace art
