/*
 * Turns frame steps into changes of a target node. Interval actions add up their time and hand
 * update() a progress up to 1, while instant ones act as soon as they are stepped. Both report the
 * time left over when they finish, which lets a Sequence lose no time between its actions.
 * startWithTarget must come before step, since it sets the target and leads to the reading of
 * starting values.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
// Slack in seconds for rounding in the summed steps, so an action doesn't run a frame too long.
constexpr double kEpsilon = 1e-6;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    begin();
}

float ActionInterval::step(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (duration_ <= 0 || elapsed_ + kEpsilon >= duration_) {
        // The last update gets exactly 1, so the target lands on its end value even when the step
        // overshoots: 0.98 s elapsed of 1 s plus a step of 0.05 gives update(1) and returns 0.03.
        update(1);
        done_ = true;
        return float(std::max(0.0, elapsed_ - duration_));
    }
    update(float(elapsed_ / duration_));
    return -1;
}

void MoveTo::begin() { from_ = target_->getPosition(); }
void MoveTo::update(float t) { target_->setPosition(from_ + (to_ - from_) * t); }
void MoveBy::begin() {
    MoveTo::begin();
    // Worked out at each start, so a repeated MoveBy goes on from where the last pass ended.
    to_ = from_ + by_;
}

void FadeTo::begin() { from_ = target_->getOpacity(); }
// The added half rounds to nearest, as the cast cuts off the fraction: 0 to 255 at t = 0.5 gives
// 127.5 + 0.5 = 128. At t = 1 the value is already whole.
void FadeTo::update(float t) { target_->setOpacity(uint8_t(from_ + (int(to_) - int(from_)) * t + 0.5f * (t < 1))); }

void ScaleTo::begin() {
    fromX_ = target_->getScaleX();
    fromY_ = target_->getScaleY();
}
void ScaleTo::update(float t) {
    target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}
void ScaleBy::begin() {
    ScaleTo::begin();
    toX_ = fromX_ * byX_;
    toY_ = fromY_ * byY_;
}

void RotateBy::begin() { from_ = target_->getRotation(); }
void RotateBy::update(float t) { target_->setRotation(from_ + by_ * t); }

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    // Only the first action starts now. The others start when their turn comes, so they read the
    // node as the one before left it.
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

float Sequence::step(float dt) {
    while (!done_ && current_ < actions_.size()) {
        float left = actions_[current_]->step(dt);
        if (left < 0) return -1;
        if (!target_ || done_) return -1;  // a call in the sequence stopped it
        // With actions of 0.1 s and 0.2 s, a step of 0.15 finishes the first and gives the second
        // 0.05.
        dt = left;
        if (++current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
    }
    done_ = true;
    return dt;
}

void Sequence::stop() {
    if (current_ < actions_.size()) actions_[current_]->stop();
    Action::stop();
}

float Sequence::getDuration() const {
    float d = 0;
    for (auto& a : actions_) d += a->getDuration();
    return d;
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    for (auto& a : actions_) a->startWithTarget(target);
}

float Spawn::step(float dt) {
    // The time left after the longest action is the smallest remainder: actions with 0.05 s and
    // 0.08 s to go in a step of 0.1 leave 0.05 and 0.02, so 0.02 is returned.
    float least = dt;
    bool running = false;
    for (auto& a : actions_) {
        if (a->isDone()) continue;
        float left = a->step(dt);
        if (left < 0) running = true;
        else least = std::min(least, left);
    }
    if (running) return -1;
    done_ = true;
    return least;
}

void Spawn::stop() {
    for (auto& a : actions_) a->stop();
    Action::stop();
}

float Spawn::getDuration() const {
    float d = 0;
    for (auto& a : actions_) d = std::max(d, a->getDuration());
    return d;
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    action_->startWithTarget(target);
}

float Repeat::step(float dt) {
    // A zero-length body would spin forever: it runs once per frame instead.
    bool zeroLength = action_->getDuration() <= 0;
    while (!done_) {
        float left = action_->step(dt);
        if (left < 0) return -1;
        ++count_;
        if (times_ >= 0 && count_ >= times_) {
            done_ = true;
            return left;
        }
        action_->startWithTarget(target_);
        if (zeroLength) return -1;
        // A 0.1 s body in a step of 0.25 completes twice and starts its third pass with 0.05.
        dt = left;
    }
    return dt;
}

void Repeat::stop() {
    action_->stop();
    Action::stop();
}

float CallFunc::step(float dt) {
    if (done_) return dt;
    // Set before the call, so a step made from within fn_ can't run it again.
    done_ = true;
    if (fn_) fn_();
    return dt;
}

float Show::step(float dt) {
    done_ = true;
    target_->setVisible(true);
    return dt;
}

float Hide::step(float dt) {
    done_ = true;
    target_->setVisible(false);
    return dt;
}

float RemoveSelf::step(float dt) {
    done_ = true;
    target_->removeFromParent();
    return dt;
}

Animate::Animate(const Animation& a)
    : ActionInterval(a.delayPerUnit * float(a.frames.size())), animation_(a) {}

void Animate::begin() {
    // Matches no index, so the first update sets its frame even when that is frame 0.
    shown_ = -1;
    if (auto* s = dynamic_cast<Sprite*>(target_)) original_ = s->getSpriteFrame();
}

void Animate::update(float t) {
    auto* s = dynamic_cast<Sprite*>(target_);
    if (!s || animation_.frames.empty()) return;
    int n = int(animation_.frames.size());
    // Four frames at t = 0.6 give int(2.4) = 2; at t = 1 the product is 4 and is held to the last
    // index, 3.
    int i = std::min(n - 1, int(t * n));
    if (t >= 1 && animation_.restoreOriginalFrame && original_) {
        s->setSpriteFrame(original_);
        return;
    }
    if (i != shown_) {
        shown_ = i;
        s->setSpriteFrame(animation_.frames[size_t(i)]);
    }
}

}  // namespace engine
