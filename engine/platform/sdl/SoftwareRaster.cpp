/*
 * Draws on the CPU into a 32-bit pixel buffer: solid fills, blended and plain image copies, and
 * textured triangles. A drawing call cuts its area to the target and the clip rectangle before it
 * touches a pixel, then works row by row. With SSE2, fills and blended copies take four pixels a
 * step and leave the row's rest to the scalar code, so both must round alike or the seam would
 * show. Triangles are scalar: edge weights give each row's span, and quotients stepped along it
 * pick the texels. Pitches count pixels, not bytes, and nothing is kept between calls.
 */
#include "engine/platform/sdl/SoftwareRaster.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::raster {

namespace {

constexpr unsigned kFull = 255;
constexpr int kFixedBits = 1;  // half-pixel vertex precision

// Scales a by b / 255, rounded down: 128 × 128 gives 64, and a factor of 255 changes nothing.
unsigned mul(unsigned a, unsigned b) {
    return a * b / kFull;
}

struct Rgba {
    unsigned r, g, b, a;
};
Rgba unpack(uint32_t p) {
    return {p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff, p >> 24};
}
// Red is the lowest byte. Nothing is masked, so a channel above 255 would spill into the next one.
uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a) {
    return r | g << 8 | b << 16 | a << 24;
}

// AB × AC
int cross(Point a, Point b, int cx, int cy) {
    // Twice the signed area of the triangle. With y pointing down it is positive when the corners
    // run clockwise: (0,0), (4,0), (0,4) gives 16.
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Tells whether a pixel centre exactly on the edge a → b belongs to the triangle. Two triangles
// that share an edge run along it in opposite directions, so just one of them claims such pixels
// and none is blended twice or left out.
bool topLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// The first and last x in [0, n) where w + x * step + bias >= 0; first > last when there is none.
void span(int64_t w, int64_t step, int bias, int n, int& first, int& last) {
    int64_t need = -int64_t(bias) - w;  // x * step >= need
    int64_t lo = 0, hi = n - 1;
    if (step > 0) {
        // Division rounded up, since x must reach need: w = -5, step = 2, bias = -1 give need = 6
        // and x = 3, where the sum is exactly 0.
        int64_t x = need <= 0 ? -((-need) / step) : (need + step - 1) / step;
        lo = std::max(lo, x);
    } else if (step < 0) {
        int64_t s = -step, lim = -need;  // x * s <= lim
        // Division rounded down. A negative lim gives an x below 0, which leaves the span empty.
        int64_t x = lim >= 0 ? lim / s : -((-lim + s - 1) / s);
        hi = std::min(hi, x);
    } else if (need > 0) {
        first = 1, last = 0;
        return;
    }
    first = int(std::max<int64_t>(lo, 0));
    last = int(std::min<int64_t>(hi, n - 1));
}

// n / d rounded towards zero, stepped along a row without dividing per pixel.
class StepQuotient {
public:
    // d must be positive. Value and step are both split into a floored quotient and a remainder in
    // [0, d), so adding two remainders stays below 2d and next() needs one carry at most.
    StepQuotient(int64_t n, int64_t d, int64_t step) : d_(d) {
        q_ = floorDiv(n, d), r_ = n - q_ * d;
        dq_ = floorDiv(step, d), dr_ = step - dq_ * d;
    }
    // The floored quotient is one too low for a negative value with a remainder: -7 / 3 is held as
    // q = -3, r = 2 and read as -2.
    int value() const { return int(q_ + (q_ < 0 && r_ != 0 ? 1 : 0)); }
    void next() {
        q_ += dq_, r_ += dr_;
        if (r_ >= d_) r_ -= d_, ++q_;
    }

private:
    static int64_t floorDiv(int64_t n, int64_t d) {
        // C++ division cuts towards zero, so an inexact quotient of mixed signs is lowered by one.
        return n / d - ((n % d != 0) && ((n < 0) != (d < 0)) ? 1 : 0);
    }
    int64_t d_, q_, r_, dq_, dr_;
};

}  // namespace

void blendFill(const Pixels& dst, int x, int y, int w, int h, Color4B c) {
    int x0 = std::max({x, 0, dst.clipX}), y0 = std::max({y, 0, dst.clipY});
    int x1 = std::min({x + w, dst.width, dst.clipX + dst.clipW}),
        y1 = std::min({y + h, dst.height, dst.clipY + dst.clipH});
    if (x0 >= x1 || y0 >= y1) return;
    // Each channel becomes inv × v / 255 + add: the same integers for every pixel.
    unsigned inv = kFull - c.a, add[4] = {mul(c.r, c.a), mul(c.g, c.a), mul(c.b, c.a), c.a};
    // No sum passes 255, as add is at most c.a and the other term at most 255 - c.a. Red 200 at
    // alpha 128 over 100 gives 127 × 100 / 255 + 100 = 49 + 100 = 149.
    auto blendOne = [&](uint32_t d) {
        Rgba v = unpack(d);
        return pack(mul(inv, v.r) + add[0], mul(inv, v.g) + add[1], mul(inv, v.b) + add[2],
                    mul(inv, v.a) + add[3]);
    };
#if defined(__SSE2__)
    // Four pixels a step in 16-bit lanes; x / 255 == (x + 1 + (x >> 8)) >> 8 for every x <= 255 × 255.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), invs = _mm_set1_epi16(short(inv));
    const __m128i adds = _mm_setr_epi16(short(add[0]), short(add[1]), short(add[2]), short(add[3]),
                                        short(add[0]), short(add[1]), short(add[2]), short(add[3]));
    // Takes two pixels widened to 16 bits a channel. The largest product is 65025, and 65025 + 1 +
    // 254 = 65280 still fits an unsigned lane, so the division never wraps.
    auto half = [&](__m128i v) {
        __m128i m = _mm_mullo_epi16(v, invs);
        m = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, one), _mm_srli_epi16(m, 8)), 8);
        return _mm_add_epi16(m, adds);
    };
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
        // The last one to three pixels of the row, or the whole row without SSE2.
        for (; col < x1; ++col) p[col] = blendOne(p[col]);
    }
}

namespace {
// One texel tinted and faded by c, blended over *out.
inline void blendTexel(uint32_t* out, uint32_t texel, Color4B c, bool modColor, bool modAlpha) {
    Rgba s = unpack(texel);
    if (modColor) s.r = mul(s.r, c.r), s.g = mul(s.g, c.g), s.b = mul(s.b, c.b);
    // Fading comes before the tests below, so an opaque texel drawn with a lower c.a is blended
    // and not copied.
    if (modAlpha) s.a = mul(s.a, c.a);
    if (s.a == 0) return;
    if (s.a == kFull) {
        *out = pack(s.r, s.g, s.b, s.a);
        return;
    }
    // Each product is rounded down on its own before the sum; blendFour does the same, and merging
    // the two divisions would change results by one.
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
    // The corner never lies before (x, y), so row - y and x0 - x are valid offsets into the
    // source.
    x0 = std::max({x, 0, dst.clipX}), y0 = std::max({y, 0, dst.clipY});
    x1 = std::min({x + src.width, dst.width, dst.clipX + dst.clipW}),
    y1 = std::min({y + src.height, dst.height, dst.clipY + dst.clipH});
    return x0 < x1 && y0 < y1;
}

// One texel blended over d as the plain blended copy does: transparent texels leave d, opaque ones
// replace it, others give s × a / 256 + d × (255 - a) / 256 per channel with the source's alpha as 255.
inline uint32_t alphaTexel(uint32_t s, uint32_t d) {
    unsigned a = s >> 24;
    // Both shortcuts are needed for the result, not just for speed: dividing by 256 would turn an
    // opaque 255 into 254, and a screen value of 100 under a clear texel into 99.
    if (a == 0) return d;
    if (a == kFull) return s;
    unsigned inv = kFull - a;
    Rgba sv = unpack(s), dv = unpack(d);
    return pack(((sv.r * a) >> 8) + ((dv.r * inv) >> 8), ((sv.g * a) >> 8) + ((dv.g * inv) >> 8),
                ((sv.b * a) >> 8) + ((dv.b * inv) >> 8), ((kFull * a) >> 8) + ((dv.a * inv) >> 8));
}

#if defined(__SSE2__)
// x / 255 for x <= 255 × 255 in 16-bit lanes.
inline __m128i div255(__m128i x) {
    // The extra x >> 8 makes up for dividing by 256: 510 gives 512 >> 8 = 2, and 509 gives 511 >>
    // 8 = 1.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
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
        // The alpha must be spread before the next line overwrites its lane with 255.
        __m128i a = spreadAlpha(sv);
        sv = _mm_or_si128(_mm_and_si128(sv, kColorLanes), kAlphaLanes);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sv, a), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(dv, _mm_sub_epi16(full, a)), 8));
    };
    __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                     half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    // The formula is off by one for clear and opaque pixels, so masks put d and s back unchanged
    // there, as alphaTexel's early returns do.
    __m128i a = _mm_srli_epi32(s, 24);
    __m128i clear = _mm_cmpeq_epi32(a, _mm_setzero_si128()), solid = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
    mixed = _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, mixed));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
}

// Four pixels of blendTexel, tinted and faded by the lanes of tint (r g b a twice).
inline __m128i blendFour(__m128i s, __m128i d, __m128i tint) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(short(kFull));
    auto half = [&](__m128i sv, __m128i dv) {
        // Tint first: the alpha spread below must be the faded one, as in blendTexel.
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
        // Shifted back by x so that the same col indexes both the source and the screen.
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
            // A clear group is skipped without reading or writing the screen; a mixed one goes
            // through alphaFour.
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
    // Alpha is copied along with the colours. As memcpy is used, the two buffers must not overlap.
    for (int row = y0; row < y1; ++row)
        std::memcpy(dst.data + size_t(row) * size_t(dst.pitch) + x0,
                    src.data + size_t(row - y) * size_t(src.pitch) + (x0 - x), size_t(x1 - x0) * 4);
}

namespace {
// Texture coordinates interpolate up to their maximum included: the maximum is pulled in by one.
void pullInMaxima(Point& s0, Point& s1, Point& s2) {
    // Taken before the loop changes any corner, so all corners at the maximum move together: 0,
    // 16, 16 becomes 0, 15, 15. An axis where all three agree stays as it is, or it would slip to
    // the texel before.
    int maxX = std::max({s0.x, s1.x, s2.x}), minX = std::min({s0.x, s1.x, s2.x});
    int maxY = std::max({s0.y, s1.y, s2.y}), minY = std::min({s0.y, s1.y, s2.y});
    for (Point* s : {&s0, &s1, &s2}) {
        if (maxX > minX && s->x == maxX) --s->x;
        if (maxY > minY && s->y == maxY) --s->y;
    }
}
}  // namespace

// Checking the corners is enough, since a mean with weights of zero or more lies between them. The
// points are copies, so the caller's stay as they were.
bool samplesWithin(const SourcePixels& src, Point s0, Point s1, Point s2) {
    pullInMaxima(s0, s1, s2);
    return std::min({s0.x, s1.x, s2.x}) >= src.x && std::min({s0.y, s1.y, s2.y}) >= src.y &&
           std::max({s0.x, s1.x, s2.x}) < src.x + src.width &&
           std::max({s0.y, s1.y, s2.y}) < src.y + src.height;
}

// Returns false, with nothing drawn, when the corners reach texels outside src. A triangle with no
// area, or one clipped away with its texels in range, returns true.
bool blendTriangle(const Pixels& dst, const SourcePixels& src, Point d0, Point d1, Point d2, Point s0,
                   Point s1, Point s2, Color4B c) {
    int area = cross(d0, d1, d2.x, d2.y);
    if (area == 0) return true;

    // Bounding box in whole pixels, clipped to the screen.
    int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    int bx = minX >> kFixedBits, by = minY >> kFixedBits;
    // A box narrower or lower than one pixel draws nothing: a spread of one half-pixel shifts down
    // to 0.
    int bw = (maxX - minX) >> kFixedBits, bh = (maxY - minY) >> kFixedBits;
    if (bw <= 0 || bh <= 0) return true;
    int cx0 = std::max({bx, 0, dst.clipX}), cy0 = std::max({by, 0, dst.clipY});
    int cx1 = std::min({bx + bw, dst.width, dst.clipX + dst.clipW});
    int cy1 = std::min({by + bh, dst.height, dst.clipY + dst.clipH});
    bx = cx0, by = cy0, bw = cx1 - cx0, bh = cy1 - cy0;

    // Must come before the pull-in below, because samplesWithin does its own on copies; the other
    // way round the maxima would shrink twice.
    if (!samplesWithin(src, s0, s1, s2)) return false;
    pullInMaxima(s0, s1, s2);
    if (bw <= 0 || bh <= 0) return true;

    bool clockwise = area > 0;
    area = std::abs(area);
    // Flips the weights of an anticlockwise triangle, so that inside is zero or more for both
    // windings, and area is a positive divisor for StepQuotient.
    int sign = clockwise ? 1 : -1;
    // How much each weight changes for one pixel to the right; the shift is there because a pixel
    // is two vertex units.
    int step0x = sign * ((d1.y - d2.y) << kFixedBits), step1x = sign * ((d2.y - d0.y) << kFixedBits),
        step2x = sign * ((d0.y - d1.y) << kFixedBits);
    int step0y = sign * ((d2.x - d1.x) << kFixedBits), step1y = sign * ((d0.x - d2.x) << kFixedBits),
        step2y = sign * ((d1.x - d0.x) << kFixedBits);
    // The centre of the first pixel in vertex units: pixel 3 is sampled at 7, which is 3.5 pixels.
    int px = (bx << kFixedBits) + (1 << kFixedBits) / 2, py = (by << kFixedBits) + (1 << kFixedBits) / 2;
    // Each weight belongs to the corner opposite its edge, and the three add up to area.
    int w0Row = sign * cross(d1, d2, px, py), w1Row = sign * cross(d2, d0, px, py),
        w2Row = sign * cross(d0, d1, px, py);
    // Weights are integers, so a bias of -1 turns "zero or more" into "above zero" for edges that
    // don't own their pixels.
    int bias0 = topLeft(d1, d2, clockwise) ? 0 : -1, bias1 = topLeft(d2, d0, clockwise) ? 0 : -1,
        bias2 = topLeft(d0, d1, clockwise) ? 0 : -1;

    // With w2 = area - w0 - w1 the coordinate is (w0 × (s0 - s2) + w1 × (s1 - s2) + s2 × area) /
    // area. For corners (0,0), (8,0), (0,8) and pulled-in texels (0,0), (3,0), (0,3), pixel (1,0)
    // has w0 = 32, w1 = 24, area = 64, so u = 72 / 64 = 1 and v = 24 / 64 = 0.
    int s20x = s0.x - s2.x, s21x = s1.x - s2.x, s20y = s0.y - s2.y, s21y = s1.y - s2.y;
    // The rasteriser keeps s2 × area in 32 bits; so do we, wrapping alike.
    int64_t s2AreaX = int32_t(uint32_t(s2.x) * uint32_t(area)),
            s2AreaY = int32_t(uint32_t(s2.y) * uint32_t(area));
    // The numerators' change per pixel, 48 for u in that example: the next pixel has 120 / 64 = 1.
    int64_t stepNx = int64_t(step0x) * s20x + int64_t(step1x) * s21x;
    int64_t stepNy = int64_t(step0x) * s20y + int64_t(step1x) * s21y;

    bool modColor = c.r != kFull || c.g != kFull || c.b != kFull, modAlpha = c.a != kFull;
    // The row weights advance in the loop header, so a row skipped by continue still moves them
    // on.
    for (int row = 0; row < bh; ++row, w0Row += step0y, w1Row += step1y, w2Row += step2y) {
        int first = 0, last = bw - 1, f, l;
        // The row's pixels are those inside all three edges. An empty span of 1 … 0 keeps first
        // above last whatever the others give.
        span(w0Row, step0x, bias0, bw, f, l), first = std::max(first, f), last = std::min(last, l);
        span(w1Row, step1x, bias1, bw, f, l), first = std::max(first, f), last = std::min(last, l);
        span(w2Row, step2x, bias2, bw, f, l), first = std::max(first, f), last = std::min(last, l);
        if (first > last) continue;
        // The weights at the first covered pixel, where the quotients start; 64 bits leave room
        // for the products with texel differences.
        int64_t w0 = int64_t(w0Row) + int64_t(first) * step0x, w1 = int64_t(w1Row) + int64_t(first) * step1x;
        StepQuotient u(w0 * s20x + w1 * s21x + s2AreaX, area, stepNx);
        StepQuotient v(w0 * s20y + w1 * s21y + s2AreaY, area, stepNy);
        uint32_t* out = dst.data + size_t(by + row) * size_t(dst.pitch) + bx;
        // Both quotients step with x. Texel coordinates count from (src.x, src.y), the first texel
        // that data holds, so that corner is subtracted.
        for (int x = first; x <= last; ++x, u.next(), v.next()) {
            blendTexel(out + x,
                       src.data[size_t(v.value() - src.y) * size_t(src.pitch) + size_t(u.value() - src.x)], c,
                       modColor, modAlpha);
        }
    }
    return true;
}

}  // namespace engine::raster
