// Runs scenes: the running scene, replacing it (at once or through a fade), the frame loop, ending.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/base/Color.h"
#include "engine/core/ScreenChanges.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"

namespace Json {
class Value;
}

namespace engine {

class Director {
public:
    View* getView() const { return view_.get(); }
    void setView(const RefPtr<View>& v) { view_ = v; }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { stats_ = on; }
    bool isDisplayStats() const { return stats_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return {}; }
    Size getWinSize() const { return getVisibleSize(); }

    // The first scene, entered on the next frame.
    void runWithScene(const RefPtr<Scene>& scene) { replaceScene(scene); }
    // Replaces the running scene at the start of the next frame.
    void replaceScene(const RefPtr<Scene>& scene);
    // Fades the running scene out to `color` and the new one in, over `duration` seconds in all.
    void replaceSceneWithFade(const RefPtr<Scene>& scene, float duration, Color3B color = Color3B::black());
    Scene* getRunningScene() const { return running_.get(); }
    bool isInTransition() const { return fade_.active; }

    // Stopping the loop stops updates and drawing; events still arrive.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    // One frame: posted work, frame hooks, a pending scene change, updates, timers and actions, then
    // drawing and presenting: every frame, or with drawOnlyChanges only when something on the screen
    // changed (the logic runs every frame either way).
    void mainLoop();
    void setDrawOnlyChanges(bool on) { drawOnlyChanges_ = on; }
    bool drawsOnlyChanges() const { return drawOnlyChanges_; }
    // What changed on the screen since the last drawn frame; everything() redraws the whole screen.
    ScreenChanges& changes() { return changes_; }
    // The rectangles (design units) that changed for the frame drawn last; the whole screen for a new
    // scene or a fade; empty when nothing changed.
    const std::vector<Rect>& changedAreas() const { return changedAreas_; }
    // Frames drawn and presented by mainLoop.
    uint64_t getDrawnFrames() const { return drawnFrames_; }
    // Runs `fn` at the start of every frame, also while the loop is stopped (e.g. a network poll);
    // the id removes it again.
    int addFrameHook(std::function<void()> fn);
    void removeFrameHook(int id);
    void drawScene();
    uint64_t getTotalFrames() const { return frames_; }
    void dumpScene(Json::Value& out) const;
    void reset();
    // A node was added to or removed from a parent: the frame's order of ticking is taken anew.
    void treeChanged();
    // A node that had nothing to tick has an update, a timer or an action now.
    void startedTicking() { ++tickerGeneration_; }

private:
    void swapPending();
    void drawChanges();
    void tickTree(Node* root, float dt);

    RefPtr<View> view_;
    RefPtr<Scene> running_, pending_;
    struct Fade {
        bool active = false;
        RefPtr<Scene> out, in;
        float duration = 0;
        double elapsed = 0;
        Color3B color;
    } fade_;
    bool pendingFade_ = false;
    float pendingDuration_ = 0;
    Color3B pendingColor_;
    double interval_ = 1.0 / 60;
    bool stats_ = false, animating_ = true, ending_ = false;
    uint64_t frames_ = 0, drawnFrames_ = 0;
    bool drawOnlyChanges_ = false;
    ScreenChanges changes_;
    // Each root's nodes in the order they tick (depth first), kept from frame to frame while no node
    // is added or removed anywhere; only then do they hold nodes that are not held by their parents.
    // `tickers` are the places of those that had something to tick when last counted, again while no
    // node has started ticking since.
    struct TickOrder {
        Node* root;
        uint64_t generation;
        bool used;  // ticked this frame
        std::vector<RefPtr<Node>> nodes;
        uint64_t tickerGeneration = 0;
        std::vector<uint32_t> tickers;
    };
    void dropStaleTickOrders();
    std::vector<TickOrder> tickOrders_;
    std::vector<Node*> tickStack_;
    uint64_t treeGeneration_ = 0, tickerGeneration_ = 0;
    bool ticking_ = false;
    std::vector<Rect> changedAreas_;
    std::map<int, std::function<void()>> hooks_;
    int nextHook_ = 1;
};

}  // namespace engine
