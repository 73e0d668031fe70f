// celloma_art: draws every image the game names and writes the sheets, files, manifest and contact sheets.
//   celloma_art --assets DIR --docs DIR --list FILE --lang DIR --fit DIR
//     (--lang: the label tables; --fit: one report per language of every drawn label's box and ink)
//   celloma_art --promo DIR    (only the sample more-games catalogue's pictures)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "contact.h"
#include "lang.h"
#include "manifest.h"
#include "output.h"
#include "promo.h"
#include "text.h"

namespace {

struct Options {
    std::string assets, docs, list, promo, lang, fit;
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
        } else if (!std::strcmp(argv[i], "--lang")) {
            o.lang = argv[i + 1];
        } else if (!std::strcmp(argv[i], "--fit")) {
            o.fit = argv[i + 1];
        } else if (!std::strcmp(argv[i], "--promo")) {
            o.promo = argv[i + 1];
        } else {
            std::fprintf(stderr, "%s:%d: unknown option %s\n", __FILE__, __LINE__, argv[i]);
            std::exit(2);
        }
    }
    if (o.promo.empty() &&
        (o.assets.empty() || o.docs.empty() || o.list.empty() || o.lang.empty() || o.fit.empty())) {
        std::fprintf(stderr,
                     "usage: %s --assets DIR --docs DIR --list FILE --lang DIR --fit DIR | --promo DIR\n",
                     argv[0]);
        std::exit(2);
    }
    return o;
}

// Paints one entry into a fresh surface and keeps its drawn labels in the report.
// `worded` tells whether its labels came from the tables, `translated` whether any reads differently
// from English.
cairo_surface_t* paintEntry(const art::Entry& e, art::FitReport& report, bool* worded = nullptr,
                            bool* translated = nullptr) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.w, e.h);
    cairo_t* cr = cairo_create(s);
    art::beginEntry(e.name);
    e.paint(cr, e.w, e.h);
    if (!art::entryLabels().empty()) report.push_back({e.name, e.w, e.h, art::entryLabels()});
    if (worded) *worded = art::entryWorded();
    if (translated) *translated = art::entryTranslated();
    art::beginEntry("");
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "%s:%d: drawing %s failed: %s\n", __FILE__, __LINE__, e.name.c_str(),
                     cairo_status_to_string(cairo_status(cr)));
        std::exit(1);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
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
    art::loadLabelTables(opt.lang);
    const art::Manifest manifest = art::buildManifest();
    // English: every entry, into the base sheets; the entries whose labels come from the tables are
    // the worded ones that each other language draws again into its own small sheets.
    art::Images images;
    art::FitReport report;
    std::set<std::string> worded;
    for (const art::Entry& e : manifest.entries()) {
        bool hasWords = false;
        images[e.name] = paintEntry(e, report, &hasWords);
        if (hasWords) worded.insert(e.name);
    }
    art::writeAssets(manifest, images, opt.assets);
    art::writeFitReport(report, "en", opt.fit + "/en.json");
    for (const art::LabelLanguage& lang : art::labelLanguages()) {
        if (lang.code == "en") continue;
        art::setLabelLanguage(lang.code);
        // Every worded entry is drawn and reported; only those whose words differ from English are
        // written (the others are the base picture already).
        art::Images own;
        art::FitReport langReport;
        std::set<std::string> translated;
        for (const art::Entry& e : manifest.entries()) {
            if (!worded.count(e.name)) continue;
            bool differs = false;
            own[e.name] = paintEntry(e, langReport, nullptr, &differs);
            if (differs) translated.insert(e.name);
        }
        art::writeAssets(manifest, own, opt.assets + "/lang/" + lang.code, &translated);
        art::writeFitReport(langReport, lang.code, opt.fit + "/" + lang.code + ".json");
        for (auto& [name, s] : own) cairo_surface_destroy(s);
    }
    art::setLabelLanguage("en");
    std::printf("%zu worded images in %zu languages\n", worded.size(), art::labelLanguages().size());
    art::writeManifestList(manifest, opt.list);
    art::writeManifestNotes(manifest, opt.docs + "/manifest.md");
    art::writeContactSheets(manifest, images, opt.docs);
    art::writeMockups(manifest, images, opt.docs);
    for (auto& [name, s] : images) cairo_surface_destroy(s);
    std::printf("%zu images\n", manifest.entries().size());
    return 0;
}
