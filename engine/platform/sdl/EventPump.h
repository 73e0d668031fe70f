// When SDL reads the window system's events. On X the frame's wait watches the X connection itself, so
// a frame with nothing new costs SDL nothing: events are read as soon as the connection has data, after
// a frame was presented (its round trip to the server may have taken events off the connection), and at
// least ten times a second for what else SDL looks after (signals, the screensaver, devices). Elsewhere
// every frame reads them and the wait is a plain sleep.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace engine {

class EventPump {
public:
    void attach(SDL_Window* window);  // finds the window's X connection, if it has one
    // At a frame's start, before its events are taken from SDL's queue.
    void pumpIfDue();
    void presented() { due_ = true; }
    // Sleeps until SDL's performance counter reaches `late`, reading events as they come; once some
    // have come, only until `deadline` (no later than `late`).
    void waitUntil(uint64_t deadline, uint64_t late);
    // The frame that ran ends without a wait (it runs behind): the next one looks at the connection.
    void noWait() { look_ = true; }
    // Whether the wait can end early when events come (on X): only then may a frame be let run late.
    bool wakesOnEvents() const { return fd_ >= 0; }

private:
    void pump();
    void* display_ = nullptr;  // the X Display
    int fd_ = -1;              // its connection; -1 without X
    bool due_ = true;
    bool look_ = false;  // at the next frame's start, see whether the connection has data
    uint64_t lastPump_ = 0;
};

}  // namespace engine
