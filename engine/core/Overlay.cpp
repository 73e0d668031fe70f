/*
 * Keeps one root node entered from construction until destruction, independent of any scene.
 */
#include "engine/core/Overlay.h"

namespace engine {

Overlay::Overlay() : root_(Node::create()) {
    root_->onEnter();
    root_->onEnterTransitionDidFinish();
}

Overlay::~Overlay() {
    root_->onExit();
    root_->cleanup();
}

}  // namespace engine
