/*
 * Runs a frame per mainLoop call: queued work and hooks, a pending scene change, the ticks of
 * scene and overlay, the clock, then drawing. Scene changes are only noted when asked for and made
 * at one point in the loop, so a scene isn't torn down in the middle of its own ticks. Each ticked
 * root has a cached list of its nodes, and two generation counters tell when to rebuild it. The
 * changes gathered during the frame decide how much is drawn.
 */
#include "engine/core/Director.h"

#include <json/json.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Overlay.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Clock.h"
#include "engine/services/TextureCache.h"

namespace engine {

Size Director::getVisibleSize() const {
    return Engine::get().designSize();
}

void Director::replaceScene(const RefPtr<Scene>& scene) {
    // Takes effect at the next swapPending that finds no fade running; until then a later request
    // replaces this one.
    pending_ = scene;
    pendingFade_ = false;
}

void Director::replaceSceneWithFade(const RefPtr<Scene>& scene, float duration, Color3B color) {
    pending_ = scene;
    pendingFade_ = true;
    pendingDuration_ = duration;
    pendingColor_ = color;
}

void Director::swapPending() {
    // A request made during a fade waits here until the fade has ended.
    if (!pending_ || fade_.active) return;
    // These handles keep both scenes alive through the callbacks below.
    RefPtr<Scene> in = pending_, out = running_;
    // Cleared before the callbacks, so a scene asked for in onEnter is kept for the next swap.
    pending_ = nullptr;
    // With no scene to fade from, the new one is shown at once.
    if (pendingFade_ && out) {
        fade_ = Fade{true, out, in, pendingDuration_, 0, pendingColor_};
        // Events stay off while both scenes are up; mainLoop turns them on again when the fade
        // ends.
        Engine::get().events().setEnabled(false);
        out->onExitTransitionDidStart();
        in->onEnter();
        return;
    }
    if (out) {
        out->onExitTransitionDidStart();
        out->onExit();
        out->cleanup();
    }
    running_ = in;
    in->onEnter();
    in->onEnterTransitionDidFinish();
    changes_.everything();
}

void Director::treeChanged() {
    ++treeGeneration_;
    // While ticking_ is set, tickTree is walking one of these orders, so they stay until
    // dropStaleTickOrders.
    if (!ticking_) tickOrders_.clear();  // lets go of what left the tree at once
}

void Director::tickTree(Node* root, float dt) {
    auto found = std::find_if(tickOrders_.begin(), tickOrders_.end(),
                              [root](const TickOrder& o) { return o.root == root; });
    if (found == tickOrders_.end()) found = tickOrders_.insert(tickOrders_.end(), {root, 0, false, {}, 0, {}});
    TickOrder& order = *found;
    order.used = true;
    bool recount = false;
    if (order.nodes.empty() || order.generation != treeGeneration_) {
        // The nodes as they are now; those added meanwhile tick from the next frame.
        order.nodes.clear();
        order.generation = treeGeneration_;
        auto& stack = tickStack_;
        stack.assign(1, root);
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            order.nodes.emplace_back(n);
            auto& kids = n->getChildren();
            // Pushed in reverse, so the first child is popped first: a node comes before its
            // children, and a child's whole subtree before the next sibling.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
        }
        recount = true;
    }
    if (recount || order.tickerGeneration != tickerGeneration_) {
        order.tickers.clear();
        // Indices and not nodes, so the walk can go on through order.nodes from any ticker.
        for (size_t i = 0; i < order.nodes.size(); ++i)
            if (order.nodes[i]->ticks()) order.tickers.push_back(uint32_t(i));
        order.tickerGeneration = tickerGeneration_;
    }
    // Only the counted tickers, until a node starts ticking: it may lie anywhere after the one ticking
    // now, so the rest of the nodes are walked as they stand.
    ticking_ = true;
    const uint64_t counted = tickerGeneration_;
    size_t rest = 0;
    for (uint32_t i : order.tickers) {
        if (tickerGeneration_ != counted) break;
        // With tickers 2, 5 and 9, if node 5 makes another node start ticking, rest is 6 and the
        // loop below checks the nodes from there on. A node before 6 that has just started waits
        // for the next frame.
        rest = i + 1;
        Node* n = order.nodes[i].get();
        // Asked again, since an earlier tick in this frame may have taken the node out or stopped
        // it.
        if (n->isRunning() && n->ticks()) n->tick(dt);
    }
    if (tickerGeneration_ != counted)
        for (size_t i = rest; i < order.nodes.size(); ++i) {
            Node* n = order.nodes[i].get();
            if (n->isRunning() && n->ticks()) n->tick(dt);
        }
    ticking_ = false;
}

// After the frame's ticks: orders of roots not ticked, or of trees changed meanwhile, let go of their nodes.
void Director::dropStaleTickOrders() {
    std::erase_if(tickOrders_,
                  [this](const TickOrder& o) { return !o.used || o.generation != treeGeneration_; });
    // A root must be ticked again in the next frame to keep its order.
    for (auto& o : tickOrders_) o.used = false;
}

int Director::addFrameHook(std::function<void()> fn) {
    hooks_[nextHook_] = std::move(fn);
    return nextHook_++;
}

void Director::removeFrameHook(int id) {
    hooks_.erase(id);
}

void Director::mainLoop() {
    Engine::get().mainQueue().drain();
    // A copy is walked, so a hook may add or remove hooks. One removed during the pass is skipped,
    // and one added waits for the next.
    for (auto hooks = hooks_; auto& [id, fn] : hooks)
        if (hooks_.count(id)) fn();
    // While paused, queued work and hooks still run, but no time passes and nothing is drawn.
    if (!animating_) return;
    float dt = float(interval_);
    swapPending();
    if (fade_.active) {
        fade_.elapsed += dt;
        RefPtr<Scene> out = fade_.out, in = fade_.in;
        // A fade of duration 0 ends in this same pass, so drawScene doesn't come to divide by it.
        if (fade_.elapsed + 1e-6 < fade_.duration) {
            tickTree(out.get(), dt);
            tickTree(in.get(), dt);
        } else {
            fade_.active = false;
            fade_.out = fade_.in = nullptr;
            // Until now running_ was still the outgoing scene. The new one is ticked as the
            // running scene just below, in this same frame.
            running_ = in;
            out->onExit();
            out->cleanup();
            Engine::get().events().setEnabled(true);
            in->onEnterTransitionDidFinish();
        }
        changes_.everything();
    }
    if (running_ && !fade_.active) tickTree(running_.get(), dt);
    tickTree(Engine::get().overlay().root(), dt);
    dropStaleTickOrders();
    // Advanced after the ticks, so during them the clock still has the time at which the frame
    // began.
    Engine::get().clock().advance(interval_);
    ++frames_;
    changedAreas_.clear();
    if (changes_.any()) {
        std::vector<Node*> shown{running_.get()};
        if (fade_.active) shown = {fade_.out.get(), fade_.in.get()};
        shown.push_back(Engine::get().overlay().root());
        changedAreas_ = changes_.take(shown, Engine::get().designSize());
    }
    // Changes to hidden or off-screen nodes leave no area: nothing to draw either.
    if (drawOnlyChanges_ && changedAreas_.empty()) {
        Engine::get().textures().finishReady();
        return;
    }
    if (drawOnlyChanges_)
        drawChanges();
    else
        drawScene();
    Engine::get().platform().present();
    ++drawnFrames_;
    // After the frame: images decoding in the background never hold up the frame that is drawn.
    Engine::get().textures().finishReady();
}

void Director::drawScene() {
    Renderer* r = Engine::get().renderer();
    if (!r) return;
    r->clear({0, 0, 0, 255});
    DrawState root;
    if (fade_.active) {
        float half = fade_.duration / 2;
        bool first = fade_.elapsed < half;
        (first ? fade_.out : fade_.in)->visit(*r, root);
        // The cover rises over the outgoing scene and falls over the incoming one: with a duration
        // of 1 s, t is 0.5 at 0.25 s, 1 at 0.5 s and 0.5 again at 0.75 s.
        float t = float(first ? fade_.elapsed / half : 1 - (fade_.elapsed - half) / half);
        Size d = Engine::get().designSize();
        DrawState cover;
        cover.color = fade_.color;
        cover.opacity = uint8_t(std::clamp(t, 0.0f, 1.0f) * 255);
        drawTexturedRect(*r, cover, nullptr, {}, {0, 0, d.width, d.height});
    } else if (running_) {
        running_->visit(*r, root);
    }
    // Drawn after the cover, so a fade doesn't hide the overlay.
    Engine::get().overlay().root()->visit(*r, root);
}

// Where the screen keeps what it showed, only the box around the changed areas is drawn again; whatever
// the limit may have drawn differently is drawn again whole.
void Director::drawChanges() {
    Renderer* r = Engine::get().renderer();
    const Size d = Engine::get().designSize();
    // There is at least one area here, as mainLoop returns earlier when there is none.
    Rect box = changedAreas_.front();
    for (size_t i = 1; i < changedAreas_.size(); ++i) box = box.unionWith(changedAreas_[i]);
    const bool whole = box.minX() <= 0 && box.minY() <= 0 && box.maxX() >= d.width && box.maxY() >= d.height;
    if (!r || whole || !Engine::get().platform().keepsFrames()) {
        drawScene();
        return;
    }
    r->setDamage(&box);
    drawScene();
    // box is local, so the renderer must not keep its address beyond this method.
    r->setDamage(nullptr);
    if (!r->damageWasExact()) drawScene();
}

void Director::dumpScene(Json::Value& out) const {
    out = Json::objectValue;
    // During a fade the incoming scene is the one described. With no scene at all, out stays an
    // empty object.
    if (Scene* s = fade_.active ? fade_.in.get() : running_.get()) s->dump(out);
}

void Director::reset() {
    if (fade_.active) {
        fade_.out->onExit();
        fade_.out->cleanup();
        fade_ = Fade{};
    }
    changes_.clear();
    // The cached orders hold on to nodes, which could otherwise outlive their scene.
    tickOrders_.clear();
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    running_ = pending_ = nullptr;
}

}  // namespace engine
