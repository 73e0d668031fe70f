#include "engine/platform/headless/SoftwareRaster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::raster {

namespace {

constexpr unsigned kFull = 255;
constexpr int kFixedBits = 1;  // half-pixel vertex precision
// Larger triangles are left to the rasteriser: their texel steps would not fit the 32-bit walk.
constexpr int64_t kMaxArea = int64_t(1) << 30;

unsigned mul(unsigned a, unsigned b) {
    return a * b / kFull;
}

struct Rgba {
    unsigned r, g, b, a;
};
Rgba unpack(uint32_t p) {
    return {p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff, p >> 24};
}
uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a) {
    return r | g << 8 | b << 16 | a << 24;
}

// AB × AC
int cross(Point a, Point b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

bool topLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// The first and last x in [0, n) where w + x * step + bias >= 0; first > last when there is none.
void span(int64_t w, int64_t step, int bias, int n, int& first, int& last) {
    int64_t need = -int64_t(bias) - w;  // x * step >= need
    int64_t lo = 0, hi = n - 1;
    if (step > 0) {
        int64_t x = need <= 0 ? -((-need) / step) : (need + step - 1) / step;
        lo = std::max(lo, x);
    } else if (step < 0) {
        int64_t s = -step, lim = -need;  // x * s <= lim
        int64_t x = lim >= 0 ? lim / s : -((-lim + s - 1) / s);
        hi = std::min(hi, x);
    } else if (need > 0) {
        first = 1, last = 0;
        return;
    }
    first = int(std::max<int64_t>(lo, 0));
    last = int(std::min<int64_t>(hi, n - 1));
}

#if defined(__SSE2__)
// x / 255 in each 16-bit lane: (x × 0x8081) >> 23 for every 16-bit x.
inline __m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}
#endif

// inv × v / 255 for every v <= 255 and inv < 255 is (v × m) >> 16 with m = ceil(inv × 65536 / 255): the
// rounding stays below 1 / 255, the least fraction the quotient can have.
constexpr unsigned fillMultiplier(unsigned inv) {
    return (inv * 65536 + kFull - 1) / kFull;
}

}  // namespace

void solidFill(const Pixels& dst, int x, int y, int w, int h, Color4B c) {
    int x0 = std::max({x, 0, dst.clipX}), y0 = std::max({y, 0, dst.clipY});
    int x1 = std::min({x + w, dst.width, dst.clipX + dst.clipW}),
        y1 = std::min({y + h, dst.height, dst.clipY + dst.clipH});
    const uint32_t px = pack(c.r, c.g, c.b, c.a);
    for (int row = y0; row < y1 && x0 < x1; ++row)
        std::fill_n(dst.data + size_t(row) * size_t(dst.pitch) + x0, x1 - x0, px);
}

void blendFill(const Pixels& dst, int x, int y, int w, int h, Color4B c) {
    int x0 = std::max({x, 0, dst.clipX}), y0 = std::max({y, 0, dst.clipY});
    int x1 = std::min({x + w, dst.width, dst.clipX + dst.clipW}),
        y1 = std::min({y + h, dst.height, dst.clipY + dst.clipH});
    if (x0 >= x1 || y0 >= y1) return;
    // Each channel becomes inv × v / 255 + add: the same integers for every pixel.
    unsigned inv = kFull - c.a, add[4] = {mul(c.r, c.a), mul(c.g, c.a), mul(c.b, c.a), c.a};
    auto blendOne = [&](uint32_t d) {
        Rgba v = unpack(d);
        return pack(mul(inv, v.r) + add[0], mul(inv, v.g) + add[1], mul(inv, v.b) + add[2],
                    mul(inv, v.a) + add[3]);
    };
#if defined(__SSE2__)
    // Four pixels a step in 16-bit lanes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i adds = _mm_setr_epi16(short(add[0]), short(add[1]), short(add[2]), short(add[3]),
                                        short(add[0]), short(add[1]), short(add[2]), short(add[3]));
    const __m128i m = _mm_set1_epi16(short(fillMultiplier(inv)));
    auto half = [&](__m128i v) { return _mm_add_epi16(inv == kFull ? v : _mm_mulhi_epu16(v, m), adds); };
#endif
    for (int row = y0; row < y1; ++row) {
        uint32_t* p = dst.data + size_t(row) * size_t(dst.pitch);
        int col = x0;
#if defined(__SSE2__)
        for (; col + 4 <= x1; col += 4) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + col));
            __m128i lo = half(_mm_unpacklo_epi8(d, zero)), hi = half(_mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + col), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; col < x1; ++col) p[col] = blendOne(p[col]);
    }
}

namespace {
// One texel tinted and faded by c, blended over *out.
inline void blendTexel(uint32_t* out, uint32_t texel, Color4B c, bool modColor, bool modAlpha) {
    Rgba s = unpack(texel);
    if (modColor) s.r = mul(s.r, c.r), s.g = mul(s.g, c.g), s.b = mul(s.b, c.b);
    if (modAlpha) s.a = mul(s.a, c.a);
    if (s.a == 0) return;
    if (s.a == kFull) {
        *out = pack(s.r, s.g, s.b, s.a);
        return;
    }
    s.r = mul(s.r, s.a), s.g = mul(s.g, s.a), s.b = mul(s.b, s.a);
    Rgba d = unpack(*out);
    unsigned inv = kFull - s.a;
    *out = pack(s.r + inv * d.r / kFull, s.g + inv * d.g / kFull, s.b + inv * d.b / kFull,
                s.a + inv * d.a / kFull);
}
}  // namespace

namespace {
// The part of the screen a copy of src to (x, y) covers, inside the clip; false when none.
bool copyArea(const Pixels& dst, const SourcePixels& src, int x, int y, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::max({x, 0, dst.clipX}), y0 = std::max({y, 0, dst.clipY});
    x1 = std::min({x + src.width, dst.width, dst.clipX + dst.clipW}),
    y1 = std::min({y + src.height, dst.height, dst.clipY + dst.clipH});
    return x0 < x1 && y0 < y1;
}

// One texel blended over d as the plain blended copy does: transparent texels leave d, opaque ones
// replace it, others give s × a / 256 + d × (255 - a) / 256 per channel with the source's alpha as 255.
inline uint32_t alphaTexel(uint32_t s, uint32_t d) {
    unsigned a = s >> 24;
    if (a == 0) return d;
    if (a == kFull) return s;
    unsigned inv = kFull - a;
    Rgba sv = unpack(s), dv = unpack(d);
    return pack(((sv.r * a) >> 8) + ((dv.r * inv) >> 8), ((sv.g * a) >> 8) + ((dv.g * inv) >> 8),
                ((sv.b * a) >> 8) + ((dv.b * inv) >> 8), ((kFull * a) >> 8) + ((dv.a * inv) >> 8));
}

#if defined(__SSE2__)
// Each pixel's alpha spread over its four 16-bit lanes.
inline __m128i spreadAlpha(__m128i v) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
const __m128i kAlphaLanes = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
const __m128i kColorLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
constexpr int kAllLanes = 0xffff;  // a movemask with every byte set

// Four pixels of alphaTexel.
inline __m128i alphaFour(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(short(kFull));
    auto half = [&](__m128i sv, __m128i dv) {
        __m128i a = spreadAlpha(sv);
        sv = _mm_or_si128(_mm_and_si128(sv, kColorLanes), kAlphaLanes);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sv, a), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(dv, _mm_sub_epi16(full, a)), 8));
    };
    __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                     half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    __m128i a = _mm_srli_epi32(s, 24);
    __m128i clear = _mm_cmpeq_epi32(a, _mm_setzero_si128()), solid = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
    mixed = _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, mixed));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
}

// Four pixels of blendTexel, tinted and faded by the lanes of tint (r g b a twice).
inline __m128i blendFour(__m128i s, __m128i d, __m128i tint) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(short(kFull));
    auto half = [&](__m128i sv, __m128i dv) {
        sv = div255(_mm_mullo_epi16(sv, tint));
        __m128i a = spreadAlpha(sv);
        // Colours times alpha, alpha kept: the alpha lane is multiplied by 255.
        __m128i m = _mm_or_si128(_mm_and_si128(a, kColorLanes), kAlphaLanes);
        return _mm_add_epi16(div255(_mm_mullo_epi16(sv, m)),
                             div255(_mm_mullo_epi16(dv, _mm_sub_epi16(full, a))));
    };
    return _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                            half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
}
#endif
}  // namespace

void blendCopy(const Pixels& dst, const SourcePixels& src, int x, int y, Color4B c) {
    int x0, y0, x1, y1;
    if (!copyArea(dst, src, x, y, x0, y0, x1, y1)) return;
    bool modColor = c.r != kFull || c.g != kFull || c.b != kFull, modAlpha = c.a != kFull;
#if defined(__SSE2__)
    const __m128i tint = _mm_setr_epi16(short(c.r), short(c.g), short(c.b), short(c.a), short(c.r),
                                        short(c.g), short(c.b), short(c.a));
#endif
    for (int row = y0; row < y1; ++row) {
        uint32_t* out = dst.data + size_t(row) * size_t(dst.pitch);
        const uint32_t* in = src.data + size_t(row - y) * size_t(src.pitch) - x;
        int col = x0;
#if defined(__SSE2__)
        // Tinting and fading by 255 leave a texel as it is, and so do transparent texels' blends: one
        // formula serves every texel.
        for (; col + 4 <= x1; col += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + col));
            __m128i* o = reinterpret_cast<__m128i*>(out + col);
            _mm_storeu_si128(o, blendFour(s, _mm_loadu_si128(o), tint));
        }
#endif
        for (; col < x1; ++col) blendTexel(out + col, in[col], c, modColor, modAlpha);
    }
}

void alphaCopy(const Pixels& dst, const SourcePixels& src, int x, int y) {
    int x0, y0, x1, y1;
    if (!copyArea(dst, src, x, y, x0, y0, x1, y1)) return;
    for (int row = y0; row < y1; ++row) {
        uint32_t* out = dst.data + size_t(row) * size_t(dst.pitch);
        const uint32_t* in = src.data + size_t(row - y) * size_t(src.pitch) - x;
        int col = x0;
#if defined(__SSE2__)
        // Four transparent texels leave the screen as it is, four opaque ones replace it.
        for (; col + 4 <= x1; col += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + col));
            __m128i* o = reinterpret_cast<__m128i*>(out + col);
            __m128i a = _mm_srli_epi32(s, 24);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == kAllLanes) continue;
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == kAllLanes) {
                _mm_storeu_si128(o, s);
                continue;
            }
            _mm_storeu_si128(o, alphaFour(s, _mm_loadu_si128(o)));
        }
#endif
        for (; col < x1; ++col) out[col] = alphaTexel(in[col], out[col]);
    }
}

void plainCopy(const Pixels& dst, const SourcePixels& src, int x, int y) {
    int x0, y0, x1, y1;
    if (!copyArea(dst, src, x, y, x0, y0, x1, y1)) return;
    for (int row = y0; row < y1; ++row)
        std::memcpy(dst.data + size_t(row) * size_t(dst.pitch) + x0,
                    src.data + size_t(row - y) * size_t(src.pitch) + (x0 - x), size_t(x1 - x0) * 4);
}

void tintCopy(const Pixels& dst, const SourcePixels& src, int x, int y, Color4B c) {
    int x0, y0, x1, y1;
    if (!copyArea(dst, src, x, y, x0, y0, x1, y1)) return;
    const bool modAlpha = c.a != kFull;
    for (int row = y0; row < y1; ++row) {
        uint32_t* out = dst.data + size_t(row) * size_t(dst.pitch);
        const uint32_t* in = src.data + size_t(row - y) * size_t(src.pitch) - x;
        for (int col = x0; col < x1; ++col) {
            Rgba t = unpack(in[col]);
            out[col] = pack(mul(t.r, c.r), mul(t.g, c.g), mul(t.b, c.b), modAlpha ? mul(t.a, c.a) : t.a);
        }
    }
}

namespace {
// Texture coordinates interpolate up to their maximum included: the maximum is pulled in by one.
void pullInMaxima(Point& s0, Point& s1, Point& s2) {
    int maxX = std::max({s0.x, s1.x, s2.x}), minX = std::min({s0.x, s1.x, s2.x});
    int maxY = std::max({s0.y, s1.y, s2.y}), minY = std::min({s0.y, s1.y, s2.y});
    for (Point* s : {&s0, &s1, &s2}) {
        if (maxX > minX && s->x == maxX) --s->x;
        if (maxY > minY && s->y == maxY) --s->y;
    }
}

// Whether every texel the triangle with texture corners s0, s1, s2 samples lies in src.
bool samplesWithin(const SourcePixels& src, Point s0, Point s1, Point s2) {
    pullInMaxima(s0, s1, s2);
    return std::min({s0.x, s1.x, s2.x}) >= src.x && std::min({s0.y, s1.y, s2.y}) >= src.y &&
           std::max({s0.x, s1.x, s2.x}) < src.x + src.width &&
           std::max({s0.y, s1.y, s2.y}) < src.y + src.height;
}

// floor(n / d) for d > 0: quotient and remainder.
struct Quotient {
    int64_t q, r;
};
inline Quotient divideFloor(int64_t n, int64_t d) {
    int64_t q = n / d - ((n % d != 0) && ((n < 0) != (d < 0)) ? 1 : 0);
    return {q, n - q * d};
}

// A pixel's texel: its index v × pitch + u in the texels and the remainders of u and v (each a floor of a
// quotient by d), all in 32 bits. Stepping along the row adds a fixed amount to each, the remainders
// carrying into the index.
struct Walk {
    uint32_t at;
    int32_t ru, rv;
};
struct WalkStep {
    uint32_t at;     // wrapping
    int32_t ru, rv;  // remainders below d
};

// What one triangle's pixels need: the texels, the steps and the tint.
struct Sampler {
    const uint32_t* texels;
    int32_t pitch, d;
    WalkStep one, four;  // a pixel and four pixels
    Color4B c;
};

inline void advance(Walk& w, const WalkStep& s, const Sampler& sm) {
    w.at += s.at, w.ru += s.ru, w.rv += s.rv;
    int32_t cu = w.ru >= sm.d, cv = w.rv >= sm.d;
    w.at += uint32_t(cu + cv * sm.pitch), w.ru -= cu * sm.d, w.rv -= cv * sm.d;
}

// One premultiplied texel over *out.
inline void blendPremultiplied(uint32_t* out, uint32_t texel) {
    unsigned a = texel >> 24;
    if (a == 0) return;
    if (a == kFull) {
        *out = texel;
        return;
    }
    Rgba s = unpack(texel), d = unpack(*out);
    unsigned inv = kFull - a;
    *out = pack(s.r + inv * d.r / kFull, s.g + inv * d.g / kFull, s.b + inv * d.b / kFull,
                s.a + inv * d.a / kFull);
}

// The pixels of one row: kTinted takes plain texels tinted and faded by the sampler's colour, otherwise
// the texels are premultiplied and drawn as they are.
template <bool kTinted>
void blendSpan(uint32_t* out, int n, Walk w, const Sampler& s) {
    bool modColor = s.c.r != kFull || s.c.g != kFull || s.c.b != kFull, modAlpha = s.c.a != kFull;
    auto fetch = [&] {
        uint32_t t = s.texels[w.at];
        advance(w, s.one, s);
        return t;
    };
    int x = 0;
#if defined(__SSE2__)
    if (n - x >= 4) {
        // Four pixels a step in 16-bit lanes, with the arithmetic of blendTexel: each channel becomes
        // s × a / 255 + (255 − a) × d / 255, which also leaves d as it is for a = 0 and gives s for
        // a = 255. The walks of the four pixels side by side, each stepped four pixels at a time.
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(short(kFull));
        const __m128i alphaBits = _mm_set1_epi32(int(0xff000000u));
        const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, short(kFull), 0, 0, 0, short(kFull));
        const __m128i colorLanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
        const __m128i tint = _mm_setr_epi16(short(s.c.r), short(s.c.g), short(s.c.b), short(s.c.a),
                                            short(s.c.r), short(s.c.g), short(s.c.b), short(s.c.a));
        auto blendHalf = [&](__m128i src, __m128i dst) {  // two pixels
            __m128i a;
            if (kTinted) {
                src = div255(_mm_mullo_epi16(src, tint));
                a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xff), 0xff);
                src = div255(_mm_mullo_epi16(src, _mm_or_si128(_mm_and_si128(a, colorLanes), alphaLanes)));
            } else {
                a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xff), 0xff);
            }
            return _mm_add_epi16(src, div255(_mm_mullo_epi16(dst, _mm_sub_epi16(full, a))));
        };

        alignas(16) int32_t lanes[3][4];
        for (int i = 0; i < 4; ++i) {
            lanes[0][i] = int32_t(w.at), lanes[1][i] = w.ru, lanes[2][i] = w.rv;
            advance(w, s.one, s);
        }
        auto load = [&](int k) { return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[k])); };
        __m128i at4 = load(0), ru = load(1), rv = load(2);
        const __m128i dAt = _mm_set1_epi32(int32_t(s.four.at)), dRu = _mm_set1_epi32(s.four.ru),
                      dRv = _mm_set1_epi32(s.four.rv);
        const __m128i d = _mm_set1_epi32(s.d), dBelow = _mm_set1_epi32(s.d - 1),
                      pitch = _mm_set1_epi32(s.pitch);
        for (; x + 4 <= n; x += 4) {
            alignas(16) uint32_t at[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(at), at4);
            at4 = _mm_add_epi32(at4, dAt), ru = _mm_add_epi32(ru, dRu), rv = _mm_add_epi32(rv, dRv);
            __m128i cu = _mm_cmpgt_epi32(ru, dBelow), cv = _mm_cmpgt_epi32(rv, dBelow);
            at4 = _mm_add_epi32(_mm_sub_epi32(at4, cu), _mm_and_si128(cv, pitch));
            ru = _mm_sub_epi32(ru, _mm_and_si128(cu, d)), rv = _mm_sub_epi32(rv, _mm_and_si128(cv, d));

            __m128i src = _mm_setr_epi32(int(s.texels[at[0]]), int(s.texels[at[1]]), int(s.texels[at[2]]),
                                         int(s.texels[at[3]]));
            __m128i alpha = _mm_and_si128(src, alphaBits);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;
            __m128i* to = reinterpret_cast<__m128i*>(out + x);
            if ((!kTinted || (!modColor && !modAlpha)) &&
                _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) == 0xffff) {
                _mm_storeu_si128(to, src);
                continue;
            }
            __m128i dst = _mm_loadu_si128(to);
            __m128i lo = blendHalf(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
            __m128i hi = blendHalf(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
            _mm_storeu_si128(to, _mm_packus_epi16(lo, hi));
        }
        // The rest goes on from the first lane's walk.
        w = {uint32_t(_mm_cvtsi128_si32(at4)), _mm_cvtsi128_si32(ru), _mm_cvtsi128_si32(rv)};
    }
#endif
    for (; x < n; ++x) {
        if (kTinted)
            blendTexel(out + x, fetch(), s.c, modColor, modAlpha);
        else
            blendPremultiplied(out + x, fetch());
    }
}

}  // namespace

void premultiply(uint32_t* texels, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        Rgba t = unpack(texels[i]);
        texels[i] = pack(mul(t.r, t.a), mul(t.g, t.a), mul(t.b, t.a), t.a);
    }
}

bool samplesDirectly(const SourcePixels& src, Point d0, Point d1, Point d2, Point s0, Point s1, Point s2) {
    if (!samplesWithin(src, s0, s1, s2)) return false;
    pullInMaxima(s0, s1, s2);
    // The rasteriser keeps s2 × area in 32 bits: beyond that its texels wrap, and it is left to it.
    int64_t area = std::abs(int64_t(cross(d0, d1, d2.x, d2.y)));
    return area < kMaxArea && int64_t(s2.x) * area <= INT32_MAX && int64_t(s2.y) * area <= INT32_MAX &&
           int64_t(src.height) * src.pitch <= INT32_MAX;
}

namespace {
// A triangle (corners in half pixels) set up as the rasteriser walks it: its bounding box in whole pixels,
// cut to the screen and the clip, and the edge weights of the box's first pixel centre with their steps.
struct TriangleRows {
    int bx, by, bw, bh;
    int step0x, step1x, step2x, step0y, step1y, step2y;
    int w0Row, w1Row, w2Row, bias0, bias1, bias2;
};

// False when the triangle covers no pixel of the screen.
bool setUpRows(const Pixels& dst, Point d0, Point d1, Point d2, TriangleRows& t) {
    int area = cross(d0, d1, d2.x, d2.y);
    if (area == 0) return false;
    int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    int bx = minX >> kFixedBits, by = minY >> kFixedBits;
    int bw = (maxX - minX) >> kFixedBits, bh = (maxY - minY) >> kFixedBits;
    if (bw <= 0 || bh <= 0) return false;
    int cx0 = std::max({bx, 0, dst.clipX}), cy0 = std::max({by, 0, dst.clipY});
    int cx1 = std::min({bx + bw, dst.width, dst.clipX + dst.clipW});
    int cy1 = std::min({by + bh, dst.height, dst.clipY + dst.clipH});
    t.bx = cx0, t.by = cy0, t.bw = cx1 - cx0, t.bh = cy1 - cy0;
    if (t.bw <= 0 || t.bh <= 0) return false;

    bool clockwise = area > 0;
    int sign = clockwise ? 1 : -1;
    t.step0x = sign * ((d1.y - d2.y) << kFixedBits), t.step1x = sign * ((d2.y - d0.y) << kFixedBits),
    t.step2x = sign * ((d0.y - d1.y) << kFixedBits);
    t.step0y = sign * ((d2.x - d1.x) << kFixedBits), t.step1y = sign * ((d0.x - d2.x) << kFixedBits),
    t.step2y = sign * ((d1.x - d0.x) << kFixedBits);
    int px = (t.bx << kFixedBits) + (1 << kFixedBits) / 2, py = (t.by << kFixedBits) + (1 << kFixedBits) / 2;
    t.w0Row = sign * cross(d1, d2, px, py), t.w1Row = sign * cross(d2, d0, px, py),
    t.w2Row = sign * cross(d0, d1, px, py);
    t.bias0 = topLeft(d1, d2, clockwise) ? 0 : -1, t.bias1 = topLeft(d2, d0, clockwise) ? 0 : -1,
    t.bias2 = topLeft(d0, d1, clockwise) ? 0 : -1;
    return true;
}

// Calls row(y, first, last, w0, w1) for each row of the box the triangle covers: the pixels first to
// last of the box's row y (counted from its top-left), with the first pixel's edge weights w0 and w1.
template <typename Row>
void eachRow(TriangleRows t, Row&& row) {
    for (int y = 0; y < t.bh; ++y, t.w0Row += t.step0y, t.w1Row += t.step1y, t.w2Row += t.step2y) {
        int first = 0, last = t.bw - 1, f, l;
        span(t.w0Row, t.step0x, t.bias0, t.bw, f, l), first = std::max(first, f), last = std::min(last, l);
        span(t.w1Row, t.step1x, t.bias1, t.bw, f, l), first = std::max(first, f), last = std::min(last, l);
        span(t.w2Row, t.step2x, t.bias2, t.bw, f, l), first = std::max(first, f), last = std::min(last, l);
        if (first > last) continue;
        row(y, first, last, int64_t(t.w0Row) + int64_t(first) * t.step0x,
            int64_t(t.w1Row) + int64_t(first) * t.step1x);
    }
}
}  // namespace

bool blendTriangle(const Pixels& dst, const SourcePixels& src, Point d0, Point d1, Point d2, Point s0,
                   Point s1, Point s2, Color4B c) {
    if (!samplesDirectly(src, d0, d1, d2, s0, s1, s2)) return false;
    if (src.premultiplied && (c.r != kFull || c.g != kFull || c.b != kFull || c.a != kFull)) return false;
    TriangleRows t;
    if (!setUpRows(dst, d0, d1, d2, t)) return true;
    pullInMaxima(s0, s1, s2);
    const int area = std::abs(cross(d0, d1, d2.x, d2.y));

    // A texel coordinate is (w0 × (s0 − s2) + w1 × (s1 − s2) + s2 × area) / area rounded towards zero,
    // with w0, w1 the edge weights of the pixel's centre; inside the triangle it is never negative, so
    // its floor, stepped along the row.
    int s20x = s0.x - s2.x, s21x = s1.x - s2.x, s20y = s0.y - s2.y, s21y = s1.y - s2.y;
    int64_t s2AreaX = int64_t(s2.x - src.x) * area, s2AreaY = int64_t(s2.y - src.y) * area;
    int64_t stepNx = int64_t(t.step0x) * s20x + int64_t(t.step1x) * s21x;
    int64_t stepNy = int64_t(t.step0x) * s20y + int64_t(t.step1x) * s21y;
    // Texel steps of one and of four pixels.
    auto stepOf = [&](int pixels) {
        Quotient u = divideFloor(stepNx * pixels, area), v = divideFloor(stepNy * pixels, area);
        return WalkStep{uint32_t(v.q * src.pitch + u.q), int32_t(u.r), int32_t(v.r)};
    };
    Sampler sampler{src.data, src.pitch, area, stepOf(1), stepOf(4), c};
    bool tinted = !src.premultiplied;

    eachRow(t, [&](int y, int first, int last, int64_t w0, int64_t w1) {
        Quotient u = divideFloor(w0 * s20x + w1 * s21x + s2AreaX, area);
        Quotient v = divideFloor(w0 * s20y + w1 * s21y + s2AreaY, area);
        Walk walk{uint32_t(v.q * src.pitch + u.q), int32_t(u.r), int32_t(v.r)};
        uint32_t* out = dst.data + size_t(t.by + y) * size_t(dst.pitch) + t.bx + first;
        if (tinted)
            blendSpan<true>(out, last - first + 1, walk, sampler);
        else
            blendSpan<false>(out, last - first + 1, walk, sampler);
    });
    return true;
}

bool fillsDirectly(Point d0, Point d1, Point d2, Color4B c) {
    if (c.a != kFull) return false;
    // Beyond this many half pixels the rasteriser's 32-bit edge weights may wrap: left to it.
    constexpr int kFar = 1 << 14;
    for (Point d : {d0, d1, d2})
        if (std::abs(d.x) >= kFar || std::abs(d.y) >= kFar) return false;
    return true;
}

bool fillTriangle(const Pixels& dst, Point d0, Point d1, Point d2, Color4B c) {
    if (!fillsDirectly(d0, d1, d2, c)) return false;
    TriangleRows t;
    if (!setUpRows(dst, d0, d1, d2, t)) return true;
    const uint32_t px = pack(c.r, c.g, c.b, c.a);
    eachRow(t, [&](int y, int first, int last, int64_t, int64_t) {
        std::fill_n(dst.data + size_t(t.by + y) * size_t(dst.pitch) + t.bx + first, last - first + 1, px);
    });
    return true;
}

}  // namespace engine::raster
