/*
 * Turns an Ogg Vorbis file into samples in the device's format. open() checks the header and the
 * size on the caller's thread, then starts a thread that passes blocks from ov_read through an
 * SDL_AudioStream into one fixed buffer. publish() raises the count of readable bytes after they
 * are written, so readers need no lock for the samples below it. finished_ is set after the last
 * publish, and the destructor joins the thread before the buffer goes.
 */
#include "engine/platform/sdl/MusicTrack.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {

struct VorbisCloser {
    // ov_clear closes the file and frees what the struct points to, but not the struct itself.
    void operator()(OggVorbis_File* f) const {
        ov_clear(f);
        delete f;
    }
};
using VorbisFile = std::unique_ptr<OggVorbis_File, VorbisCloser>;

struct StreamCloser {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

// Frames the resampler may give beyond the exact ratio.
constexpr int64_t kSlackFrames = 4096;

}  // namespace

std::shared_ptr<MusicTrack> MusicTrack::open(const std::string& path, const Format& device, size_t maxBytes) {
    auto raw = new OggVorbis_File{};
    // A failed open leaves nothing for ov_clear, so the struct is deleted plainly and goes to
    // VorbisFile after success.
    if (ov_fopen(path.c_str(), raw) != 0) {
        delete raw;
        return nullptr;
    }
    VorbisFile file(raw);
    const vorbis_info* info = ov_info(file.get(), -1);
    const ogg_int64_t frames = ov_pcm_total(file.get(), -1);
    // 16-bit stereo gives 16 / 8 × 2 = 4 bytes a frame.
    const int frameBytes = int(SDL_AUDIO_BITSIZE(device.format) / 8) * device.channels;
    if (!info || info->rate <= 0 || info->channels <= 0 || frames < 0 || frameBytes <= 0 || device.frequency <= 0)
        return nullptr;
    // The whole track's size in the device's format, checked before anything is allocated.
    const double outFrames = double(frames) * double(device.frequency) / double(info->rate) + double(kSlackFrames);
    // With a limit of 32 MiB and 4-byte frames at 44.1 kHz, 180 s needs 31,768,384 bytes and fits;
    // 200 s needs 35,296,384 and does not. Working in doubles keeps a huge frame count from
    // overflowing.
    if (outFrames * frameBytes > double(maxBytes)) {
        logLine("engine", "%s is too long to keep decoded; streamed instead", path.c_str());
        return nullptr;
    }
    const int rate = int(info->rate), channels = info->channels;
    std::shared_ptr<MusicTrack> track(new MusicTrack(path, frameBytes, size_t(outFrames) * size_t(frameBytes)));
    // The thread gets a plain pointer: a shared one would keep the track alive until decoding
    // ended, and its last release could make the thread join itself.
    track->decoder_ = std::thread([t = track.get(), f = std::move(file), rate, channels, device]() mutable {
        t->decode(f.get(), rate, channels, device);
    });
    return track;
}

MusicTrack::~MusicTrack() {
    // The decoder looks at stop_ between blocks, so the join waits for about one block at most.
    stop_ = true;
    if (decoder_.joinable()) decoder_.join();
}

void MusicTrack::waitFor(size_t bytes) const {
    std::unique_lock<std::mutex> lock(mutex_);
    progress_.wait(lock, [&] { return decoded() >= bytes || finished(); });
}

void MusicTrack::publish(size_t bytes) {
    {
        // Storing under the lock keeps a waiter from testing the old count and falling asleep
        // after the notify has gone by.
        std::lock_guard<std::mutex> lock(mutex_);
        decoded_.store(bytes, std::memory_order_release);
    }
    progress_.notify_all();
}

void MusicTrack::decode(void* vorbisFile, int rate, int channels, Format device) {
    auto* file = static_cast<OggVorbis_File*>(vorbisFile);
    std::unique_ptr<SDL_AudioStream, StreamCloser> stream(
        SDL_NewAudioStream(AUDIO_S16SYS, Uint8(channels), rate, device.format, Uint8(device.channels),
                           device.frequency));
    size_t written = 0;
    bool full = false;
    // Moves what the converter has into the samples, as far as they have room.
    auto drain = [&] {
        while (!full) {
            const int available = SDL_AudioStreamAvailable(stream.get());
            if (available <= 0) break;
            // Rounded down to whole frames: 10 free bytes with 4-byte frames give room for 8.
            size_t room = (capacity_ - written) / size_t(frameBytes_) * size_t(frameBytes_);
            if (room == 0) {
                full = true;
                logLine("engine", "%s decodes longer than its header says; cut there", path_.c_str());
                break;
            }
            int want = int(std::min(room, size_t(available)) / size_t(frameBytes_) * size_t(frameBytes_));
            int got = SDL_AudioStreamGet(stream.get(), samples_.get() + written, want);
            if (got <= 0) break;
            written += size_t(got);
        }
        publish(written / size_t(frameBytes_) * size_t(frameBytes_));
    };
    if (!stream) {
        logLine("engine", "%s: no converter for the sound device: %s", path_.c_str(), SDL_GetError());
    } else {
        const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
        int firstSection = -1;
        char buffer[16384];
        while (!stop_ && !full) {
            int section = 0;
            long n = ov_read(file, buffer, int(sizeof buffer), bigEndian, 2, 1, &section);
            if (n == OV_HOLE) continue;  // a gap in the data: play on after it
            if (n < 0) {
                logLine("engine", "%s cannot be decoded past %zu bytes (%ld)", path_.c_str(), written, n);
                break;
            }
            if (n == 0) {
                // The converter holds back some samples while it resamples; the flush releases
                // them for the last drain.
                SDL_AudioStreamFlush(stream.get());
                drain();
                break;
            }
            if (firstSection < 0) firstSection = section;
            // A chained file may change rate or channels between sections, while the converter was
            // set up for the first.
            if (section != firstSection) {
                const vorbis_info* info = ov_info(file, section);
                if (!info || info->rate != rate || info->channels != channels) {
                    logLine("engine", "%s changes its format part way; played up to there", path_.c_str());
                    break;
                }
            }
            if (SDL_AudioStreamPut(stream.get(), buffer, int(n)) != 0) break;
            drain();
        }
    }
    {
        // Reached from every way out of the loop, and without a converter too, so waitFor cannot
        // hang on a failed decode.
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.store(true, std::memory_order_release);
    }
    progress_.notify_all();
}

}  // namespace engine
