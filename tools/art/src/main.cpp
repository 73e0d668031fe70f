// celloma_art: draws every image the game names and writes the sheets, files, manifest and contact sheets.
//   celloma_art --assets DIR --docs DIR --list FILE
//   celloma_art --promo DIR    (only the sample more-games catalogue's pictures)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "contact.h"
#include "manifest.h"
#include "output.h"
#include "promo.h"
#include "text.h"

namespace {

struct Options {
    std::string assets, docs, list, promo;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--assets")) {
            o.assets = argv[i + 1];
        } else if (!std::strcmp(argv[i], "--docs")) {
            o.docs = argv[i + 1];
        } else if (!std::strcmp(argv[i], "--list")) {
            o.list = argv[i + 1];
        } else if (!std::strcmp(argv[i], "--promo")) {
            o.promo = argv[i + 1];
        } else {
            std::fprintf(stderr, "%s:%d: unknown option %s\n", __FILE__, __LINE__, argv[i]);
            std::exit(2);
        }
    }
    if (o.promo.empty() && (o.assets.empty() || o.docs.empty() || o.list.empty())) {
        std::fprintf(stderr, "usage: %s --assets DIR --docs DIR --list FILE | --promo DIR\n", argv[0]);
        std::exit(2);
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options opt = parse(argc, argv);
    art::initFonts();
    if (!opt.promo.empty()) {
        art::writePromoPictures(opt.promo);
        std::printf("more-games pictures in %s\n", opt.promo.c_str());
        return 0;
    }
    const art::Manifest manifest = art::buildManifest();
    art::Images images;
    for (const art::Entry& e : manifest.entries()) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.w, e.h);
        cairo_t* cr = cairo_create(s);
        e.paint(cr, e.w, e.h);
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "%s:%d: drawing %s failed: %s\n", __FILE__, __LINE__, e.name.c_str(),
                         cairo_status_to_string(cairo_status(cr)));
            return 1;
        }
        cairo_destroy(cr);
        cairo_surface_flush(s);
        images[e.name] = s;
    }
    art::writeAssets(manifest, images, opt.assets);
    art::writeManifestList(manifest, opt.list);
    art::writeManifestNotes(manifest, opt.docs + "/manifest.md");
    art::writeContactSheets(manifest, images, opt.docs);
    art::writeMockups(manifest, images, opt.docs);
    for (auto& [name, s] : images) cairo_surface_destroy(s);
    std::printf("%zu images\n", manifest.entries().size());
    return 0;
}
