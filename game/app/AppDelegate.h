// The application object: the launch sequence, background and foreground, and the resize rule.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Application.h"
#include "engine/scene/Scene.h"

class AppDelegate : public engine::Application {
public:
    // Sheets loaded at launch, in this order.
    static const char* const kSheets[7];
    static constexpr float kDesignWidth = 720, kDesignHeight = 1280;
    static constexpr const char* kViewName = "celloma";

    // The seed for the C random generator; the clock's seconds when not set (the driver sets one).
    void setSeed(unsigned seed) { seed_ = seed; }

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationScreenSizeChanged(int w, int h) override;

    static engine::RefPtr<engine::Scene> firstScene();
    // Replaces the first scene (the command line's direct ways into a screen).
    void setFirstScene(std::function<engine::RefPtr<engine::Scene>()> make) {
        firstSceneOverride_ = std::move(make);
    }

private:
    std::optional<unsigned> seed_;
    std::function<engine::RefPtr<engine::Scene>()> firstSceneOverride_;
};

// The host's first entry into the library: one log line, then a fresh application object.
AppDelegate* enterLibrary();
