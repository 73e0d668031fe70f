// Music decoded into memory and played through the mixer, checked in what the sound device is given:
// SDL's disk driver writes it to a file instead of a speaker.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/sdl/MixerAudioOutput.h"

namespace fs = std::filesystem;
using engine::MixerAudioOutput;
using engine::MusicTrack;

namespace {

const std::string kAssets = CELLOMA_ASSETS_DIR;
const std::string kShortMono = kAssets + "/and_sound/button.ogg";
// The tests lean on its size: decoded it has to exceed the 1 MiB limit at which open() is expected
// to return null, and the file itself has to be longer than the 6000 bytes taken for a truncated
// copy.
const std::string kLongStereo = kAssets + "/and_sound/ingame_bgm.ogg";

std::vector<uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MusicTest : public ::testing::Test {
protected:
    // Runs once, before any fixture opens an output, because SDL picks its audio driver from the
    // environment when audio is initialised.
    static void SetUpTestSuite() {
        // A millisecond a buffer: the device plays about twenty times faster than a speaker.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    void SetUp() override {
        // The process id and the test's name keep test processes running side by side from writing
        // to the same device file.
        dir_ = fs::temp_directory_path() / ("celloma-music-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        heard_ = dir_ / "device.raw";
        // Has to be set before the output is built on the next line, as the disk driver takes its
        // file name when the device is opened.
        setenv("SDL_DISKAUDIOFILE", heard_.c_str(), 1);
        out_ = std::make_unique<MixerAudioOutput>();
        // A skip in SetUp leaves out the test body, but TearDown still runs and removes the
        // folder.
        if (!out_->isOpen()) GTEST_SKIP() << "SDL's disk audio driver is not available";
        Uint16 format = 0;
        // Asks what the device was really opened with. Byte comparisons only hold if the tracks
        // are decoded to this same rate, format and channel count.
        Mix_QuerySpec(&device_.frequency, &format, &device_.channels);
        device_.format = format;
    }
    void TearDown() override {
        // The output goes first, so that the device is no longer writing into the folder when it
        // is removed.
        out_.reset();
        fs::remove_all(dir_);
    }

    // What SDL_mixer itself makes of the file in the device's format.
    std::vector<uint8_t> mixersDecoding(const std::string& path) {
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // Callers get an empty vector on failure.
        EXPECT_NE(c, nullptr) << Mix_GetError();
        if (!c) return {};
        std::vector<uint8_t> bytes(c->abuf, c->abuf + c->alen);
        Mix_FreeChunk(c);
        return bytes;
    }
    // Waits until the device has been given at least `bytes`, or a few seconds have passed.
    std::vector<uint8_t> heard(size_t bytes) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            std::error_code ec;
            if (fs::file_size(heard_, ec) >= bytes) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // When the deadline passes first, this returns fewer bytes than asked for and reports
        // nothing. A caller that indexes into the result has to check its length.
        return readAll(heard_);
    }
    // Where the track starts in what was heard: the first device buffer that begins with it.
    static long startOf(const std::vector<uint8_t>& heard, const std::vector<uint8_t>& track) {
        // Steps through the recording 4 bytes at a time, one frame of 16-bit stereo, and compares
        // at most the first 4096 bytes of the track. A match therefore proves only the beginning,
        // and callers compare the rest themselves. Gives -1 when nothing matches.
        const size_t probe = std::min<size_t>(track.size(), 4096);
        for (size_t at = 0; at + probe <= heard.size(); at += 4)
            if (std::equal(track.begin(), track.begin() + long(probe), heard.begin() + long(at))) return long(at);
        return -1;
    }
    // Looks at [from, to) cut to the end of `bytes`; an empty range counts as silent.
    static bool silent(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
        for (size_t i = from; i < to && i < bytes.size(); ++i)
            if (bytes[i] != 0) return false;
        return true;
    }

    fs::path dir_, heard_;
    std::unique_ptr<MixerAudioOutput> out_;
    MusicTrack::Format device_{};
};

TEST_F(MusicTest, ATrackDecodesToWhatTheMixerItselfMakesOfTheFile) {
    for (const std::string& path : {kShortMono, kLongStereo}) {
        SCOPED_TRACE(path);
        auto track = MusicTrack::open(path, device_, MixerAudioOutput::kMaxDecodedMusic);
        ASSERT_NE(track, nullptr);
        // Asks for more bytes than a track can hold, so that the wait covers the whole decoding.
        // finished() is checked before the samples are copied and compared.
        track->waitFor(SIZE_MAX);
        ASSERT_TRUE(track->finished());
        std::vector<uint8_t> ours(track->samples(), track->samples() + track->decoded());
        std::vector<uint8_t> theirs = mixersDecoding(path);
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(ours.size(), theirs.size());
        EXPECT_TRUE(ours == theirs);
    }
    // Longer than allowed: not kept (the output streams it instead).
    EXPECT_EQ(MusicTrack::open(kLongStereo, device_, size_t(1) << 20), nullptr);
}

TEST_F(MusicTest, LoopedMusicPlaysWholeAndAgainWithoutAGap) {
    const std::vector<uint8_t> track = mixersDecoding(kShortMono);
    ASSERT_FALSE(track.empty());
    out_->playMusic(kShortMono, true);
    EXPECT_TRUE(out_->isMusicPlaying());
    // Three passes are compared but four lengths and 64 KiB are asked for, which leaves room for
    // whatever the device played before the track began. With a track of 100000 bytes, 465536 are
    // awaited and the start may lie as late as 165536.
    std::vector<uint8_t> h = heard(track.size() * 4 + 65536);
    long at = startOf(h, track);
    ASSERT_GE(at, 0) << "the track's start was never heard";
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        // Each pass must begin exactly one track length after the one before, so a single extra or
        // lost sample at the loop point makes the comparison fail.
        const size_t from = size_t(at) + size_t(pass) * track.size();
        ASSERT_LE(from + track.size(), h.size());
        EXPECT_TRUE(std::equal(track.begin(), track.end(), h.begin() + long(from)));
    }
    EXPECT_TRUE(out_->isMusicPlaying());
}

TEST_F(MusicTest, MusicPlayedOnceEndsInSilenceAndAStopSilencesIt) {
    const std::vector<uint8_t> track = mixersDecoding(kShortMono);
    out_->playMusic(kShortMono, false);
    // Three lengths for a track played once: a wrongly repeated pass would land in the part that
    // is checked for silence below.
    std::vector<uint8_t> h = heard(track.size() * 3 + 65536);
    long at = startOf(h, track);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(std::equal(track.begin(), track.end(), h.begin() + at));
    EXPECT_TRUE(silent(h, size_t(at) + track.size(), h.size()));
    EXPECT_FALSE(out_->isMusicPlaying());

    // Half volume: every sample halved, as the mixer scales.
    out_->setMusicVolume(0.5f);
    out_->playMusic(kLongStereo, true);
    const std::vector<uint8_t> bgm = mixersDecoding(kLongStereo);
    std::vector<uint8_t> halved(bgm.size());
    // 64 is half of SDL's full volume of 128. `halved` starts as zeros, so mixing into it leaves
    // just the scaled samples.
    SDL_MixAudioFormat(halved.data(), bgm.data(), device_.format, Uint32(bgm.size()), 64);
    // The search starts where the previous recording ended, which keeps the first track out of it.
    const size_t before = h.size();
    h = heard(before + 200000);
    std::vector<uint8_t> after(h.begin() + long(before), h.end());
    long start = startOf(after, halved);
    ASSERT_GE(start, 0);
    // The recording may stop partway through the long track, so only the stretch both have is
    // compared.
    const size_t n = std::min(after.size() - size_t(start), halved.size());
    EXPECT_TRUE(std::equal(halved.begin(), halved.begin() + long(n), after.begin() + start));

    out_->stopMusic();
    EXPECT_FALSE(out_->isMusicPlaying());
    // Measured after the stop, so what follows this point is what the device got once the music
    // was off. Of the 65536 further bytes awaited, the first 16384 are let pass and the remaining
    // 49152 must be zero.
    const size_t stopped = readAll(heard_).size();
    h = heard(stopped + 65536);
    // A buffer already mixed may still follow the stop.
    EXPECT_TRUE(silent(h, stopped + 16384, h.size()));
}

TEST_F(MusicTest, FilesThatAreNoMusicPlayNothingAndBreakNothing) {
    const std::vector<uint8_t> bgm = readAll(kLongStereo);
    struct Bad {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Bad cases[] = {
        {"empty", {}},
        {"not Ogg", std::vector<uint8_t>(5000, 'x')},
        {"the first pages only", std::vector<uint8_t>(bgm.begin(), bgm.begin() + 6000)},
        {"cut in half", std::vector<uint8_t>(bgm.begin(), bgm.begin() + long(bgm.size() / 2))},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / "bad.ogg";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before playMusic opens it. Each case overwrites the same name.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                    long(c.bytes.size()));
        out_->playMusic(file.string(), true);
        // Gives the output time to run into the broken data while the music is still wanted, and
        // not only after the stop.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        out_->stopMusic();
        EXPECT_FALSE(out_->isMusicPlaying());
    }
    out_->playMusic((dir_ / "missing.ogg").string(), false);
    EXPECT_FALSE(out_->isMusicPlaying());
    // And the next good file plays as ever.
    out_->playMusic(kShortMono, false);
    EXPECT_TRUE(out_->isMusicPlaying());
}

}  // namespace
