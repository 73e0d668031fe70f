// Writing images, sheets and the exported manifest.
#pragma once

#include <cairo.h>

#include <map>
#include <string>

#include "manifest.h"

namespace art {

using Images = std::map<std::string, cairo_surface_t*>;

// Creates the folders of `path`; exits with a message on failure.
void makeParents(const std::string& path);
void writePng(cairo_surface_t* s, const std::string& path);
void writeWebp(cairo_surface_t* s, const std::string& path);

// Packs and writes every sheet (assets/plist/NAME.png and NAME.plist) and every file entry.
void writeAssets(const Manifest& m, const Images& images, const std::string& assetsDir);

// tools/art/manifest.txt: one line per name: name, sheet or "file", width, height (tab separated).
void writeManifestList(const Manifest& m, const std::string& path);

// docs/art/manifest.md: the same with the reasoning notes.
void writeManifestNotes(const Manifest& m, const std::string& path);

}  // namespace art
