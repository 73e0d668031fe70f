// Sound through SDL_mixer. Without an audio device it stays silent.
#pragma once

#include <map>
#include <string>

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

private:
    Mix_Chunk* chunk(const std::string& path);
    bool open_ = false;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    float effectsVolume_ = 1;
};

}  // namespace engine
