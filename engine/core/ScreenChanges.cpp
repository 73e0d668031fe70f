/*
 * Collects reports of changed nodes and areas and turns them into a short list of rectangles for
 * the next drawn frame. take() clips each one to the screen and passes it to addMerged, which
 * keeps the list free of overlaps and within its limit.
 */
#include "engine/core/ScreenChanges.h"

#include <limits>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

void ScreenChanges::node(Node* n) {
    nodes_.push_back(n);
}

void ScreenChanges::forget(Node* n) {
    // The list holds bare pointers, so a destroyed node left in it would be followed by take() or
    // clear().
    std::erase(nodes_, n);
}

void ScreenChanges::area(const Rect& design) {
    if (!design.isEmpty()) areas_.push_back(design);
}

void ScreenChanges::clear() {
    for (Node* n : nodes_) n->changeNoted_ = false;
    nodes_.clear();
    areas_.clear();
    all_ = false;
}

std::vector<Rect> ScreenChanges::take(const std::vector<Node*>& roots, Size screen) {
    const Rect whole{0, 0, screen.width, screen.height};
    std::vector<Rect> out;
    if (all_) {
        // Measures whole trees, so that every node's next change starts from current bounds.
        for (Node* root : roots)
            if (root) root->measureShown(Affine{});
        out.push_back(whole);
    } else {
        for (const Rect& a : areas_) addMerged(out, a.intersection(whole), kMaxAreas);
        for (Node* n : nodes_) {
            if (!n->changeNoted_ || !n->isRunning()) continue;  // listed twice, or removed (its area is in)
            n->changeNoted_ = false;
            // Read before remeasuring: the old place must be repainted as well as the new one.
            Rect before = n->shownBounds_;
            Rect now = n->remeasureShown();
            addMerged(out, before.intersection(whole), kMaxAreas);
            addMerged(out, now.intersection(whole), kMaxAreas);
        }
    }
    clear();
    return out;
}

// Needs a max of at least 1, since merging takes two rectangles. For equal heights, adding x 8 to
// 20 to the spans 0 to 10 and 18 to 30 first gives 0 to 20, which then meets the other and becomes
// 0 to 30.
void addMerged(std::vector<Rect>& rects, const Rect& add, size_t max) {
    if (add.isEmpty()) return;
    Rect r = add;
    // Swallow every rectangle this one overlaps, again while the union grows into others.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            if (rects[i].intersection(r).isEmpty()) continue;
            r = r.unionWith(rects[i]);
            rects.erase(rects.begin() + long(i));
            grew = true;
            break;
        }
    }
    rects.push_back(r);
    while (rects.size() > max) {
        size_t bi = 0, bj = 1;
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                // Two 10 by 10 squares with a gap of 10 between them have a union of 300, so they
                // grow by 100.
                float growth = rects[i].unionWith(rects[j]).area() - rects[i].area() - rects[j].area();
                if (growth < best) best = growth, bi = i, bj = j;
            }
        Rect u = rects[bi].unionWith(rects[bj]);
        // bj is the larger index, so erasing it first leaves bi valid.
        rects.erase(rects.begin() + long(bj));
        rects.erase(rects.begin() + long(bi));
        // The union may overlap others, so it goes through the whole merge again.
        addMerged(rects, u, max);
    }
}

}  // namespace engine
