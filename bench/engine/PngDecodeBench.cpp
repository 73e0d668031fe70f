// Decoding the board's sheet (2048 × 2048 RGBA): the fast decoder, in rows of its own and in place (as
// the texture cache decodes), against libpng's simplified read.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/RgbaPngDecoder.h"
#include "engine/services/Image.h"

using namespace engine;

namespace {

const std::string kSheet = std::string(CELLOMA_ASSETS_DIR) + "/plist/ingame.png";

template <typename Decode>
void decodeSheet(benchmark::State& state, Decode decode) {
    int w = 0, h = 0;
    if (!readPngSize(kSheet, w, h)) {
        state.SkipWithError("cannot read the sheet's size");
        return;
    }
    // One buffer for every decode: its first touch is the caller's, the same for both decoders.
    std::vector<uint32_t> texels(size_t(w) * size_t(h) + (pngSpareBytes(h) + 3) / 4);
    for (auto _ : state) {
        if (!decode(reinterpret_cast<uint8_t*>(texels.data()), w, h)) {
            state.SkipWithError("cannot decode the sheet");
            return;
        }
        benchmark::DoNotOptimize(texels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}

void BM_IngameSheetFastDecoder(benchmark::State& state) {
    decodeSheet(state, [](uint8_t* px, int w, int h) {
        return decodeRgbaPngFile(kSheet, px, w, h, w * 4) == RgbaPngResult::Decoded;
    });
}
BENCHMARK(BM_IngameSheetFastDecoder)->Unit(benchmark::kMillisecond);

void BM_IngameSheetFastDecoderInPlace(benchmark::State& state) {
    decodeSheet(state, [](uint8_t* px, int w, int h) {
        return decodeRgbaPngFile(kSheet, px, w, h, w * 4, pngSpareBytes(h)) == RgbaPngResult::Decoded;
    });
}
BENCHMARK(BM_IngameSheetFastDecoderInPlace)->Unit(benchmark::kMillisecond);

void BM_IngameSheetLibpng(benchmark::State& state) {
    decodeSheet(state,
                [](uint8_t* px, int w, int h) { return decodePngWithLibpng(kSheet, px, w, h, w * 4); });
}
BENCHMARK(BM_IngameSheetLibpng)->Unit(benchmark::kMillisecond);

}  // namespace
