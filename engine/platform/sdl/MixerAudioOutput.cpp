#include "engine/platform/sdl/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {
int toMixVolume(float v) {
    return int(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

MixerAudioOutput::MixerAudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine("engine", "no audio: %s", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logLine("engine", "no audio device: %s", Mix_GetError());
        return;
    }
    Mix_AllocateChannels(16);
    open_ = true;
}

MixerAudioOutput::~MixerAudioOutput() {
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (music_) Mix_FreeMusic(music_);
    for (auto& [_, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
}

void MixerAudioOutput::playMusic(const std::string& fullPath, bool loop) {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(fullPath.c_str());
    if (music_) Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudioOutput::stopMusic() {
    if (open_) Mix_HaltMusic();
}

bool MixerAudioOutput::isMusicPlaying() const {
    return open_ && Mix_PlayingMusic();
}

void MixerAudioOutput::setMusicVolume(float v) {
    if (open_) Mix_VolumeMusic(toMixVolume(v));
}

Mix_Chunk* MixerAudioOutput::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    return chunks_[path] = c;
}

int MixerAudioOutput::playEffect(const std::string& fullPath, bool loop) {
    if (!open_) return -1;
    Mix_Chunk* c = chunk(fullPath);
    if (!c) return -1;
    Mix_VolumeChunk(c, toMixVolume(effectsVolume_));
    return Mix_PlayChannel(-1, c, loop ? -1 : 0);
}

void MixerAudioOutput::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void MixerAudioOutput::setEffectsVolume(float v) {
    effectsVolume_ = v;
    if (open_) Mix_Volume(-1, toMixVolume(v));
}

void MixerAudioOutput::preloadEffect(const std::string& fullPath) {
    if (open_) chunk(fullPath);
}

}  // namespace engine
