#include "text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

PangoFontMap* gFontMap = nullptr;
cairo_font_options_t* gFontOptions = nullptr;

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
    return "Noto Sans";
}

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

PangoLayout* makeLayout(cairo_t* cr, const std::string& utf8, const TextStyle& st, double px,
                        double wrapWidth) {
    PangoContext* ctx = pango_font_map_create_context(gFontMap);
    pango_cairo_context_set_font_options(ctx, gFontOptions);
    pango_context_set_language(ctx, pango_language_from_string(language(st.script)));
    if (cr) pango_cairo_update_context(cr, ctx);
    PangoLayout* layout = pango_layout_new(ctx);
    g_object_unref(ctx);

    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, family(st.script));
    pango_font_description_set_weight(fd, st.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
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
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        if (st.lineSpacing != 1.0) pango_layout_set_line_spacing(layout, static_cast<float>(st.lineSpacing));
    }
    return layout;
}

}  // namespace

void initFonts() {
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
    gFontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(gFontMap), cfg);
    FcConfigDestroy(cfg);
    gFontOptions = cairo_font_options_create();
    cairo_font_options_set_antialias(gFontOptions, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(gFontOptions, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(gFontOptions, CAIRO_HINT_METRICS_OFF);
}

const char* const* fontFiles() {
    return kFontFiles;
}

double textWidth(const std::string& utf8, TextStyle style) {
    PangoLayout* layout = makeLayout(nullptr, utf8, style, style.px, 0);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

double drawText(cairo_t* cr, const std::string& utf8, Rect box, TextStyle st) {
    double px = st.px;
    PangoLayout* layout = nullptr;
    PangoRectangle ink, logical;
    // Shrink until the text fits the box (both ways); wrapped text keeps its width and shrinks by height.
    for (int attempt = 0; attempt < 60; ++attempt) {
        if (layout) g_object_unref(layout);
        layout = makeLayout(cr, utf8, st, px, st.wrap ? box.w : 0);
        pango_layout_get_extents(layout, &ink, &logical);
        const double w =
            static_cast<double>(st.wrap ? ink.width : logical.width) / PANGO_SCALE + st.outlineWidth;
        const double h =
            static_cast<double>(st.inkCenter ? ink.height : logical.height) / PANGO_SCALE + st.outlineWidth;
        if ((w <= box.w || st.wrap) && h <= box.h) break;
        px *= 0.95;
    }
    const double inkX = static_cast<double>(ink.x) / PANGO_SCALE,
                 inkW = static_cast<double>(ink.width) / PANGO_SCALE;
    const double logX = static_cast<double>(logical.x) / PANGO_SCALE;
    const double logW = static_cast<double>(logical.width) / PANGO_SCALE;
    const double top = st.inkCenter ? static_cast<double>(ink.y) / PANGO_SCALE
                                    : static_cast<double>(logical.y) / PANGO_SCALE;
    const double height = st.inkCenter ? static_cast<double>(ink.height) / PANGO_SCALE
                                       : static_cast<double>(logical.height) / PANGO_SCALE;
    double x;
    if (st.wrap) {
        x = box.x;  // pango aligns lines inside the wrap width
    } else {
        const double left = st.inkCenter ? inkX : logX;
        const double width = st.inkCenter ? inkW : logW;
        x = st.align == Align::Left    ? box.x - left
            : st.align == Align::Right ? box.x + box.w - width - left
                                       : box.x + (box.w - width) / 2 - left;
    }
    const double y = box.y + (box.h - height) / 2 - top;

    cairo_save(cr);
    cairo_move_to(cr, x, y);
    if (st.outlineWidth > 0) {
        pango_cairo_layout_path(cr, layout);
        setColor(cr, st.outline);
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_move_to(cr, x, y);
    }
    setColor(cr, st.color);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
    return px;
}

}  // namespace art
