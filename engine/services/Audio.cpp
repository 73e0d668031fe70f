/*
 * Passes music and effect requests to an audio output and, when a log is open, first writes each
 * one as a line of JSON. The log gets file names as the caller gave them, while the output gets
 * the full path found by the file service. Preloading and the playing query are not logged.
 */
#include "engine/services/Audio.h"

#include <json/json.h>

#include "engine/core/Engine.h"
#include "engine/services/FileUtils.h"

namespace engine {

namespace {
std::string compact(const Json::Value& v) {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

Json::Value call(const char* name) {
    Json::Value v;
    v["call"] = name;
    return v;
}
}  // namespace

// Without an output a SilentAudioOutput takes its place, so the methods below use out_ without a
// null check.
Audio::Audio(std::unique_ptr<AudioOutput> out)
    : out_(out ? std::move(out) : std::make_unique<SilentAudioOutput>()) {}

Audio::~Audio() {
    setLog("");
}

// Closes the current log before opening the next. An empty path just turns logging off and counts
// as success; a failed open returns false and leaves no log.
bool Audio::setLog(const std::string& path) {
    if (log_) std::fclose(log_);
    log_ = path.empty() ? nullptr : FileUtils::openForWriting(path, FileUtils::WriteMode::Replace);
    return path.empty() || log_;
}

void Audio::log(const std::string& json) {
    if (!log_) return;
    std::fprintf(log_, "%s\n", json.c_str());
    // Flushed line by line, so entries already written are not lost in the stdio buffer if the
    // program crashes.
    std::fflush(log_);
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    Json::Value v = call("music");
    v["file"] = file;
    v["loop"] = loop;
    log(compact(v));
    out_->playMusic(Engine::get().files().fullPathForFilename(file), loop);
}

void Audio::stopBackgroundMusic() {
    log(compact(call("stopMusic")));
    out_->stopMusic();
}

bool Audio::isBackgroundMusicPlaying() const {
    return out_->isMusicPlaying();
}

void Audio::setBackgroundMusicVolume(float v) {
    // The volume is stored, logged and passed on as given, without limiting its range.
    musicVolume_ = v;
    Json::Value j = call("musicVolume");
    j["value"] = v;
    log(compact(j));
    out_->setMusicVolume(v);
}

int Audio::playEffect(const std::string& file, bool loop) {
    Json::Value v = call("effect");
    v["file"] = file;
    // Written only for looping effects, so an entry without the field means a single play; music
    // entries have it either way.
    if (loop) v["loop"] = true;
    log(compact(v));
    return out_->playEffect(Engine::get().files().fullPathForFilename(file), loop);
}

void Audio::stopAllEffects() {
    log(compact(call("stopEffects")));
    out_->stopAllEffects();
}

void Audio::setEffectsVolume(float v) {
    effectsVolume_ = v;
    Json::Value j = call("effectsVolume");
    j["value"] = v;
    log(compact(j));
    out_->setEffectsVolume(v);
}

void Audio::preloadEffect(const std::string& file) {
    out_->preloadEffect(Engine::get().files().fullPathForFilename(file));
}

void Audio::preloadBackgroundMusic(const std::string& file) {
    out_->preloadMusic(Engine::get().files().fullPathForFilename(file));
}

}  // namespace engine
