/*
 * Collects the image entries in the order they are registered and checks the full list before
 * anything is painted. The sheet functions append through frame, file and both, and buildManifest
 * then walks the result once and ends the program at the first bad entry.
 */
#include "manifest.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace art {

// The returned reference lets the caller set insets; the next added entry may move the vector and
// invalidate it.
Entry& Manifest::frame(const std::string& sheet, const std::string& name, int w, int h, Painter p,
                       std::string note) {
    entries_.push_back({name, w, h, sheet, false, std::move(p), std::move(note)});
    return entries_.back();
}

Entry& Manifest::file(const std::string& name, int w, int h, Painter p, std::string note) {
    entries_.push_back({name, w, h, "", true, std::move(p), std::move(note)});
    return entries_.back();
}

Entry& Manifest::both(const std::string& sheet, const std::string& name, int w, int h, Painter p,
                      std::string note) {
    entries_.push_back({name, w, h, sheet, true, std::move(p), std::move(note)});
    return entries_.back();
}

// A linear scan; null when no entry has the name.
const Entry* Manifest::find(const std::string& name) const {
    for (const Entry& e : entries_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

Manifest buildManifest() {
    Manifest m;
    addTitleSheet(m);
    addCommonSheet(m);
    addSelectSheet(m);
    addPopupSheet(m);
    addIngameSheet(m);
    addResultSheet(m);
    addNumSheet(m);
    addFiles(m);
    std::set<std::string> seen;
    for (const Entry& e : m.entries()) {
        // Names key the picture map, so two entries sharing one would overwrite each other.
        if (!seen.insert(e.name).second) {
            std::fprintf(stderr, "%s:%d: name listed twice in the manifest: %s\n", __FILE__, __LINE__,
                         e.name.c_str());
            std::exit(1);
        }
        if (e.w <= 0 || e.h <= 0 || !e.paint) {
            std::fprintf(stderr, "%s:%d: entry without size or painter: %s\n", __FILE__, __LINE__,
                         e.name.c_str());
            std::exit(1);
        }
    }
    return m;
}

}  // namespace art
