#include "engine/platform/sdl/RgbaPngDecoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr uint32_t kMaxChunkLength = 0x7fffffffu;  // the format's limit, also for widths and heights
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t big32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool isType(const uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

bool isLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Chunks after which libpng's simplified read would give other colours than the stored bytes.
bool changesColours(const uint8_t* type) {
    for (const char* name : {"gAMA", "cHRM", "iCCP", "sRGB", "sBIT", "tRNS", "cICP"})
        if (isType(type, name)) return true;
    return false;
}

// --- Unfiltering, four bytes a pixel. `cur` is the row as stored, `prev` the row above unfiltered
// (zeros above the first), `out` the row unfiltered.

void unfilterUp(const uint8_t* cur, const uint8_t* __restrict prev, uint8_t* __restrict out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(cur[i] + prev[i]);
}

// Four byte-wise sums in one word, no carry between the bytes.
uint32_t addBytes(uint32_t x, uint32_t y) {
    return ((x & 0x7f7f7f7fu) + (y & 0x7f7f7f7fu)) ^ ((x ^ y) & 0x80808080u);
}

uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void store32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

void unfilterSub(const uint8_t* cur, uint8_t* out, size_t n) {
    uint32_t a = 0;
    for (size_t i = 0; i < n; i += kBytesPerPixel) {
        a = addBytes(load32(cur + i), a);
        store32(out + i, a);
    }
}

uint8_t paeth(int a, int b, int c) {
    int pa = b > c ? b - c : c - b;
    int pb = a > c ? a - c : c - a;
    int pc = a + b - 2 * c;
    if (pc < 0) pc = -pc;
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

void averagePortable(const uint8_t* cur, const uint8_t* prev, uint8_t* out, size_t n) {
    for (size_t i = 0; i < kBytesPerPixel; ++i) out[i] = uint8_t(cur[i] + (prev[i] >> 1));
    for (size_t i = kBytesPerPixel; i < n; ++i)
        out[i] = uint8_t(cur[i] + ((out[i - kBytesPerPixel] + prev[i]) >> 1));
}

void paethPortable(const uint8_t* cur, const uint8_t* prev, uint8_t* out, size_t n) {
    for (size_t i = 0; i < kBytesPerPixel; ++i) out[i] = uint8_t(cur[i] + prev[i]);
    for (size_t i = kBytesPerPixel; i < n; ++i)
        out[i] = uint8_t(cur[i] + paeth(out[i - kBytesPerPixel], prev[i], prev[i - kBytesPerPixel]));
}

#if defined(__SSE2__)
// The predictor's steps stay inline at every optimisation level: a call on its chain costs more than it.
#define PNG_STEP inline __attribute__((always_inline))

PNG_STEP __m128i loadPixel(const uint8_t* p) {
    return _mm_cvtsi32_si128(int(load32(p)));
}

PNG_STEP void storePixel(uint8_t* p, __m128i v) {
    store32(p, uint32_t(_mm_cvtsi128_si32(v)));
}

void averageVector(const uint8_t* cur, const uint8_t* prev, uint8_t* out, size_t n) {
    // _mm_avg_epu8 rounds up; the filter rounds down: one less where the sum is odd.
    const __m128i one = _mm_set1_epi8(1);
    __m128i a = _mm_setzero_si128();
    for (size_t i = 0; i < n; i += kBytesPerPixel) {
        __m128i b = loadPixel(prev + i);
        __m128i avg = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        a = _mm_add_epi8(loadPixel(cur + i), avg);
        storePixel(out + i, a);
    }
}

PNG_STEP __m128i abs16(__m128i x) {
    return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x));
}

PNG_STEP __m128i select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The Paeth predictor of 16-bit lanes: the left pixel a, the one above b, the one above-left c.
PNG_STEP __m128i paethPredict(__m128i a, __m128i b, __m128i c) {
    __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
    __m128i pa = abs16(bc), pb = abs16(ac), pc = abs16(_mm_add_epi16(bc, ac));
    __m128i least = _mm_min_epi16(pa, _mm_min_epi16(pb, pc));
    return select(_mm_cmpeq_epi16(pa, least), a, select(_mm_cmpeq_epi16(pb, least), b, c));
}

constexpr int kPaethRowsAtOnce = 4;

// Up to four Paeth rows at once, for more work on each step of the predictor's chain: at step i row r
// makes its pixel i - r, which has row r - 1's pixel i - r (made at the step before) above it. Register
// `lo` holds rows 0 and 1, `hi` rows 2 and 3, a pixel's bytes in 16-bit lanes. The lanes of a row not
// started yet (or not there) stay zero, all they are given being zero: a row starts with nothing on its
// left nor above-left, as the filter has it.
void paethRowsVector(const uint8_t* const cur[kPaethRowsAtOnce], const uint8_t* prev,
                     uint8_t* const out[kPaethRowsAtOnce], int rows, size_t n) {
    const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi16(0xff);
    const size_t pixels = n / kBytesPerPixel;
    __m128i lo = zero, hi = zero, cLo = zero, cHi = zero;
    for (size_t i = 0; i < pixels + size_t(rows) - 1; ++i) {
        bool active[kPaethRowsAtOnce];
        __m128i stored[kPaethRowsAtOnce];
        for (int r = 0; r < kPaethRowsAtOnce; ++r) {
            active[r] = r < rows && i >= size_t(r) && i - size_t(r) < pixels;
            stored[r] = active[r] ? loadPixel(cur[r] + kBytesPerPixel * (i - size_t(r))) : zero;
        }
        __m128i above = active[0] ? _mm_unpacklo_epi8(loadPixel(prev + kBytesPerPixel * i), zero) : zero;
        __m128i bLo = _mm_unpacklo_epi64(above, lo);
        __m128i bHi = _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(lo), _mm_castsi128_pd(hi), 1));
        __m128i sLo = _mm_unpacklo_epi8(_mm_unpacklo_epi32(stored[0], stored[1]), zero);
        __m128i sHi = _mm_unpacklo_epi8(_mm_unpacklo_epi32(stored[2], stored[3]), zero);
        lo = _mm_and_si128(_mm_add_epi16(paethPredict(lo, bLo, cLo), sLo), low);
        hi = _mm_and_si128(_mm_add_epi16(paethPredict(hi, bHi, cHi), sHi), low);
        const __m128i bytes = _mm_packus_epi16(lo, hi);
        if (active[0]) storePixel(out[0] + kBytesPerPixel * i, bytes);
        if (active[1]) storePixel(out[1] + kBytesPerPixel * (i - 1), _mm_srli_si128(bytes, 4));
        if (active[2]) storePixel(out[2] + kBytesPerPixel * (i - 2), _mm_srli_si128(bytes, 8));
        if (active[3]) storePixel(out[3] + kBytesPerPixel * (i - 3), _mm_srli_si128(bytes, 12));
        cLo = bLo, cHi = bHi;
    }
}
#undef PNG_STEP
#endif

// Unfilters one row of `n` bytes other than Paeth rows the vector code takes; false at a filter byte other
// than 0 … 4.
bool unfilterRow(uint8_t filter, const uint8_t* cur, const uint8_t* prev, uint8_t* out, size_t n,
                 [[maybe_unused]] bool vector) {
    switch (filter) {
        case 0:
            std::memcpy(out, cur, n);
            return true;
        case 1:
            unfilterSub(cur, out, n);
            return true;
        case 2:
            unfilterUp(cur, prev, out, n);
            return true;
        case 3:
#if defined(__SSE2__)
            if (vector) {
                averageVector(cur, prev, out, n);
                return true;
            }
#endif
            averagePortable(cur, prev, out, n);
            return true;
        case 4:  // runs of these go to the vector code, where it is used
            paethPortable(cur, prev, out, n);
            return true;
        default:
            return false;
    }
}

// Failed, with the fault said in `fault`.
__attribute__((format(printf, 2, 3))) RgbaPngResult failed(std::string* fault, const char* fmt, ...) {
    if (fault) {
        char why[128];
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(why, sizeof why, fmt, args);
        va_end(args);
        *fault = why;
    }
    return RgbaPngResult::Failed;
}

// Rows as stored (a filter byte and n bytes each) unfiltered into `pixels`, the row above the first
// being `prev`. Runs of Paeth rows go to the vector code, up to four at once.
bool unfilterRows(const uint8_t* filtered, uint8_t* pixels, size_t n, int h, int pitch, bool vector,
                  const uint8_t* prev, int* badRow) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = filtered + size_t(y) * (n + 1);
        uint8_t* out = pixels + size_t(y) * size_t(pitch);
        const uint8_t* cur = in + 1;
#if defined(__SSE2__)
        if (vector && in[0] == 4) {
            const uint8_t* cur4[kPaethRowsAtOnce] = {};
            uint8_t* out4[kPaethRowsAtOnce] = {};
            int rows = 0;
            for (; rows < kPaethRowsAtOnce && y + rows < h && in[size_t(rows) * (n + 1)] == 4; ++rows) {
                cur4[rows] = in + size_t(rows) * (n + 1) + 1;
                out4[rows] = out + size_t(rows) * size_t(pitch);
            }
            paethRowsVector(cur4, prev, out4, rows, n);
            prev = out4[rows - 1];
            y += rows - 1;
            continue;
        }
#endif
        if (!unfilterRow(in[0], cur, prev, out, n, vector)) {
            if (badRow) *badRow = y;
            return false;
        }
        prev = out;
    }
    return true;
}

// Rows unfiltered in place go through a copy this many at a time: the copy is all a group's rows read,
// so the vector code may run several rows side by side while their places are written.
constexpr int kInPlaceRows = 16;

}  // namespace

bool hasVectorUnfilter() {
#if defined(__SSE2__)
    return true;
#else
    return false;
#endif
}

bool unfilterRgbaRows(const uint8_t* filtered, uint8_t* pixels, int w, int h, int pitch, UnfilterCode code,
                      int* badRow) {
    const size_t n = size_t(w) * kBytesPerPixel;
    const std::vector<uint8_t> zeros(n, 0);
    const bool vector = code == UnfilterCode::Vector && hasVectorUnfilter();
    return unfilterRows(filtered, pixels, n, h, pitch, vector, zeros.data(), badRow);
}

bool unfilterRgbaRowsInPlace(uint8_t* rows, int w, int h, UnfilterCode code, int* badRow) {
    const size_t n = size_t(w) * kBytesPerPixel, stored = n + 1;
    const std::vector<uint8_t> zeros(n, 0);
    std::vector<uint8_t> group(size_t(kInPlaceRows) * stored);
    const bool vector = code == UnfilterCode::Vector && hasVectorUnfilter();
    const uint8_t* prev = zeros.data();
    for (int y = 0; y < h; y += kInPlaceRows) {
        // The group's rows end before the next group's stored rows begin: (y + k) × n < (y + k) × stored.
        const int k = std::min(kInPlaceRows, h - y);
        std::memcpy(group.data(), rows + size_t(y) * stored, size_t(k) * stored);
        uint8_t* out = rows + size_t(y) * n;
        if (!unfilterRows(group.data(), out, n, k, int(n), vector, prev, badRow)) {
            if (badRow) *badRow += y;
            return false;
        }
        prev = out + size_t(k - 1) * n;
    }
    return true;
}

RgbaPngResult decodeRgbaPng(const uint8_t* file, size_t size, uint8_t* pixels, int w, int h, int pitch,
                            std::string* fault, size_t spare) {
    if (size < sizeof kSignature || std::memcmp(file, kSignature, sizeof kSignature) != 0)
        return RgbaPngResult::NotMine;

    // The chunks: IHDR first, the IDATs one after another, IEND last; what follows IEND is not read.
    std::vector<const uint8_t*> idatData;
    std::vector<uint32_t> idatSize;
    size_t idatTotal = 0;
    bool idatsEnded = false, ended = false;
    size_t at = sizeof kSignature;
    for (bool first = true; !ended; first = false) {
        if (at == size) return failed(fault, "no IEND chunk");
        if (size - at < 12) return failed(fault, "chunk cut off at byte %zu", at);
        const uint32_t length = big32(file + at);
        const uint8_t* type = file + at + 4;
        const uint8_t* data = type + 4;
        if (length > kMaxChunkLength) return failed(fault, "chunk length %u at byte %zu", length, at);
        if (length > size - at - 12)
            return failed(fault, "chunk of %u bytes at byte %zu runs past the end", length, at);
        if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3]))
            return failed(fault, "invalid chunk type at byte %zu", at);
        if (libdeflate_crc32(0, type, size_t(length) + 4) != big32(data + length))
            return failed(fault, "bad CRC in %.4s at byte %zu", reinterpret_cast<const char*>(type), at);
        at += size_t(length) + 12;

        const bool idat = isType(type, "IDAT");
        if (first != isType(type, "IHDR")) return failed(fault, first ? "IHDR not first" : "second IHDR");
        if (first) {
            if (length != 13) return failed(fault, "IHDR of %u bytes", length);
            const uint32_t width = big32(data), height = big32(data + 4);
            // Bit depth 8, RGBA, deflate, adaptive filters, not interlaced; the rest is libpng's.
            if (std::memcmp(data + 8, "\x08\x06\x00\x00\x00", 5) != 0 || width == 0 || height == 0 ||
                width > kMaxChunkLength || height > kMaxChunkLength)
                return RgbaPngResult::NotMine;
            if (int64_t(width) != w || int64_t(height) != h)
                return failed(fault, "%u x %u, not the expected %d x %d", width, height, w, h);
        } else if (idat) {
            if (idatsEnded) return failed(fault, "IDAT chunks not one after another");
            idatData.push_back(data);
            idatSize.push_back(length);
            idatTotal += length;
        } else if (isType(type, "IEND")) {
            ended = true;
        } else if (changesColours(type) || (!(type[0] & 0x20) && !isType(type, "PLTE"))) {
            return RgbaPngResult::NotMine;  // libpng converts the colours, or refuses a critical chunk
        }
        if (!idat && !idatData.empty()) idatsEnded = true;
    }
    if (idatData.empty()) return failed(fault, "no IDAT chunk");

    // The IDATs joined (a single one is used where it lies), inflated into exactly the filtered rows.
    std::vector<uint8_t> joined;
    const uint8_t* zdata = idatData[0];
    if (idatData.size() > 1) {
        joined.resize(idatTotal);
        size_t put = 0;
        for (size_t i = 0; i < idatData.size(); ++i) {
            std::memcpy(joined.data() + put, idatData[i], idatSize[i]);
            put += idatSize[i];
        }
        zdata = joined.data();
    }
    const size_t rowBytes = size_t(w) * kBytesPerPixel + 1;
    if (size_t(h) > SIZE_MAX / rowBytes) return failed(fault, "%d x %d is too large", w, h);
    const size_t filteredSize = rowBytes * size_t(h);
    // In place when the pixels have room for the filter bytes, else in rows of their own (plain pages:
    // with several sheets decoding at once, huge pages cost more in the kernel than they save).
    const bool inPlace = size_t(pitch) == rowBytes - 1 && spare >= size_t(h);
    std::unique_ptr<uint8_t[]> own;
    if (!inPlace) {
        own.reset(new (std::nothrow) uint8_t[filteredSize]);
        if (!own) return failed(fault, "no memory for %zu bytes of rows", filteredSize);
    }
    uint8_t* filtered = inPlace ? pixels : own.get();
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) return failed(fault, "no memory for the inflater");
    const libdeflate_result inflated =
        libdeflate_zlib_decompress(inflater, zdata, idatTotal, filtered, filteredSize, nullptr);
    libdeflate_free_decompressor(inflater);
    switch (inflated) {
        case LIBDEFLATE_SUCCESS:
            break;
        case LIBDEFLATE_SHORT_OUTPUT:
            return failed(fault, "image data shorter than %zu bytes", filteredSize);
        case LIBDEFLATE_INSUFFICIENT_SPACE:
            return failed(fault, "image data longer than %zu bytes", filteredSize);
        default:
            return failed(fault, "corrupt compressed image data");
    }
    int badRow = 0;
    const bool unfiltered = inPlace ? unfilterRgbaRowsInPlace(filtered, w, h, UnfilterCode::Vector, &badRow)
                                    : unfilterRgbaRows(filtered, pixels, w, h, pitch, UnfilterCode::Vector, &badRow);
    if (!unfiltered)
        return failed(fault, "filter byte %u on row %d", unsigned(filtered[size_t(badRow) * rowBytes]), badRow);
    return RgbaPngResult::Decoded;
}

RgbaPngResult decodeRgbaPngFile(const std::string& fullPath, uint8_t* pixels, int w, int h, int pitch,
                                size_t spare) {
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return RgbaPngResult::NotMine;  // libpng says why
    std::vector<uint8_t> bytes;
    bool read = std::fseek(f, 0, SEEK_END) == 0;
    const long size = read ? std::ftell(f) : -1;
    if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
        bytes.resize(size_t(size));
        read = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    std::fclose(f);
    if (size <= 0 || !read) return RgbaPngResult::NotMine;
    std::string fault;
    RgbaPngResult r = decodeRgbaPng(bytes.data(), bytes.size(), pixels, w, h, pitch, &fault, spare);
    if (r == RgbaPngResult::Failed)
        logLine("engine", "cannot decode %s: %s", fullPath.c_str(), fault.c_str());
    return r;
}

}  // namespace engine
