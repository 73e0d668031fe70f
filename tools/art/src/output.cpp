#include "output.h"

#include <sys/stat.h>
#include <webp/encode.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "packer.h"

namespace art {
namespace {

constexpr int kFrameGap = 2;  // pixels between frames (at least 1 keeps filtering from bleeding)
constexpr int kMaxSheetSide = 2048;

[[noreturn]] void fail(const char* file, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", file, line, what.c_str());
    std::exit(1);
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

void makeParents(const std::string& path) {
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/') continue;
        const std::string dir = path.substr(0, i);
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)
            fail(__FILE__, __LINE__, "cannot create " + dir);
    }
}

void writePng(cairo_surface_t* s, const std::string& path) {
    makeParents(path);
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        fail(__FILE__, __LINE__, "cannot write " + path);
    }
}

void writeWebp(cairo_surface_t* s, const std::string& path) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* src = cairo_image_surface_get_data(s);
    // Cairo holds premultiplied native-endian ARGB; WebP wants straight RGBA bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint8_t* d = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (p >> (16 - 8 * c)) & 0xff;
                d[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
            }
            d[3] = static_cast<uint8_t>(a);
        }
    }
    uint8_t* out = nullptr;
    const size_t size = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
    if (size == 0) fail(__FILE__, __LINE__, "webp encoding failed for " + path);
    makeParents(path);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(size));
    WebPFree(out);
    if (!f) fail(__FILE__, __LINE__, "cannot write " + path);
}

void writeAssets(const Manifest& m, const Images& images, const std::string& assetsDir,
                 const std::set<std::string>* only) {
    for (const char* sheet : kSheets) {
        std::vector<const Entry*> frames;
        std::vector<PackItem> items;
        for (const Entry& e : m.entries()) {
            if (e.sheet == sheet && (!only || only->count(e.name))) {
                frames.push_back(&e);
                items.push_back({e.w, e.h});
            }
        }
        if (frames.empty()) continue;
        const PackResult pr = pack(items, kFrameGap, kMaxSheetSide);
        if (!pr.ok) fail(__FILE__, __LINE__, std::string("frames do not fit one sheet: ") + sheet);
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pr.width, pr.height);
        cairo_t* cr = cairo_create(surf);
        std::string json = "{\n  \"image\": " + jsonString(std::string(sheet) + ".png") + ",\n  \"size\": [" +
                           std::to_string(pr.width) + ", " + std::to_string(pr.height) +
                           "],\n  \"frames\": {\n";
        for (size_t i = 0; i < frames.size(); ++i) {
            const Entry& e = *frames[i];
            cairo_set_source_surface(cr, images.at(e.name), items[i].x, items[i].y);
            cairo_paint(cr);
            json += "    " + jsonString(e.name) + ": { \"rect\": [" + std::to_string(items[i].x) + ", " +
                    std::to_string(items[i].y) + ", " + std::to_string(e.w) + ", " + std::to_string(e.h) +
                    "]";
            if (e.nineSlice) {
                json += ", \"insets\": [" + std::to_string(e.insets[0]) + ", " + std::to_string(e.insets[1]) +
                        ", " + std::to_string(e.insets[2]) + ", " + std::to_string(e.insets[3]) + "]";
            }
            json += i + 1 < frames.size() ? " },\n" : " }\n";
        }
        json += "  }\n}\n";
        cairo_destroy(cr);
        const std::string base = assetsDir + "/plist/" + sheet;
        writePng(surf, base + ".png");
        cairo_surface_destroy(surf);
        std::ofstream f(base + ".plist");
        f << json;
        if (!f) fail(__FILE__, __LINE__, "cannot write " + base + ".plist");
        std::printf("sheet %-7s %4d x %-4d %3zu frames\n", sheet, pr.width, pr.height, frames.size());
    }
    for (const Entry& e : m.entries()) {
        if (!e.file || (only && !only->count(e.name))) continue;
        const std::string path = assetsDir + "/" + e.name;
        if (e.name.size() > 5 && e.name.compare(e.name.size() - 5, 5, ".webp") == 0) {
            writeWebp(images.at(e.name), path);
        } else {
            writePng(images.at(e.name), path);
        }
    }
}

void writeManifestList(const Manifest& m, const std::string& path) {
    std::ofstream f(path);
    f << "# Every image the game names, written by tools/art (do not edit; run tools/art/generate.sh).\n"
         "# name<TAB>where<TAB>width<TAB>height; where is a sheet of assets/plist/ or \"file\" "
         "(assets/<name>).\n";
    for (const Entry& e : m.entries()) {
        if (!e.sheet.empty()) f << e.name << '\t' << e.sheet << '\t' << e.w << '\t' << e.h << '\n';
        if (e.file) f << e.name << "\tfile\t" << e.w << '\t' << e.h << '\n';
    }
    if (!f) fail(__FILE__, __LINE__, "cannot write " + path);
}

void writeManifestNotes(const Manifest& m, const std::string& path) {
    makeParents(path);
    std::ofstream f(path);
    f << "# Art manifest\n\nWritten by `tools/art` together with `tools/art/manifest.txt`. Sizes are in "
         "design "
         "units (1 px = 1 unit); positions quoted are the layout positions of the screens, origin bottom "
         "left.\n\n"
         "| name | size | where | how the size follows |\n|---|---|---|---|\n";
    for (const Entry& e : m.entries()) {
        std::string where = e.sheet.empty() ? "file" : e.sheet + (e.file ? " + file" : "");
        if (e.nineSlice) {
            where += " (nine-slice " + std::to_string(e.insets[0]) + "/" + std::to_string(e.insets[1]) + "/" +
                     std::to_string(e.insets[2]) + "/" + std::to_string(e.insets[3]) + ")";
        }
        f << "| `" << e.name << "` | " << e.w << " × " << e.h << " | " << where << " | " << e.note << " |\n";
    }
    if (!f) fail(__FILE__, __LINE__, "cannot write " + path);
}

}  // namespace art

namespace art {

void writeFitReport(const FitReport& report, const std::string& language, const std::string& path) {
    auto num = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f", v);
        return std::string(b);
    };
    auto quad = [&](const double q[4]) {
        std::string out = "[";
        for (int i = 0; i < 4; ++i) out += (i ? ", " : "") + num(q[i]);
        return out + "]";
    };
    std::string json = "{\n  \"language\": " + jsonString(language) + ",\n  \"frames\": [\n";
    for (size_t i = 0; i < report.size(); ++i) {
        const FitFrame& f = report[i];
        json += "    {\"name\": " + jsonString(f.name) + ", \"size\": [" + std::to_string(f.w) + ", " +
                std::to_string(f.h) + "], \"labels\": [\n";
        for (size_t j = 0; j < f.labels.size(); ++j) {
            const DrawnLabel& l = f.labels[j];
            json += "      {\"key\": " + jsonString(l.key) + ", \"text\": " + jsonString(l.text) +
                    ", \"box\": " + quad(l.box) + ", \"ink\": " + quad(l.ink) + ", \"px\": " + num(l.px) +
                    ", \"wanted\": " + num(l.wantedPx) + ", \"unknown\": " + std::to_string(l.unknownGlyphs) +
                    "}" + (j + 1 < f.labels.size() ? ",\n" : "\n");
        }
        json += std::string("    ]}") + (i + 1 < report.size() ? ",\n" : "\n");
    }
    json += "  ]\n}\n";
    makeParents(path);
    std::ofstream out(path);
    out << json;
    if (!out) fail(__FILE__, __LINE__, "cannot write " + path);
}

}  // namespace art
