// The engine's one context: every service, reached through Engine::get().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class Audio;
class Clock;
class Dialogs;
class Director;
class EventDispatcher;
class FileUtils;
class HostCalls;
class HttpClient;
class MainThreadQueue;
class Overlay;
class Platform;
class Renderer;
class Settings;
class SpriteFrameCache;
class TextureCache;

class Engine {
public:
    // Creates the context around a backend; the backend makes the renderer when a view is created.
    static void startup(std::unique_ptr<Platform> platform);
    static void shutdown();
    static Engine& get();
    static bool exists();
    // Hands `work` from outside (holding `bytes` of copied arguments) to the main thread's queue from any
    // thread at any moment, start-up and shutdown included; false (the work dropped) while there is no
    // engine or while too much such work waits (MainThreadQueue::offer).
    static bool postToMain(std::function<void()> work, size_t bytes = 0);
    // The same for the engine's own worker threads, whose answers are never dropped for a full queue.
    static bool postEngineWork(std::function<void()> work);

    Platform& platform() { return *platform_; }
    Renderer* renderer();  // null until a view exists
    Director& director() { return *director_; }
    EventDispatcher& events() { return *events_; }
    FileUtils& files() { return *files_; }
    SpriteFrameCache& frames() { return *frames_; }
    TextureCache& textures() { return *textures_; }
    Settings& settings() { return *settings_; }
    Audio& audio() { return *audio_; }
    HttpClient& http() { return *http_; }
    HostCalls& host() { return *host_; }
    MainThreadQueue& mainQueue() { return *queue_; }
    Clock& clock() { return *clock_; }
    Dialogs& dialogs();
    // What a host draws over every scene.
    Overlay& overlay() { return *overlay_; }

    // The design space as set by the view (720 × 1280 until then).
    Size designSize() const { return design_; }
    void setDesignSize(Size s);

    ~Engine();

private:
    Engine() = default;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<MainThreadQueue> queue_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SpriteFrameCache> frames_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<HostCalls> host_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<Overlay> overlay_;  // its nodes go before the services they use
    Size design_{720, 1280};
};

}  // namespace engine
