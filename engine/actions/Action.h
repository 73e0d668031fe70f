// Time-driven changes of a node. Every action advances by the frame step it is given, so a run with a
// fixed step is deterministic.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// Defines actions as reference-counted objects that are started on a node and then stepped frame
// by frame until step returns zero or more. Sequence, Spawn and Repeat own other actions and drive
// them through the same interface, so they can be nested. Interval actions fill in begin(), which
// notes starting values, and update(), which applies a progress, while ActionInterval keeps the
// time. An action object holds the state of its run, so one object can serve just one target at a
// time.
class Node;
class SpriteFrame;

class Action : public Ref {
public:
    // Clears done_, so a finished action can run again. The target is kept as a plain pointer and
    // must outlive the run.
    virtual void startWithTarget(Node* target) {
        target_ = target;
        done_ = false;
    }
    // Advances by dt. Returns the time left over once the action has finished, or a negative value while
    // it still runs.
    virtual float step(float dt) = 0;
    // Ends the run where it stands: the target keeps its present values and no final update(1) is
    // made.
    virtual void stop() { done_ = true; }
    bool isDone() const { return done_; }
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    // Instant actions keep this zero. Sequence adds durations up, Spawn takes the largest, and
    // Repeat uses the value to spot a body that takes no time.
    virtual float getDuration() const { return 0; }

protected:
    Node* target_ = nullptr;
    bool done_ = false;
    int tag_ = -1;
};

// An action spread over a duration; update(t) receives the progress t in [0, 1].
class ActionInterval : public Action {
public:
    explicit ActionInterval(float duration) : duration_(duration) {}
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    float getDuration() const override { return duration_; }

protected:
    // Called at each start, once target_ is set and elapsed_ is back to 0; the place to read the
    // node's starting values.
    virtual void begin() {}
    virtual void update(float t) = 0;
    float duration_;
    // A double, because it sums many small steps and a float would gather more rounding error.
    double elapsed_ = 0;
};

class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 to) { return make<MoveTo>(duration, to); }
    MoveTo(float d, Vec2 to) : ActionInterval(d), to_(to) {}

protected:
    void begin() override;
    void update(float t) override;
    Vec2 from_, to_;
};

// Moves by an offset. The end point is unknown until begin() has read the node's position, so the
// constructor gives MoveTo an empty one.
class MoveBy : public MoveTo {
public:
    static RefPtr<MoveBy> create(float duration, Vec2 by) { return make<MoveBy>(duration, by); }
    MoveBy(float d, Vec2 by) : MoveTo(d, {}), by_(by) {}

protected:
    void begin() override;
    Vec2 by_;
};

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t to) { return make<FadeTo>(duration, to); }
    FadeTo(float d, uint8_t to) : ActionInterval(d), to_(to) {}

protected:
    void begin() override;
    void update(float t) override;
    uint8_t from_ = 0, to_;
};

// Not an action itself: create returns a FadeTo that runs from the node's present opacity to 255,
// so a node already at 255 shows no change.
struct FadeIn {
    static RefPtr<FadeTo> create(float duration) { return FadeTo::create(duration, 255); }
};
struct FadeOut {
    static RefPtr<FadeTo> create(float duration) { return FadeTo::create(duration, 0); }
};

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float s) { return make<ScaleTo>(duration, s, s); }
    static RefPtr<ScaleTo> create(float duration, float sx, float sy) { return make<ScaleTo>(duration, sx, sy); }
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), toX_(sx), toY_(sy) {}

protected:
    void begin() override;
    void update(float t) override;
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Multiplies the scale the node has at the start: a factor of 2 on a node at 1.5 ends at 3. The
// factors handed to ScaleTo are replaced by these products in begin().
class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float s) { return make<ScaleBy>(duration, s, s); }
    static RefPtr<ScaleBy> create(float duration, float sx, float sy) { return make<ScaleBy>(duration, sx, sy); }
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}

protected:
    void begin() override;
    float byX_, byY_;
};

// Turns by a signed amount from the angle read at the start, without wrapping: 360 from a start of
// 90 runs up to 450.
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees) { return make<RotateBy>(duration, degrees); }
    RotateBy(float d, float deg) : ActionInterval(d), by_(deg) {}

protected:
    void begin() override;
    void update(float t) override;
    float from_ = 0, by_;
};

// Changes nothing on the target. The time kept by ActionInterval alone makes it last, which spaces
// out the actions of a Sequence.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration) { return make<DelayTime>(duration); }
    explicit DelayTime(float d) : ActionInterval(d) {}

protected:
    void update(float) override {}
};

// Runs its actions one after another; time left over by one goes to the next in the same frame.
class Sequence : public Action {
public:
    template <typename... A>
    static RefPtr<Sequence> create(A... actions) {
        // Each argument becomes a RefPtr<Action>, so handles of different action types fit one
        // list and the sequence shares in owning them.
        return make<Sequence>(std::vector<RefPtr<Action>>{RefPtr<Action>(actions)...});
    }
    explicit Sequence(std::vector<RefPtr<Action>> actions) : actions_(std::move(actions)) {}
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    float getDuration() const override;

private:
    std::vector<RefPtr<Action>> actions_;
    // Index of the running action; equals actions_.size() once the last one has finished.
    size_t current_ = 0;
};

// Runs its actions together; finishes with the longest.
class Spawn : public Action {
public:
    template <typename... A>
    static RefPtr<Spawn> create(A... actions) {
        return make<Spawn>(std::vector<RefPtr<Action>>{RefPtr<Action>(actions)...});
    }
    explicit Spawn(std::vector<RefPtr<Action>> actions) : actions_(std::move(actions)) {}
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    float getDuration() const override;

private:
    // Finished actions stay in the list and are skipped by step, so a restart can run them all
    // again.
    std::vector<RefPtr<Action>> actions_;
};

// Restarts its action each time it finishes (times < 0: forever).
class Repeat : public Action {
public:
    static RefPtr<Repeat> create(const RefPtr<Action>& a, int times) { return make<Repeat>(a, times); }
    Repeat(RefPtr<Action> a, int times) : action_(std::move(a)), times_(times) {}
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;

private:
    RefPtr<Action> action_;
    // count_ holds the passes completed since the last start; step compares it with times_ only
    // when times_ isn't negative.
    int times_, count_ = 0;
};

struct RepeatForever {
    static RefPtr<Repeat> create(const RefPtr<Action>& a) { return Repeat::create(a, -1); }
};

// Calls its function once per run and hands the whole step on, as it takes no time itself. An
// empty function is skipped.
class CallFunc : public Action {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn) { return make<CallFunc>(std::move(fn)); }
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    float step(float dt) override;

private:
    // Kept until the action is destroyed, and with it whatever the function captured.
    std::function<void()> fn_;
};

// Instant changes of the target.
class Show : public Action {
public:
    static RefPtr<Show> create() { return make<Show>(); }
    float step(float dt) override;
};
class Hide : public Action {
public:
    static RefPtr<Hide> create() { return make<Hide>(); }
    float step(float dt) override;
};
// Removes the target from its parent (and so ends its actions).
class RemoveSelf : public Action {
public:
    static RefPtr<RemoveSelf> create() { return make<RemoveSelf>(); }
    float step(float dt) override;
};

// Frames shown in turn, each for delayPerUnit seconds.
struct Animation {
    std::vector<RefPtr<SpriteFrame>> frames;
    float delayPerUnit = 0.1f;
    // When set, the last update puts back the frame the sprite had at the start instead of leaving
    // the last one showing.
    bool restoreOriginalFrame = false;
};

// Lasts delayPerUnit times the number of frames, so 5 frames at 0.1 s take 0.5 s. On a target that
// isn't a Sprite it only lets the time pass.
class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(const Animation& a) { return make<Animate>(a); }
    explicit Animate(const Animation& a);

protected:
    void begin() override;
    void update(float t) override;
    // A copy of its own, so later changes to the caller's Animation don't reach it; the frame
    // objects themselves are shared.
    Animation animation_;
    RefPtr<SpriteFrame> original_;
    // Index of the frame last set, which lets update() leave the sprite alone while the index
    // stays the same.
    int shown_ = -1;
};

}  // namespace engine
