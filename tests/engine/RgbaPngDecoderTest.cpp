/*
 * Builds PNG files piece by piece and checks the RGBA decoder against libpng and against the
 * pixels the files were made from. Pixels pass through filterRows, zlib, pngChunks and assemble,
 * and each stage can be altered alone, so a case can carry one chosen fault while the rest stays
 * well formed. Three results are told apart: Decoded must match the reference pixels, NotMine must
 * leave the buffer untouched, and Failed must come with a fault text. decodePngInto runs on the
 * same files and has to agree with libpng or refuse. The last test compares the two unfilter
 * implementations directly, with no PNG around the rows.
 */
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/sdl/RgbaPngDecoder.h"
#include "engine/services/Image.h"
#include "support/EngineFixture.h"
#include "support/ImageBytes.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

// The data is the payload only; length and CRC are added when the file is assembled. badCrc asks
// for a checksum that does not match.
struct Chunk {
    std::string type, data;
    bool badCrc = false;
};

// Writes the chunks in exactly the order given and checks nothing, which is what lets the tests
// make files with missing, repeated or misplaced chunks.
std::string assemble(const std::vector<Chunk>& chunks) {
    std::string png = "\x89PNG\r\n\x1a\n";
    for (const Chunk& c : chunks) {
        testing_support::putPngChunk(png, c.type.c_str(), c.data);
        // A chunk ends with its CRC, so flipping one bit of the last byte spoils the checksum and
        // leaves length, type and data intact.
        if (c.badCrc) png.back() = char(png.back() ^ 1);
    }
    return png;
}

// Gives the 13 bytes of an IHDR: two 4-byte sizes, then depth, colour type, compression, filter
// method and interlace. The defaults describe 8-bit RGBA without interlacing; colour type 2 is
// RGB.
std::string ihdr(uint32_t w, uint32_t h, uint8_t depth = 8, uint8_t colour = 6, uint8_t interlace = 0) {
    std::string d;
    testing_support::putBig32(d, w);
    testing_support::putBig32(d, h);
    d += char(depth), d += char(colour), d += '\0', d += '\0', d += char(interlace);
    return d;
}

// The same seed gives the same pixels on each run. The largest possible value is 180 + 18 + 23 =
// 221, so the sum does not wrap in a byte.
Bytes randomPixels(int w, int h, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes px(size_t(w) * h * 4);
    // Smooth runs with noise, so that every filter meets small and large differences.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t((i % 4) * 60 + (i / 4) % 7 * 3 + gen() % 24);
    return px;
}

// The order of the comparisons matters, because ties go to a, then b, then c. With a = 6, b = 12,
// c = 10, p is 8 and the distances are 2, 4 and 2: a and c tie, and the result is 6.
int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The rows as a PNG stores them: row y with filter filters[y % size].
std::string filterRows(const Bytes& px, int w, int h, const std::vector<int>& filters) {
    std::string out;
    const size_t n = size_t(w) * 4;
    for (int y = 0; y < h; ++y) {
        const int f = filters[size_t(y) % filters.size()];
        out += char(f);
        const uint8_t* row = px.data() + y * n;
        for (size_t i = 0; i < n; ++i) {
            // Neighbours are the same channel of the pixel to the left (a), above (b) and above
            // left (c), hence the step of 4 bytes. Those outside the picture count as 0. They are
            // read from the source pixels, not from the filtered output.
            int a = i >= 4 ? row[i - 4] : 0, b = y > 0 ? row[i - n] : 0,
                c = i >= 4 && y > 0 ? row[i - n - 4] : 0;
            int pred = f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : f == 4 ? paeth(a, b, c) : 0;
            // The difference wraps modulo 256: a byte of 3 predicted as 10 is stored as 249, and
            // adding 10 again gives 259, which is 3 in a byte.
            out += char(uint8_t(row[i] - pred));
        }
    }
    return out;
}

// The buffer starts at the worst-case size and is then cut to the length really written. The
// result is a whole zlib stream, with its 2-byte header and the Adler-32 at the end that later
// cases damage.
std::string zlib(const std::string& raw) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(6);
    std::string out(libdeflate_zlib_compress_bound(c, raw.size()), '\0');
    out.resize(libdeflate_zlib_compress(c, raw.data(), raw.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

// IHDR, the compressed rows in `idats` nearly equal IDATs, IEND.
std::vector<Chunk> pngChunks(int w, int h, const std::string& filtered, int idats = 1) {
    std::vector<Chunk> chunks = {{"IHDR", ihdr(w, h)}};
    std::string z = zlib(filtered);
    // Rounded up so that no more than idats chunks come out: 10 bytes in 4 parts are cut 3, 3, 3,
    // 1. When idats exceeds the number of bytes, the step is 1 and each IDAT holds a single byte.
    size_t step = (z.size() + idats - 1) / idats;
    for (size_t at = 0; at < z.size(); at += step) chunks.push_back({"IDAT", z.substr(at, step)});
    chunks.push_back({"IEND", ""});
    return chunks;
}

class RgbaPngDecoderTest : public testing_support::EngineTest {
protected:
    // The counter gives each file of a test its own name, so one case does not overwrite
    // another's.
    std::string write(const std::string& bytes) {
        std::string path = dir_ + "/" + std::to_string(files_++) + ".png";
        testing_support::writeBytes(path, bytes);
        return path;
    }
    static Bytes libpngPixels(const std::string& path, int w, int h) {
        Bytes px(size_t(w) * h * 4);
        EXPECT_TRUE(decodePngWithLibpng(path, px.data(), w, h, w * 4)) << path;
        return px;
    }
    int files_ = 0;
};

// A file may be left to libpng here, but none may fail, and whatever the fast path does decode
// must equal libpng's pixels. Files directly in a directory named "plist" have to take the fast
// path.
TEST_F(RgbaPngDecoderTest, ShippedPngsDecodeToLibpngsBytesAndTheSheetsTakeTheFastPath) {
    int fast = 0, others = 0, sheets = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(CELLOMA_ASSETS_DIR)) {
        if (f.path().extension() != ".png") continue;
        const std::string path = f.path().string();
        int w, h;
        ASSERT_TRUE(readPngSize(path, w, h)) << path;
        const Bytes expected = libpngPixels(path, w, h);
        Bytes px(expected.size(), 0);
        RgbaPngResult r = decodeRgbaPngFile(path, px.data(), w, h, w * 4);
        EXPECT_NE(r, RgbaPngResult::Failed) << path;
        if (r == RgbaPngResult::Decoded) {
            EXPECT_TRUE(px == expected) << path;
            ++fast;
        } else {
            ++others;
        }
        if (f.path().parent_path().filename() == "plist") {
            EXPECT_EQ(r, RgbaPngResult::Decoded) << path << ": a sheet";
            ++sheets;
        }
        // In place, as the texture cache decodes: the rows inflated into the pixels themselves.
        Bytes through(expected.size() + pngSpareBytes(h), 0);
        EXPECT_TRUE(decodePngInto(path, through.data(), w, h, w * 4, pngSpareBytes(h))) << path;
        // The spare bytes at the end are working room, not pixels, so they are dropped before the
        // comparison.
        through.resize(expected.size());
        EXPECT_TRUE(through == expected) << path;
    }
    // These lower bounds keep the test from passing when the walk finds few files or the fast path
    // declines nearly all of them.
    EXPECT_GE(sheets, 8);
    EXPECT_GT(fast, 100);
    std::printf("%d shipped PNGs through the fast path, %d through libpng\n", fast, others);
}

TEST_F(RgbaPngDecoderTest, EveryFilterWidthAndChunkingGivesLibpngsBytes) {
    // Going up and then down lets the filters follow different neighbours, with two Paeth rows
    // together in the middle. The 1 x 1 cases below put each filter on a first row, where there is
    // no pixel to the left or above.
    const std::vector<int> all = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0};
    struct Case {
        int w, h;
        std::vector<int> filters;
        int idats;
    } cases[] = {
        {1, 10, all, 1},   {2, 10, all, 1}, {3, 10, all, 1}, {17, 10, all, 1},   {17, 10, all, 4},
        {3, 10, all, 200}, {1, 1, {0}, 1},  {1, 1, {1}, 1},  {1, 1, {2}, 1},     {1, 1, {3}, 1},
        {1, 1, {4}, 1},    {64, 7, {4}, 3}, {33, 5, {3}, 1}, {5, 33, {1, 2}, 2},
    };
    for (const Case& k : cases) {
        const std::string what = std::to_string(k.w) + " x " + std::to_string(k.h) + " in " +
                                 std::to_string(k.idats) + " IDATs, filter " + std::to_string(k.filters[0]);
        // The seed depends on the size alone, so the two 17 x 10 cases hold the same pixels and
        // differ only in how the data is split into IDATs.
        const Bytes source = randomPixels(k.w, k.h, unsigned(k.w * 131 + k.h));
        const std::string path =
            write(assemble(pngChunks(k.w, k.h, filterRows(source, k.w, k.h, k.filters), k.idats)));
        const Bytes expected = libpngPixels(path, k.w, k.h);
        // Checks the builders above: if libpng does not give back the source, the file was made
        // wrongly and the comparisons below mean nothing.
        EXPECT_TRUE(expected == source) << what;
        // Rows wider than the picture: the bytes between them stay as they were.
        const int pitch = k.w * 4 + 3;
        // The fill value makes a write into the gap between rows visible. The gap is 3 bytes, so
        // rows after the first do not all start on a multiple of 4.
        Bytes px(size_t(pitch) * k.h, 0xab);
        ASSERT_EQ(decodeRgbaPngFile(path, px.data(), k.w, k.h, pitch), RgbaPngResult::Decoded) << what;
        for (int y = 0; y < k.h; ++y) {
            EXPECT_TRUE(std::equal(expected.begin() + y * k.w * 4, expected.begin() + (y + 1) * k.w * 4,
                                   px.begin() + y * pitch))
                << what << ", row " << y;
            EXPECT_EQ(px[size_t(y) * pitch + k.w * 4], 0xab) << what << ", row " << y;
        }
        // In place: the rows inflated into the pixels and unfiltered where they lie.
        Bytes inPlace(expected.size() + pngSpareBytes(k.h), 0xab);
        // Filtered rows are one byte longer than their pixels: 17 x 10 inflates to 690 bytes for
        // 680 bytes of pixels. That is why decoding in place needs room beyond the picture.
        ASSERT_EQ(decodeRgbaPngFile(path, inPlace.data(), k.w, k.h, k.w * 4, pngSpareBytes(k.h)),
                  RgbaPngResult::Decoded)
            << what;
        inPlace.resize(expected.size());
        EXPECT_TRUE(inPlace == expected) << what << ", in place";
    }
}

TEST_F(RgbaPngDecoderTest, ColourChunksAndOtherFormatsAreLeftToLibpng) {
    const int w = 6, h = 4;
    const Bytes source = randomPixels(w, h, 7);
    const std::string rows = filterRows(source, w, h, {4});
    // Inserts the extra chunk right after IHDR, and so before the image data.
    auto with = [&](const Chunk& extra) {
        std::vector<Chunk> c = pngChunks(w, h, rows);
        c.insert(c.begin() + 1, extra);
        return c;
    };
    // The payloads have the lengths the PNG format gives these chunks, such as 32 bytes for cHRM
    // and 6 for tRNS on RGB, so a file is declined for the kind of chunk and not for a malformed
    // one.
    std::string gamma, chrm(32, '\x10'), srgb(1, '\0'), sbit("\x05\x05\x05\x05", 4), trns(6, '\0');
    testing_support::putBig32(gamma, 100000);  // a gamma that libpng does convert
    struct Case {
        const char* why;
        std::vector<Chunk> chunks;
    } cases[] = {
        {"gAMA", with({"gAMA", gamma})},
        {"cHRM", with({"cHRM", chrm})},
        {"sRGB", with({"sRGB", srgb})},
        {"sBIT", with({"sBIT", sbit})},
        {"an unknown critical chunk", with({"ZZZZ", "x"})},
        {"RGB",
         {{"IHDR", ihdr(w, h, 8, 2)},
          {"IDAT", zlib(std::string(size_t(w * 3 + 1) * h, '\0'))},
          {"IEND", ""}}},
        {"RGB with tRNS",
         {{"IHDR", ihdr(w, h, 8, 2)},
          {"tRNS", trns},
          {"IDAT", zlib(std::string(size_t(w * 3 + 1) * h, '\0'))},
          {"IEND", ""}}},
        {"16-bit",
         {{"IHDR", ihdr(w, h, 16, 6)},
          {"IDAT", zlib(std::string(size_t(w * 8 + 1) * h, '\1'))},
          {"IEND", ""}}},
        {"interlaced",
         {{"IHDR", ihdr(w, h, 8, 6, 1)},
          {"IDAT", zlib(std::string(size_t(w * 4 + 1) * h * 2, '\0'))},
          {"IEND", ""}}},
        {"not a PNG", {}},
    };
    for (const Case& k : cases) {
        // An empty chunk list stands for a file without the PNG signature.
        const std::string bytes = k.chunks.empty() ? std::string("GIF89a and more") : assemble(k.chunks);
        const std::string path = write(bytes);
        const int pw = w, ph = h;
        Bytes px(size_t(pw) * ph * 4, 0x5a);
        EXPECT_EQ(decodeRgbaPngFile(path, px.data(), pw, ph, pw * 4), RgbaPngResult::NotMine) << k.why;
        // NotMine promises an untouched buffer, so the decision has to fall before any pixel is
        // written.
        EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](uint8_t v) { return v == 0x5a; })) << k.why;
        Bytes expected(px.size()), through(px.size());
        bool libpng = decodePngWithLibpng(path, expected.data(), pw, ph, pw * 4);
        // Success or refusal must match libpng's own answer; the pixels are compared only where
        // libpng could read the file.
        EXPECT_EQ(decodePngInto(path, through.data(), pw, ph, pw * 4), libpng) << k.why;
        if (libpng) {
            EXPECT_TRUE(through == expected) << k.why;
        }
    }
    // Chunks that do not touch the colours keep the fast path.
    for (const Chunk& kept :
         {Chunk{"tEXt", std::string("Title\0sheet", 11)}, Chunk{"pHYs", std::string(9, '\1')},
          Chunk{"PLTE", std::string(6, '\x7f')}, Chunk{"vpAg", "x"}}) {
        // An upper-case first letter marks a chunk type as critical, as in ZZZZ above; vpAg starts
        // in lower case, so a decoder that does not know it may skip it.
        Bytes px(size_t(w) * h * 4);
        const std::string bytes = assemble(with(kept));
        EXPECT_EQ(decodeRgbaPng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), px.data(), w, h,
                                w * 4),
                  RgbaPngResult::Decoded)
            << kept.type;
        EXPECT_TRUE(px == source) << kept.type;
    }
}

TEST_F(RgbaPngDecoderTest, BrokenFilesFailWithTheirFaultAndReadNothingOutside) {
    const int w = 5, h = 4;
    const Bytes source = randomPixels(w, h, 3);
    const std::string rows = filterRows(source, w, h, {0, 1, 2, 3, 4});
    const std::string good = assemble(pngChunks(w, h, rows));
    // Splitting into two IDATs gives IHDR, IDAT, IDAT, IEND at indices 0 to 3, so index 2 is the
    // second IDAT and an insertion there parts the two. The change comes before assembly, so CRCs
    // fit the changed data unless badCrc is set.
    auto chunksWith = [&](auto change) {
        std::vector<Chunk> c = pngChunks(w, h, rows, 2);
        change(c);
        return assemble(c);
    };
    std::string badFilter = rows;
    // A filtered row takes 5 * 4 + 1 = 21 bytes, so offset 42 is the filter byte of the third row;
    // valid filters are 0 to 4.
    badFilter[2 * (w * 4 + 1)] = 5;
    std::string hugeLength = good, pastEnd = good;
    // The IEND's length field (12 bytes from the end).
    hugeLength.replace(hugeLength.size() - 12, 4, "\xff\xff\xff\xf0", 4);
    // A length of 256 with only the CRC left behind it. The explicit count of 4 is needed because
    // the literal holds zero bytes.
    pastEnd.replace(pastEnd.size() - 12, 4, "\x00\x00\x01\x00", 4);
    std::string zdata = zlib(rows);
    std::string badAdler = zdata, badStream = zdata;
    // The data still inflates to the right rows; only the checksum at the end of the stream shows
    // the damage.
    badAdler.back() = char(badAdler.back() ^ 0x40);
    badStream[2] = char(0xff);  // a reserved block type
    struct Case {
        const char* why;
        std::string bytes;
        // The size the caller asks for, which is the picture's own by default. The last case asks
        // for 4 x 5: that needs the same 80 bytes as 5 x 4, so only a comparison with IHDR can
        // tell them apart.
        int w = 5, h = 4;
    } cases[] = {
        {"cut in the first chunk's head", good.substr(0, 12)},
        {"cut inside IHDR", good.substr(0, 20)},
        {"cut inside IDAT", good.substr(0, good.size() - 20)},
        {"cut inside IEND", good.substr(0, good.size() - 4)},
        {"no IEND", good.substr(0, good.size() - 12)},
        {"bad CRC in IHDR", chunksWith([](auto& c) { c[0].badCrc = true; })},
        {"bad CRC in IDAT", chunksWith([](auto& c) { c[2].badCrc = true; })},
        {"bad CRC in IEND", chunksWith([](auto& c) { c.back().badCrc = true; })},
        {"bad CRC in tEXt", chunksWith([](auto& c) {
             c.insert(c.begin() + 1, Chunk{"tEXt", "ab", true});
         })},
        {"filter byte 5", assemble(pngChunks(w, h, badFilter))},
        {"a row short", assemble(pngChunks(w, h, rows.substr(0, rows.size() - (w * 4 + 1))))},
        {"a byte short", assemble(pngChunks(w, h, rows.substr(0, rows.size() - 1)))},
        {"a byte long", assemble(pngChunks(w, h, rows + '\0'))},
        {"a row long", assemble(pngChunks(w, h, rows + rows.substr(0, w * 4 + 1)))},
        {"chunk length 2^32-16", hugeLength},
        {"chunk length past the end", pastEnd},
        {"IHDR not first", chunksWith([](auto& c) {
             c.insert(c.begin(), Chunk{"tEXt", "ab"});
         })},
        {"second IHDR", chunksWith([&](auto& c) {
             c.insert(c.begin() + 1, Chunk{"IHDR", ihdr(w, h)});
         })},
        {"IHDR of 14 bytes", chunksWith([&](auto& c) { c[0].data += '\0'; })},
        {"no IDAT", assemble({{"IHDR", ihdr(w, h)}, {"IEND", ""}})},
        {"IDATs apart", chunksWith([](auto& c) {
             c.insert(c.begin() + 2, Chunk{"tEXt", "ab"});
         })},
        {"invalid chunk type", chunksWith([](auto& c) {
             c.insert(c.begin() + 1, Chunk{"te#t", "a"});
         })},
        {"bad Adler-32", assemble({{"IHDR", ihdr(w, h)}, {"IDAT", badAdler}, {"IEND", ""}})},
        {"corrupt deflate data", assemble({{"IHDR", ihdr(w, h)}, {"IDAT", badStream}, {"IEND", ""}})},
        {"no compressed data", assemble({{"IHDR", ihdr(w, h)}, {"IDAT", ""}, {"IEND", ""}})},
        {"another size than the caller's", good, 4, 5},
    };
    // The undamaged file must decode first; otherwise the cases below could fail for a reason
    // other than the one they name.
    ASSERT_EQ(decodeRgbaPng(reinterpret_cast<const uint8_t*>(good.data()), good.size(),
                            std::vector<uint8_t>(w * h * 4).data(), w, h, w * 4),
              RgbaPngResult::Decoded);
    for (const Case& k : cases) {
        // An allocation of exactly the file's size, so that the sanitizers see a read past it.
        auto file = std::make_unique<uint8_t[]>(k.bytes.size());
        std::memcpy(file.get(), k.bytes.data(), k.bytes.size());
        Bytes px(size_t(k.w) * k.h * 4);
        std::string fault;
        EXPECT_EQ(decodeRgbaPng(file.get(), k.bytes.size(), px.data(), k.w, k.h, k.w * 4, &fault),
                  RgbaPngResult::Failed)
            << k.why;
        EXPECT_FALSE(fault.empty()) << k.why;
        // The general entry point must refuse these files as well, so falling back to libpng may
        // not turn a broken file into a success.
        EXPECT_FALSE(decodePngInto(write(k.bytes), px.data(), k.w, k.h, k.w * 4)) << k.why;
    }
}

// Checks only that the two agree; that the results are right is covered by the tests that compare
// with libpng.
TEST(RgbaPngUnfilter, PortableAndVectorCodeGiveTheSameBytes) {
    if (!hasVectorUnfilter()) GTEST_SKIP() << "no vector code on this processor";
    std::mt19937 gen(11);
    for (int w : {1, 2, 3, 4, 17, 64, 257}) {
        const int h = 20;
        std::string filtered(size_t(w * 4 + 1) * h, '\0');
        // Random bytes will do as filtered data, since any difference is valid. The filter bytes
        // are not free in this way, so they are overwritten below, one at the start of each row of
        // w * 4 + 1 bytes.
        for (char& c : filtered) c = char(gen());
        // Every filter, and Paeth rows alone and in runs of 2, 3 and 5 (taken four at a time).
        const int filters[] = {0, 1, 2, 3, 4, 4, 4, 3, 4, 4, 2, 4, 0, 4, 4, 4, 4, 4, 1, 4};
        for (int y = 0; y < h; ++y) filtered[size_t(y) * (w * 4 + 1)] = char(filters[y]);
        Bytes portable(size_t(w) * h * 4), vector(portable.size());
        const auto* in = reinterpret_cast<const uint8_t*>(filtered.data());
        ASSERT_TRUE(unfilterRgbaRows(in, portable.data(), w, h, w * 4, UnfilterCode::Portable));
        ASSERT_TRUE(unfilterRgbaRows(in, vector.data(), w, h, w * 4, UnfilterCode::Vector));
        EXPECT_TRUE(portable == vector) << "width " << w;
    }
}

}  // namespace
