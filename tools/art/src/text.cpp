/*
 * Lays out, fits and paints labels with Pango on cairo, using a private font map. initFonts has to
 * run first, since makeLayout builds each layout from the two globals it fills. drawText then
 * translates the label with say, shrinks it through fit, may retry it wrapped, works out its
 * position, hands a record to noteLabel and paints. textWidth goes through the same translation
 * and layout but skips the fitting, so callers can plan space before drawing.
 */
#include "text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "lang.h"

namespace art {
namespace {

// Debian packages: fonts-noto-core, fonts-noto-cjk, fonts-dejavu-core.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    nullptr,
};

// A translated line of several words that would come out smaller than this share of its size is
// tried wrapped at its spaces.
constexpr double kWrapBelow = 0.72;

// Set by initFonts and read unchecked in makeLayout.
PangoFontMap* gFontMap = nullptr;
cairo_font_options_t* gFontOptions = nullptr;

// Families are listed in order of preference: characters missing from the first are looked up in
// the next. The CJK names differ by region because one Han character can have different shapes in
// Korean, Japanese and Chinese.
const char* family(Script s) {
    switch (s) {
        case Script::Latin:
            return "Noto Sans,DejaVu Sans";
        case Script::Korean:
            return "Noto Sans CJK KR,Noto Sans";
        case Script::Japanese:
            return "Noto Sans CJK JP,Noto Sans";
        case Script::ChineseTW:
            return "Noto Sans CJK TC,Noto Sans";
        case Script::ChineseCN:
            return "Noto Sans CJK SC,Noto Sans";
        case Script::Thai:
            return "Noto Sans Thai,Noto Sans";
        case Script::Devanagari:
            return "Noto Sans Devanagari,Noto Sans";
    }
    // Reached only by a value outside the enum. Leaving out a default case lets compilers warn
    // when a new Script isn't handled above.
    return "Noto Sans";
}

// Fallback language tags for a script that isn't the label language's own; shapingLanguage makes
// that choice. The tag can affect which glyph forms the shaper picks.
const char* language(Script s) {
    switch (s) {
        case Script::Latin:
            return "en";
        case Script::Korean:
            return "ko";
        case Script::Japanese:
            return "ja";
        case Script::ChineseTW:
            return "zh-tw";
        case Script::ChineseCN:
            return "zh-cn";
        case Script::Thai:
            return "th";
        case Script::Devanagari:
            return "hi";
    }
    return "en";
}

// The script a style draws in: a Latin style takes the current label language's script, so that a
// translated label gets its own fonts; a style that names another script keeps it.
Script scriptOf(const TextStyle& st) {
    return st.script == Script::Latin ? labelLanguage().script : st.script;
}

// The language pango shapes for: the label language's own when its script is the one drawn.
const char* shapingLanguage(Script s) {
    // Several languages share Script::Latin, so language(s) alone would shape them all as "en".
    return s == labelLanguage().script ? labelLanguage().pangoLanguage : language(s);
}

// The caller owns the returned layout and must unref it. A null cr gives a layout for measuring
// only, and a wrapWidth of 0 leaves lines unbroken except at line breaks in the text.
PangoLayout* makeLayout(cairo_t* cr, const std::string& utf8, const TextStyle& st, double px,
                        double wrapWidth) {
    const Script script = scriptOf(st);
    PangoContext* ctx = pango_font_map_create_context(gFontMap);
    pango_cairo_context_set_font_options(ctx, gFontOptions);
    pango_context_set_language(ctx, pango_language_from_string(shapingLanguage(script)));
    // Takes over the transformation of cr, so that the text is measured under the same conditions
    // as it is painted.
    if (cr) pango_cairo_update_context(cr, ctx);
    PangoLayout* layout = pango_layout_new(ctx);
    // The layout holds its own reference to the context, so this one can go.
    g_object_unref(ctx);

    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, family(script));
    pango_font_description_set_weight(fd, st.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in device units, not points, so the font resolution doesn't alter it.
    // Pango counts in 1/1024 units: 24 px becomes 24576.
    pango_font_description_set_absolute_size(fd, px * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);

    if (st.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(
            attrs, pango_attr_letter_spacing_new(static_cast<int>(st.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(layout, utf8.c_str(), -1);
    const PangoAlignment a = st.align == Align::Left    ? PANGO_ALIGN_LEFT
                             : st.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                        : PANGO_ALIGN_CENTER;
    pango_layout_set_alignment(layout, a);
    if (wrapWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(wrapWidth * PANGO_SCALE));
        // Breaks fall only between words, so a single long word can stick out past the width; fit
        // notices this from the ink and shrinks the text.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        if (st.lineSpacing != 1.0) pango_layout_set_line_spacing(layout, static_cast<float>(st.lineSpacing));
    }
    return layout;
}

// Plain handle without a destructor: whoever holds it must unref the layout once. The rectangles
// are in Pango units, px in pixels.
struct Fitted {
    PangoLayout* layout = nullptr;
    PangoRectangle ink{}, logical{};
    double px = 0;
};

// Shrinks until the text fits the box (both ways); wrapped text keeps its width and shrinks by height.
// `strict` fits the glyphs' ink as well as the logical box and counts the outline on both sides (the
// English art was laid out without that and keeps its sizes).
Fitted fit(cairo_t* cr, const std::string& utf8, Rect box, const TextStyle& st, bool strict) {
    // drawText paints an outline that reaches outlineWidth beyond the glyphs on each side. With a
    // width of 3, strict reserves 6 and the other mode 3.
    const double outline = strict ? 2 * st.outlineWidth : st.outlineWidth;
    Fitted f;
    f.px = st.px;
    // Bounds the search to 60 sizes, the last about 5% of st.px. If none fits, the last layout is
    // still returned, so callers get a layout in either case.
    for (int attempt = 0; attempt < 60; ++attempt) {
        if (f.layout) g_object_unref(f.layout);
        f.layout = makeLayout(cr, utf8, st, f.px, st.wrap ? box.w : 0);
        pango_layout_get_extents(f.layout, &f.ink, &f.logical);
        const int across = st.wrap  ? f.ink.width
                           : strict ? std::max(f.ink.width, f.logical.width)
                                    : f.logical.width;
        const double w = static_cast<double>(across) / PANGO_SCALE + outline;
        const double h =
            static_cast<double>(st.inkCenter ? f.ink.height : f.logical.height) / PANGO_SCALE + outline;
        if (w <= box.w && h <= box.h) break;
        // Each miss takes off 5%: 24, 22.8, 21.66 and so on. The layout is rebuilt each time
        // because wrapped lines may break elsewhere at a smaller size.
        f.px *= 0.95;
    }
    return f;
}

// The bounding box, in device pixels, of a user-space rectangle.
void deviceBox(cairo_t* cr, double x, double y, double w, double h, double out[4]) {
    // All four corners are transformed, as under a rotation any of them can be the extreme one. A
    // 10 by 20 box turned a quarter becomes 20 wide and 10 high. The result is x, y, width,
    // height.
    double xs[4] = {x, x + w, x, x + w}, ys[4] = {y, y, y + h, y + h};
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]);
        y0 = std::min(y0, ys[i]);
        x1 = std::max(x1, xs[i]);
        y1 = std::max(y1, ys[i]);
    }
    out[0] = x0;
    out[1] = y0;
    out[2] = x1 - x0;
    out[3] = y1 - y0;
}

}  // namespace

void initFonts() {
    // A fresh configuration knows no system fonts, so only the files added below can be matched.
    FcConfig* cfg = FcConfigCreate();
    for (const char* const* f = kFontFiles; *f; ++f) {
        struct stat sb;
        if (stat(*f, &sb) != 0 || !FcConfigAppFontAddFile(cfg, reinterpret_cast<const FcChar8*>(*f))) {
            std::fprintf(stderr,
                         "%s:%d: font file missing: %s (install fonts-noto-core, fonts-noto-cjk, "
                         "fonts-dejavu-core)\n",
                         __FILE__, __LINE__, *f);
            std::exit(1);
        }
    }
    // The FreeType backend is requested explicitly because the fontconfig cast on the next line
    // needs that kind of map.
    gFontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(gFontMap), cfg);
    // The font map keeps its own reference to the configuration.
    FcConfigDestroy(cfg);
    gFontOptions = cairo_font_options_create();
    cairo_font_options_set_antialias(gFontOptions, CAIRO_ANTIALIAS_GRAY);
    // Without hinting, outlines and advances aren't snapped to the pixel grid, so text scales
    // evenly while fit tries sizes.
    cairo_font_options_set_hint_style(gFontOptions, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(gFontOptions, CAIRO_HINT_METRICS_OFF);
}

// The list ends with a nullptr, which is how a caller finds its end.
const char* const* fontFiles() {
    return kFontFiles;
}

// Expects the untranslated label, since say is applied here as in drawText. The style's wrap flag
// is ignored and the logical width is returned, without any outline.
double textWidth(const std::string& utf8, TextStyle style) {
    PangoLayout* layout = makeLayout(nullptr, say(utf8), style, style.px, 0);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

double drawText(cairo_t* cr, const std::string& english, Rect box, TextStyle st) {
    DrawnLabel record{};
    const std::string utf8 = say(english, &record.key);
    // A translation identical to the English counts as untranslated and keeps the looser fit.
    const bool translated = utf8 != english;
    Fitted f = fit(cr, utf8, box, st, translated);
    // A translated line that would shrink far below its size is wrapped instead when that is larger.
    if (!st.wrap && translated && f.px < st.px * kWrapBelow && utf8.find(' ') != std::string::npos) {
        // For a 24 px label this is tried once the single line drops below 17.28 px. The tighter
        // line spacing leaves more of the box height for larger letters.
        TextStyle wrapped = st;
        wrapped.wrap = true;
        wrapped.lineSpacing = 0.85;
        Fitted g = fit(cr, utf8, box, wrapped, translated);
        // Wrapping must gain size and really break the line; otherwise the single-line result
        // stays. One of the two layouts is released either way, leaving one to unref at the end.
        if (g.px > f.px && pango_layout_get_line_count(g.layout) > 1) {
            g_object_unref(f.layout);
            f = g;
            // Placement below reads st.wrap, so the style has to change along with the layout.
            st = wrapped;
        } else {
            g_object_unref(g.layout);
        }
    }
    PangoLayout* layout = f.layout;
    const PangoRectangle ink = f.ink, logical = f.logical;
    const double px = f.px;
    const double inkX = static_cast<double>(ink.x) / PANGO_SCALE,
                 inkW = static_cast<double>(ink.width) / PANGO_SCALE;
    const double logX = static_cast<double>(logical.x) / PANGO_SCALE;
    const double logW = static_cast<double>(logical.width) / PANGO_SCALE;
    const double top = st.inkCenter ? static_cast<double>(ink.y) / PANGO_SCALE
                                    : static_cast<double>(logical.y) / PANGO_SCALE;
    const double height = st.inkCenter ? static_cast<double>(ink.height) / PANGO_SCALE
                                       : static_cast<double>(logical.height) / PANGO_SCALE;
    double x;
    if (st.wrap && translated) {
        x = box.x + (box.w - inkW) / 2 - inkX;  // the lines' ink as one block in the middle
    } else if (st.wrap) {
        x = box.x;  // pango aligns lines inside the wrap width
    } else {
        // The glyphs don't start exactly at the layout origin, so their offset is subtracted.
        // Centring 60 px of ink with offset 2 in a box at 10, 100 wide, gives x = 10 + 20 - 2 =
        // 28, and the ink starts at 30.
        const double left = st.inkCenter ? inkX : logX;
        const double width = st.inkCenter ? inkW : logW;
        x = st.align == Align::Left    ? box.x - left
            : st.align == Align::Right ? box.x + box.w - width - left
                                       : box.x + (box.w - width) / 2 - left;
    }
    const double y = box.y + (box.h - height) / 2 - top;

    record.text = utf8;
    record.px = px;
    record.wantedPx = st.px;
    record.unknownGlyphs = pango_layout_get_unknown_glyphs_count(layout);
    // Both boxes are stored in device pixels, so labels drawn under different transformations can
    // be compared. The ink box includes the outline.
    deviceBox(cr, box.x, box.y, box.w, box.h, record.box);
    const double o = st.outlineWidth;
    deviceBox(cr, x + inkX - o, y + static_cast<double>(ink.y) / PANGO_SCALE - o, inkW + 2 * o,
              static_cast<double>(ink.height) / PANGO_SCALE + 2 * o, record.ink);
    noteLabel(record);

    cairo_save(cr);
    cairo_move_to(cr, x, y);
    if (st.outlineWidth > 0) {
        pango_cairo_layout_path(cr, layout);
        setColor(cr, st.outline);
        // The stroke is centred on the glyph edge, so half of it falls inside the letters and is
        // covered by the fill painted afterwards. A doubled width leaves the full outlineWidth
        // visible.
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        // Stroking clears the path and with it the current point, which the fill needs again.
        cairo_move_to(cr, x, y);
    }
    setColor(cr, st.color);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
    return px;
}

}  // namespace art
