// Sound through SDL_mixer. Without an audio device it stays silent. Music is decoded once into memory
// (MusicTrack) and played through the mixer's music hook; a file that cannot be kept so is streamed.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/sdl/MusicTrack.h"

#include "engine/services/Audio.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace engine {

class MixerAudioOutput : public AudioOutput {
public:
    MixerAudioOutput();
    ~MixerAudioOutput() override;
    bool isOpen() const { return open_; }
    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float v) override;
    int playEffect(const std::string& fullPath, bool loop) override;
    void stopAllEffects() override;
    void setEffectsVolume(float v) override;
    void preloadEffect(const std::string& fullPath) override;
    void preloadMusic(const std::string& fullPath) override;

    // Frames a device buffer: 46 ms at 44.1 kHz, SDL_mixer's usual size; its thread wakes 21 times a second.
    static constexpr int kBufferFrames = 2048;
    // The most a decoded track may take: about three minutes of 44.1 kHz stereo.
    static constexpr size_t kMaxDecodedMusic = size_t(32) << 20;

private:
    Mix_Chunk* chunk(const std::string& path);
    // The decoded track of `fullPath`: the one kept when it is that file, else a new one (or null).
    std::shared_ptr<MusicTrack> track(const std::string& fullPath);
    void stopHook();
    // What the audio thread reads while the hook is set; changed only while it is not.
    struct Playback {
        std::shared_ptr<MusicTrack> track;
        size_t position = 0;
        bool loop = false;
        std::atomic<bool> playing{false};
        std::atomic<int> volume{128};
        uint16_t format = 0;
    };
    static void mixMusic(void* playback, uint8_t* stream, int len);
    bool open_ = false;
    MusicTrack::Format device_{};
    std::shared_ptr<MusicTrack> kept_;
    Playback playback_;
    bool hooked_ = false;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    float effectsVolume_ = 1;
};

}  // namespace engine
