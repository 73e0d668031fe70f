// sound_synth: writes the game's effects and music as Ogg Vorbis files.
//
//   sound_synth OUT_DIR
//
// Every file is synthesised from code with fixed seeds, so the output is the same on every run.
#include <cstdio>
#include <string>

#include "dsp.h"
#include "effects.h"
#include "music.h"
#include "vorbis_writer.h"

namespace {

using sound::Mono;

struct Effect {
    const char* file;
    Mono (*make)();
    double peak;  // per-sound level: frequent ticks sit lower than fanfares
};

constexpr Effect kEffects[] = {
    {"button.ogg", sound::makeButton, 0.55},
    {"popup.ogg", sound::makePopup, 0.55},
    {"horizontal_move.ogg", sound::makeHorizontalMove, 0.45},
    {"vertical_move.ogg", sound::makeVerticalMove, 0.45},
    {"delete.ogg", sound::makeDelete, 0.45},
    {"hint_use.ogg", sound::makeHintUse, 0.7},
    {"result.ogg", sound::makeResult, 0.85},
    {"net_win.ogg", sound::makeNetWin, 0.89},
    {"net_lose.ogg", sound::makeNetLose, 0.75},
    {"net_intro.ogg", sound::makeNetIntro, 0.85},
    {"net_aram.ogg", sound::makeNetAlarm, 0.7},
    {"page.ogg", sound::makePage, 0.5},
};
constexpr const char* kMusicFile = "ingame_bgm.ogg";

constexpr float kEffectQuality = 0.5f;
constexpr float kMusicQuality = 0.3f;
constexpr int kSerialBase = 0x63656c00;   // "cel" + index
constexpr double kTailThreshold = 0.002;  // -54 dB below the peak
constexpr double kFadeIn = 0.001, kFadeOut = 0.01;

std::string stem(const char* file) {
    std::string s(file);
    return s.substr(0, s.rfind('.'));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    int serial = kSerialBase;
    for (const Effect& e : kEffects) {
        Mono m = e.make();
        sound::normalise(m, e.peak);
        sound::trimTail(m, kTailThreshold);
        sound::fadeEdges(m, kFadeIn, kFadeOut);
        const std::string path = dir + "/" + e.file;
        if (!sound::writeOggVorbis(path, m, {kEffectQuality, serial++, stem(e.file)})) return 1;
        std::printf("%-22s %6.3f s\n", e.file, static_cast<double>(m.size()) / sound::kRate);
    }
    const sound::Stereo music = sound::makeIngameMusic();
    const std::string path = dir + "/" + kMusicFile;
    if (!sound::writeOggVorbis(path, music, {kMusicQuality, serial, stem(kMusicFile)})) return 1;
    std::printf("%-22s %6.3f s\n", kMusicFile, static_cast<double>(music.left.size()) / sound::kRate);
    return 0;
}
