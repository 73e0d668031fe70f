// The audio engine: one background music and any number of effects, with two volumes. Every request
// is also written to a log when one is set (the driver's sound.log).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace engine {

// Where sound actually goes: the mixer in a window, nowhere when headless.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual int playEffect(const std::string& fullPath, bool loop) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual void preloadEffect(const std::string& fullPath) = 0;
    virtual void preloadMusic(const std::string& fullPath) { (void)fullPath; }
};

class SilentAudioOutput : public AudioOutput {
public:
    void playMusic(const std::string&, bool) override { playing_ = true; }
    void stopMusic() override { playing_ = false; }
    bool isMusicPlaying() const override { return playing_; }
    void setMusicVolume(float) override {}
    int playEffect(const std::string&, bool) override { return ++next_; }
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
    void preloadEffect(const std::string&) override {}

private:
    bool playing_ = false;
    int next_ = 0;
};

class Audio {
public:
    explicit Audio(std::unique_ptr<AudioOutput> out);
    ~Audio();
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float v);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    int playEffect(const std::string& file, bool loop = false);
    void stopAllEffects();
    void setEffectsVolume(float v);
    float getEffectsVolume() const { return effectsVolume_; }
    void preloadEffect(const std::string& file);
    void preloadBackgroundMusic(const std::string& file);

    // Starts a fresh log at `path` with one JSON object a line for every request; an empty path stops
    // logging. False (no log) when the file cannot be written there.
    bool setLog(const std::string& path);

private:
    void log(const std::string& json);
    std::unique_ptr<AudioOutput> out_;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::FILE* log_ = nullptr;
};

}  // namespace engine
