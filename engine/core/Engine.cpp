/*
 * Builds and tears down the one engine object and controls when other threads may hand it work.
 * startup publishes the engine once its services exist, and shutdown refuses new work before it
 * deletes them. Both posting functions test the flag and reach the queue under one mutex, so the
 * queue can't disappear halfway through a post.
 */
#include "engine/core/Engine.h"

#include <atomic>
#include <mutex>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Overlay.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/services/Audio.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostCalls.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Settings.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

namespace engine {

namespace {
std::atomic<Engine*> g_engine{nullptr};
// Held while the engine opens or closes its queue to other threads and while one posts to it.
std::mutex g_lifetime;
// Separate from the pointer because during shutdown the engine is still reachable while posts are
// already refused.
bool g_accepting = false;
}  // namespace

void Engine::startup(std::unique_ptr<Platform> platform) {
    shutdown();
    auto* made = new Engine();
    Engine& e = *made;
    e.platform_ = std::move(platform);
    e.queue_ = std::make_unique<MainThreadQueue>();
    e.events_ = std::make_unique<EventDispatcher>();
    e.files_ = std::make_unique<FileUtils>();
    e.textures_ = std::make_unique<TextureCache>();
    e.frames_ = std::make_unique<SpriteFrameCache>();
    e.settings_ = std::make_unique<Settings>();
    // Needs platform_ to be set already, as the output comes from it.
    e.audio_ = std::make_unique<Audio>(e.platform_->createAudioOutput());
    e.http_ = std::make_unique<HttpClient>();
    e.host_ = std::make_unique<HostCalls>();
    e.clock_ = std::make_unique<Clock>();
    e.director_ = std::make_unique<Director>();
    e.overlay_ = std::make_unique<Overlay>();
    // Taken last, so a post from another thread is either refused or finds a complete queue.
    std::lock_guard<std::mutex> lock(g_lifetime);
    g_engine = made;
    g_accepting = true;
}

void Engine::shutdown() {
    Engine* gone;
    {
        std::lock_guard<std::mutex> lock(g_lifetime);
        g_accepting = false;
        gone = g_engine;
    }
    // Deleted outside the lock: a post made during teardown would otherwise lock the same mutex
    // twice.
    delete gone;  // the engine stays reachable from the main thread while it takes itself apart
    g_engine = nullptr;
    if (gone) releaseFonts();
}

bool Engine::postToMain(std::function<void()> work, size_t bytes) {
    std::lock_guard<std::mutex> lock(g_lifetime);
    Engine* e = g_engine;
    if (!g_accepting || !e) return false;
    return e->queue_->offer(std::move(work), bytes);
}

bool Engine::postEngineWork(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(g_lifetime);
    Engine* e = g_engine;
    if (!g_accepting || !e) return false;
    e->queue_->post(std::move(work));
    return true;
}

Engine& Engine::get() {
    return *g_engine;
}
bool Engine::exists() {
    return g_engine != nullptr;
}

Dialogs& Engine::dialogs() {
    return platform_->dialogs();
}

Renderer* Engine::renderer() {
    return platform_ ? platform_->renderer() : nullptr;
}

void Engine::setDesignSize(Size s) {
    // An unchanged size causes no redraw, but the renderer below is told the size either way.
    if (director_ && s != design_) director_->changes().everything();
    design_ = s;
    if (Renderer* r = renderer()) r->setDesignSize(s);
}

// Members not reset by hand here go after the body in reverse order of declaration, so the queue
// goes last.
Engine::~Engine() {
    // Scenes first: node destructors reach back into the dispatcher.
    director_->reset();
    // Its destructor exits and cleans up the overlay's nodes, so the dispatcher and caches must
    // still be there.
    overlay_.reset();
    http_->shutdown();
    events_->removeAll();
    frames_->removeAll();
    textures_->removeAll();
    director_.reset();
    // Textures go before the backend that made them.
    frames_.reset();
    textures_.reset();
    audio_.reset();
    platform_.reset();
}

}  // namespace engine
