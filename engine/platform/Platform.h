// What a backend provides: a drawing surface with its renderer, its size, presenting, audio output and
// dialogs.
// Backends: sdl (a window) and headless (an off-screen surface for the driver and tests).
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioOutput;
class Dialogs;
class Renderer;

class Platform {
public:
    virtual ~Platform() = default;
    virtual const char* name() const = 0;
    // Makes the surface and its renderer; false when it cannot.
    virtual bool createSurface(const std::string& title) = 0;
    virtual Renderer* renderer() = 0;
    virtual void frameSize(int& w, int& h) const = 0;
    virtual void setFrameSize(int w, int h) = 0;
    virtual void present() = 0;
    // Whether what was drawn stays on the screen until drawn over, so that a frame may redraw only
    // what changed.
    virtual bool keepsFrames() const { return false; }
    virtual std::unique_ptr<AudioOutput> createAudioOutput() = 0;
    virtual Dialogs& dialogs() = 0;
};

}  // namespace engine
