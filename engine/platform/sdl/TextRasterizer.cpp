#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// Families tried, in order, for characters the asked-for font lacks.
const char* const kFallbackFamilies[] = {"Noto Sans",        "DejaVu Sans",    "Noto Sans CJK KR",
                                         "Noto Sans CJK JP", "Noto Sans Thai", "Noto Sans Devanagari",
                                         "Noto Sans Symbols"};

// The default face, used for an empty name and for a family this machine does not have.
constexpr const char* kDefaultFamily = "Noto Sans";

// The file of an installed family. A family that is not installed gives the default face rather than
// a look-alike (fontconfig would offer a monospace face for "Courier", say), as a phone's system fonts do.
std::string fontFileFor(const std::string& family) {
    static std::map<std::string, std::string> cache;
    auto it = cache.find(family);
    if (it != cache.end()) return it->second;
    std::string path;
    const std::string wanted = family.empty() ? kDefaultFamily : family;
    if (FcInit()) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(wanted.c_str()));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        FcChar8* file = nullptr;
        FcChar8* matched = nullptr;
        bool same = match && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch &&
                    strcasecmp(reinterpret_cast<char*>(matched), wanted.c_str()) == 0;
        if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<char*>(file);
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pat);
    }
    if (path.empty() && wanted != kDefaultFamily) path = fontFileFor(kDefaultFamily);
    return cache[family] = path;
}

// Guards the open fonts and SDL_ttf, which is not thread-safe.
std::mutex g_textMutex;
std::map<std::pair<std::string, int>, TTF_Font*> g_fonts;  // by file and size; closed by releaseFonts

TTF_Font* openFont(const std::string& path, int size) {
    if (path.empty()) return nullptr;
    auto key = std::make_pair(path, size);
    auto it = g_fonts.find(key);
    if (it != g_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    return g_fonts[key] = f;
}

std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {  // invalid byte: shown as a replacement character
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80)
        out += char(cp);
    else if (cp < 0x800)
        out += char(0xC0 | (cp >> 6)), out += char(0x80 | (cp & 0x3F));
    else if (cp < 0x10000)
        out += char(0xE0 | (cp >> 12)), out += char(0x80 | ((cp >> 6) & 0x3F)),
            out += char(0x80 | (cp & 0x3F));
    else
        out += char(0xF0 | (cp >> 18)), out += char(0x80 | ((cp >> 12) & 0x3F)),
            out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
}

struct Run {
    TTF_Font* font;
    std::string text;
    int width = 0;
    // ISO 15924 tag handed to the shaper. Left unknown ("Zzzz", the library's default), HarfBuzz shapes
    // with its default shaper, which neither forms Devanagari conjuncts nor moves the vowel sign i
    // before its consonant; those scripts are named.
    const char* script = "Zzzz";
};

const char* scriptOf(uint32_t cp) {
    if (cp >= 0x0900 && cp <= 0x097F) return "Deva";
    if (cp >= 0x0E00 && cp <= 0x0E7F) return "Thai";
    return nullptr;
}

// The font is shared by every run drawn in it, so each run sets its own script before it is measured
// or drawn.
void useScript(const Run& r) {
    TTF_SetFontScriptName(r.font, r.script);
}

struct Line {
    std::vector<Run> runs;
    int width = 0;
};

class Shaper {
public:
    Shaper(const std::string& family, int size) {
        addFont(fontFileFor(family), size);
        for (const char* f : kFallbackFamilies) addFont(fontFileFor(f), size);
    }
    bool ok() const { return !fonts_.empty(); }
    TTF_Font* primary() const { return fonts_.front(); }
    TTF_Font* fontFor(uint32_t cp) const {
        if (cp == ' ' || cp == '\t') return fonts_.front();
        for (TTF_Font* f : fonts_)
            if (TTF_GlyphIsProvided32(f, cp)) return f;
        return fonts_.front();
    }
    // Combining marks stay with the character before them.
    static bool isMark(uint32_t cp) {
        return (cp >= 0x0300 && cp <= 0x036F) || cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) ||
               (cp >= 0x0E47 && cp <= 0x0E4E) || (cp >= 0x0900 && cp <= 0x0903) ||
               (cp >= 0x093A && cp <= 0x094F) || (cp >= 0x0951 && cp <= 0x0957) || cp == 0x0962 ||
               cp == 0x0963 || cp == 0x200D || cp == 0x200C;
    }
    Line layout(const std::vector<uint32_t>& cps) const {
        Line line;
        TTF_Font* cur = nullptr;
        for (uint32_t cp : cps) {
            TTF_Font* f = (isMark(cp) && cur) ? cur : fontFor(cp);
            if (f != cur || line.runs.empty()) {
                line.runs.push_back({f, ""});
                cur = f;
            }
            appendUtf8(line.runs.back().text, cp);
            if (const char* s = scriptOf(cp)) line.runs.back().script = s;
        }
        for (auto& r : line.runs) {
            useScript(r);
            int w = 0, h = 0;
            TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h);
            r.width = w;
            line.width += w;
        }
        return line;
    }
    int width(const std::vector<uint32_t>& cps) const { return layout(cps).width; }

private:
    void addFont(const std::string& path, int size) {
        TTF_Font* f = openFont(path, size);
        if (f && std::find(fonts_.begin(), fonts_.end(), f) == fonts_.end()) fonts_.push_back(f);
    }
    std::vector<TTF_Font*> fonts_;
};

// Breaks a paragraph into lines no wider than maxWidth: at spaces where possible, else between characters
// (scripts written without spaces).
std::vector<std::vector<uint32_t>> wrap(const Shaper& sh, const std::vector<uint32_t>& para, int maxWidth) {
    std::vector<std::vector<uint32_t>> lines;
    if (maxWidth <= 0 || sh.width(para) <= maxWidth) return {para};
    std::vector<uint32_t> cur;
    size_t i = 0;
    while (i < para.size()) {
        // Next word: up to and including a space.
        size_t j = i;
        while (j < para.size() && para[j] != ' ') ++j;
        if (j < para.size()) ++j;
        std::vector<uint32_t> word(para.begin() + long(i), para.begin() + long(j));
        std::vector<uint32_t> trial = cur;
        trial.insert(trial.end(), word.begin(), word.end());
        std::vector<uint32_t> trimmed = trial;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        if (sh.width(trimmed) <= maxWidth) {
            cur = trial;
        } else if (!cur.empty() && sh.width(word) <= maxWidth) {
            lines.push_back(cur);
            cur = word;
        } else {
            // Character by character.
            for (uint32_t cp : word) {
                std::vector<uint32_t> t = cur;
                t.push_back(cp);
                if (!cur.empty() && cp != ' ' && !Shaper::isMark(cp) && sh.width(t) > maxWidth) {
                    lines.push_back(cur);
                    cur = {cp};
                } else {
                    cur = t;
                }
            }
        }
        i = j;
    }
    if (!cur.empty()) lines.push_back(cur);
    for (auto& l : lines)
        while (!l.empty() && l.back() == ' ') l.pop_back();
    return lines;
}

void blitWhite(SDL_Surface* glyphs, Bitmap& out, int x0, int y0) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= out.height) continue;
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= out.width) continue;
            uint8_t a = row[x * 4 + 3];
            uint8_t* d = &out.pixels[(size_t(ty) * out.width + tx) * 4];
            d[0] = d[1] = d[2] = 255;
            d[3] = std::max(d[3], a);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

}  // namespace

void releaseFonts() {
    std::lock_guard<std::mutex> lock(g_textMutex);
    for (auto& [key, font] : g_fonts)
        if (font) TTF_CloseFont(font);
    g_fonts.clear();
    if (TTF_WasInit()) TTF_Quit();
    FcFini();  // its caches; the next lookup starts it again
}

size_t openFontCount() {
    std::lock_guard<std::mutex> lock(g_textMutex);
    size_t n = 0;
    for (auto& [key, font] : g_fonts) n += font != nullptr;
    return n;
}

bool rasterizeText(const std::string& utf8, const TextStyle& style, Bitmap& out) {
    std::lock_guard<std::mutex> lock(g_textMutex);
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    int size = std::max(1, int(std::lround(style.size)));
    Shaper sh(style.font, size);
    if (!sh.ok()) return false;

    int maxWidth = int(style.dimensions.width);
    std::vector<Line> lines;
    std::vector<uint32_t> para;
    auto flush = [&] {
        for (auto& l : wrap(sh, para, maxWidth)) lines.push_back(sh.layout(l));
        para.clear();
    };
    for (uint32_t cp : decodeUtf8(utf8)) {
        if (cp == '\n')
            flush();
        else if (cp != '\r')
            para.push_back(cp);
    }
    flush();

    // Lines are as tall as the tallest font they use: a fallback font (Hangul, Kana …) can rise above
    // the primary font, and its glyphs would otherwise be cut off at the top.
    int lineSkip = TTF_FontLineSkip(sh.primary());
    int ascent = TTF_FontAscent(sh.primary());
    for (auto& l : lines)
        for (auto& r : l.runs) {
            if (r.text.empty()) continue;
            int extra = std::max(0, TTF_FontAscent(r.font) - ascent);
            ascent += extra;
            lineSkip = std::max(lineSkip + extra, TTF_FontLineSkip(r.font));
        }
    int textW = 0;
    for (auto& l : lines) textW = std::max(textW, l.width);
    int textH = lineSkip * int(lines.size());
    out.width = maxWidth > 0 ? maxWidth : std::max(1, textW);
    out.height = style.dimensions.height > 0 ? int(style.dimensions.height) : std::max(1, textH);
    out.pixels.assign(size_t(out.width) * out.height * 4, 0);

    int top = style.vAlign == TextVAlign::Top      ? 0
              : style.vAlign == TextVAlign::Center ? (out.height - textH) / 2
                                                   : out.height - textH;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        int x = style.hAlign == TextHAlign::Left     ? 0
                : style.hAlign == TextHAlign::Center ? (out.width - l.width) / 2
                                                     : out.width - l.width;
        int baseline = top + int(i) * lineSkip + ascent;
        for (auto& r : l.runs) {
            if (r.text.empty()) continue;
            useScript(r);
            SDL_Surface* g = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (g) {
                blitWhite(g, out, x, baseline - TTF_FontAscent(r.font));
                SDL_FreeSurface(g);
            }
            x += r.width;
        }
    }
    return true;
}

}  // namespace engine
