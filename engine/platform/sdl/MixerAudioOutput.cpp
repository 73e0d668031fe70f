/*
 * Plays music along one of two paths: a decoded track that mixMusic copies into the device buffer
 * on the audio thread, or a stream that SDL_mixer runs itself. The calling thread and the audio
 * thread share playback_; its plain members change while the hook is off, its atomic ones at other
 * times too. So playMusic first takes down whichever path was running, then fills playback_, and
 * sets the hook last. Effects are chunks loaded on first use and kept by path until the
 * destructor.
 */
#include "engine/platform/sdl/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Adding 0.5 rounds to the nearest step, where the cast alone would cut: 0.7 × 128 = 89.6 gives
// 90, not 89.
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
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        logLine("engine", "no audio device: %s", Mix_GetError());
        // Without a device nothing is played; the audio system's own threads (e.g. a poll for devices
        // plugged in) stop with it.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(16);
    Uint16 format = 0;
    // The device may open with another rate or channel count than asked for, so tracks are decoded
    // to what it reports here.
    if (Mix_QuerySpec(&device_.frequency, &format, &device_.channels) == 0) {
        logLine("engine", "no audio format: %s", Mix_GetError());
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    device_.format = format;
    playback_.format = format;
    open_ = true;
}

MixerAudioOutput::~MixerAudioOutput() {
    if (!open_) return;
    // The hook goes first, since the audio thread reads playback_ and its track; music and
    // channels are halted before their data is freed.
    stopHook();
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (music_) Mix_FreeMusic(music_);
    // A null entry stands for a file that failed to load.
    for (auto& [_, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
}

std::shared_ptr<MusicTrack> MixerAudioOutput::track(const std::string& fullPath) {
    // One track is kept. Replacing it leaves a track still playing alive through playback_.track;
    // a failed open leaves null, so the next call tries again.
    if (!kept_ || kept_->path() != fullPath) kept_ = MusicTrack::open(fullPath, device_, kMaxDecodedMusic);
    return kept_;
}

void MixerAudioOutput::stopHook() {
    if (!hooked_) return;
    Mix_HookMusic(nullptr, nullptr);  // returns once the audio thread is out of mixMusic
    hooked_ = false;
    playback_.playing = false;
    playback_.track = nullptr;
}

void MixerAudioOutput::playMusic(const std::string& fullPath, bool loop) {
    if (!open_) return;
    stopHook();
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    if (auto t = track(fullPath)) {
        // The first half second before it starts, so that the audio thread never waits for the decoder.
        t->waitFor(size_t(device_.frequency / 2) * size_t(t->frameBytes()));
        playback_.track = t;
        playback_.position = 0;
        playback_.loop = loop;
        playback_.playing = true;
        Mix_HookMusic(mixMusic, &playback_);
        hooked_ = true;
        return;
    }
    music_ = Mix_LoadMUS(fullPath.c_str());
    // Here 1 plays once, while Mix_PlayChannel counts repeats and takes 0 for that.
    if (music_) Mix_PlayMusic(music_, loop ? -1 : 1);
}

// On the audio thread: the buffer holds silence; the track goes over it at the music's volume.
void MixerAudioOutput::mixMusic(void* playback, uint8_t* stream, int len) {
    auto& p = *static_cast<Playback*>(playback);
    if (!p.playing || !p.track) return;
    const MusicTrack& t = *p.track;
    const int volume = p.volume.load(std::memory_order_relaxed);
    while (len > 0) {
        // Ended first: a track seen ended is seen whole.
        const bool ended = t.finished();
        const size_t decoded = t.decoded();
        if (p.position >= decoded) {
            if (!ended) return;  // the decoder is behind: play on from here next time
            // Without the test for zero, a looped track that decoded to nothing would spin here
            // for ever.
            if (!p.loop || decoded == 0) {
                p.playing = false;
                return;
            }
            p.position = 0;
            continue;
        }
        // With 1000 bytes left and 8192 wanted, this mixes 1000, wraps to the start and mixes the
        // other 7192 into the same buffer.
        const size_t n = std::min(size_t(len), decoded - p.position);
        SDL_MixAudioFormat(stream, t.samples() + p.position, p.format, Uint32(n), volume);
        stream += n;
        len -= int(n);
        p.position += n;
    }
}

void MixerAudioOutput::stopMusic() {
    if (!open_) return;
    stopHook();
    Mix_HaltMusic();
}

bool MixerAudioOutput::isMusicPlaying() const {
    // The hook stays set after a track runs out, so hooked_ alone does not mean that music sounds.
    return open_ && (hooked_ ? playback_.playing.load() : Mix_PlayingMusic() != 0);
}

void MixerAudioOutput::setMusicVolume(float v) {
    if (!open_) return;
    playback_.volume = toMixVolume(v);
    Mix_VolumeMusic(toMixVolume(v));
}

void MixerAudioOutput::preloadMusic(const std::string& fullPath) {
    if (open_) track(fullPath);
}

Mix_Chunk* MixerAudioOutput::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    // A failed load is stored as null too, so the file is not tried again at each play.
    return chunks_[path] = c;
}

int MixerAudioOutput::playEffect(const std::string& fullPath, bool loop) {
    if (!open_) return -1;
    Mix_Chunk* c = chunk(fullPath);
    if (!c) return -1;
    Mix_VolumeChunk(c, toMixVolume(effectsVolume_));
    // Gives -1 also when all 16 channels are busy.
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
