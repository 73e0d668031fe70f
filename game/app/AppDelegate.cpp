#include "game/app/AppDelegate.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/services/Clock.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"
#include "game/app/FirstScene.h"

using namespace engine;

const char* const AppDelegate::kSheets[7] = {"plist/title.plist", "plist/common.plist", "plist/select.plist",
                                             "plist/popup.plist", "plist/ingame.plist", "plist/result.plist",
                                             "plist/num.plist"};

AppDelegate* enterLibrary() {
    static std::unique_ptr<AppDelegate> app;
    logLine("main", "celloma native library entered");
    app.reset();
    app = std::make_unique<AppDelegate>();
    return app.get();
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director& director = Engine::get().director();
    if (!director.getView()) {
        RefPtr<View> view = View::create(kViewName);
        if (!view) return false;
        director.setView(view);
    }
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.getView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::ExactFit);

    // In this order; the sheets' images are decoded side by side.
    std::vector<std::string> sheets(std::begin(kSheets), std::end(kSheets));
    for (const std::string& missing : Engine::get().frames().addSpriteFramesWithFiles(sheets))
        logLine("main", "sprite sheet %s is missing", missing.c_str());
    // The logo needs one sheet and the others decode one a frame behind it; a first scene given from
    // outside (a board opened from the command line) needs several in its first frame.
    if (firstSceneOverride_) Engine::get().textures().startAll();

    std::srand(seed_ ? *seed_ : unsigned(Engine::get().clock().now()));
    // What the host reported before the launch (country and language) is in place for the choice.
    Engine::get().mainQueue().drain();
    director.runWithScene(firstSceneOverride_ ? firstSceneOverride_() : firstScene());
    return true;
}

RefPtr<Scene> AppDelegate::firstScene() {
    return app::chooseFirstScene();
}

void AppDelegate::applicationDidEnterBackground() {
    Engine::get().director().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    Engine::get().director().startAnimation();
}

void AppDelegate::applicationScreenSizeChanged(int w, int h) {
    if (w < 1 || h < 1) return;
    View* view = Engine::get().director().getView();
    if (!view) return;
    Size frame = view->getFrameSize();
    if (int(frame.width) == w && int(frame.height) == h) return;
    view->setFrameSize(float(w), float(h));
    ResolutionPolicy policy = view->getResolutionPolicy();
    if (policy == ResolutionPolicy::Unknown) policy = ResolutionPolicy::ExactFit;
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, policy);
}
