// The application object: the hooks the platform calls while the app runs.
#pragma once

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    // The engine is ready: make the view, set the design space, load content, run the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void applicationScreenSizeChanged(int w, int h) = 0;
};

}  // namespace engine
