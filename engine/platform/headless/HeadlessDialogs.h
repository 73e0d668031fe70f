// Dialogs without a screen: every question gets the preset answer (yes unless changed).
#pragma once

#include "engine/services/Dialogs.h"

namespace engine {

class HeadlessDialogs : public Dialogs {
public:
    bool confirm(const std::string&, const std::string&) override { return answer_; }
    void inform(const std::string&, const std::string&) override {}
    void setClipboard(const std::string&) override {}
    std::string clipboard() override { return clipboard_; }
    void setAnswer(bool yes) { answer_ = yes; }
    // What the clipboard reads.
    void setClipboardText(const std::string& text) { clipboard_ = text; }

private:
    bool answer_ = true;
    std::string clipboard_;
};

}  // namespace engine
