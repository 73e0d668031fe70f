// Writing images, sheets and the exported manifest.
#pragma once

#include <cairo.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "lang.h"
#include "manifest.h"

namespace art {

using Images = std::map<std::string, cairo_surface_t*>;

// Creates the folders of `path`; exits with a message on failure.
void makeParents(const std::string& path);
void writePng(cairo_surface_t* s, const std::string& path);
void writeWebp(cairo_surface_t* s, const std::string& path);

// Packs and writes every sheet (assets/plist/NAME.png and NAME.plist) and every file entry; with `only`,
// just those entries, and no sheet that holds none of them (a language's own pictures).
void writeAssets(const Manifest& m, const Images& images, const std::string& assetsDir,
                 const std::set<std::string>* only = nullptr);

// The labels drawn into each entry: its name, size and labels.
struct FitFrame {
    std::string name;
    int w, h;
    std::vector<DrawnLabel> labels;
};
using FitReport = std::vector<FitFrame>;

// One language's report as JSON (read back by the label-fit test).
void writeFitReport(const FitReport& report, const std::string& language, const std::string& path);

// tools/art/manifest.txt: one line per name: name, sheet or "file", width, height (tab separated).
void writeManifestList(const Manifest& m, const std::string& path);

// docs/art/manifest.md: the same with the reasoning notes.
void writeManifestNotes(const Manifest& m, const std::string& path);

}  // namespace art
