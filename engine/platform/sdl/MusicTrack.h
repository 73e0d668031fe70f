// A music file decoded once into the sound device's own format, on a thread of its own, so that playing
// it costs the audio thread no more than a copy: it plays from its start at once (the decoder runs far
// ahead of any player), loops without a gap and plays again without decoding anything.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class MusicTrack {
public:
    struct Format {
        int frequency;
        uint16_t format;  // an SDL_AudioFormat
        int channels;
    };
    // Starts decoding the Ogg Vorbis file at `path` into `device`'s format. Null when the file cannot be
    // read as Vorbis, its length is unknown, or its samples would take more than `maxBytes`.
    static std::shared_ptr<MusicTrack> open(const std::string& path, const Format& device, size_t maxBytes);
    ~MusicTrack();  // stops the decoder
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    const std::string& path() const { return path_; }
    int frameBytes() const { return frameBytes_; }
    // The bytes decoded so far, always whole frames; those before it never change. Any thread.
    size_t decoded() const { return decoded_.load(std::memory_order_acquire); }
    // Decoding has ended: decoded() is the whole track (shorter after a fault in the file).
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    const uint8_t* samples() const { return samples_.get(); }
    // Blocks until `bytes` are decoded or decoding has ended.
    void waitFor(size_t bytes) const;

private:
    MusicTrack(std::string path, int frameBytes, size_t capacity)
        : path_(std::move(path)), frameBytes_(frameBytes), capacity_(capacity), samples_(new uint8_t[capacity]) {}
    void decode(void* vorbisFile, int rate, int channels, Format device);
    void publish(size_t bytes);

    std::string path_;
    int frameBytes_;
    size_t capacity_;
    // Allocated once, untouched until decoded: the audio thread reads while the decoder writes.
    std::unique_ptr<uint8_t[]> samples_;
    std::atomic<size_t> decoded_{0};
    std::atomic<bool> finished_{false}, stop_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable progress_;
    std::thread decoder_;
};

}  // namespace engine
