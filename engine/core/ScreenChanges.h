// What changed on the screen since the last drawn frame: the nodes of the running scene whose look
// changed (they report it themselves), the areas that removed nodes left, or the whole screen (a new
// scene, a fade, the window exposed or resized). When a frame is drawn they become a few rectangles in
// design units (origin bottom-left, y up): each changed node's bounds as last drawn and as it is now,
// merged and clipped to the screen. A path that redraws only those rounds them outward to pixels.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Node;

class ScreenChanges {
public:
    // More rectangles than this are merged into fewer, larger ones.
    static constexpr size_t kMaxAreas = 8;

    // A node of the running scene changed how it (or its subtree) looks.
    void node(Node* n);
    // A listed node is going away.
    void forget(Node* n);
    // An area of the screen changed, e.g. where a removed node was drawn.
    void area(const Rect& design);
    void everything() { all_ = true; }

    bool any() const { return all_ || !nodes_.empty() || !areas_.empty(); }
    bool isEverything() const { return all_; }

    // For the frame about to be drawn from `roots` (the scenes on the screen): the changed rectangles,
    // or the whole screen when everything changed. Each node keeps the bounds it is drawn at now, for the
    // next change; then the changes start afresh.
    std::vector<Rect> take(const std::vector<Node*>& roots, Size screen);
    void clear();

private:
    std::vector<Node*> nodes_;  // each removes itself when destroyed
    std::vector<Rect> areas_;
    bool all_ = false;
};

// Adds `r` to `rects`: overlapping rectangles become one; beyond `max` rectangles the two whose union
// adds the least area are merged.
void addMerged(std::vector<Rect>& rects, const Rect& r, size_t max);

}  // namespace engine
