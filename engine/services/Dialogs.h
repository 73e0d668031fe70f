// Exchanges with the player outside the scene: a yes/no question, a message, the clipboard. The window
// backend shows real dialogs; the headless one answers from a preset and keeps nothing.
#pragma once

#include <string>

namespace engine {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Blocks until the player answers; true for yes.
    virtual bool confirm(const std::string& title, const std::string& text) = 0;
    virtual void inform(const std::string& title, const std::string& text) = 0;
    virtual void setClipboard(const std::string& text) = 0;
};

}  // namespace engine
