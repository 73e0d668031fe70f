// The page strip shared by the selection screens: three pages of 4 × 4 cells side by side, dragged
// sideways and settled onto a page. Pure rules, no engine types, so tests can pin every threshold.
#pragma once

#include <optional>

namespace select_paging {

inline constexpr int kCellsPerPage = 16;
inline constexpr int kColumns = 4;
// Distance between neighbouring pages of the strip.
inline constexpr float kPageWidth = 650;
// A drag at least this long turns the page when the finger lifts.
inline constexpr float kTurnDistance = 75;
// A single move longer than this in x or y (a 30 × 30 square around the last point) is a drag.
inline constexpr float kTapSlop = 15;
// Once the strip has been dragged a whole page, further moves are ignored.
inline constexpr float kMaxDrag = kPageWidth;

inline constexpr float kTurnSeconds = 0.3f;      // settle onto the neighbouring page
inline constexpr float kSnapBackSeconds = 0.5f;  // settle back onto the same page
inline constexpr float kStepSeconds = 0.5f;      // previous / next button
inline constexpr float kJumpSeconds = 0.2f;      // each of the two legs of first / last page

// The band of the screen that drives the strip, in layer coordinates (exclusive bounds).
inline constexpr float kBandBottom = 150, kBandTop = 1075;

// Pages wrap: one past the last is the first and one before the first is the last.
int wrapPage(int page, int lastPage);

// The tag of the current page's cell (16 … 31) whose grid square holds the point, or none when the
// point is outside the band. The caller still checks the cell's own box.
std::optional<int> touchedTag(float x, float y);

// Stage (or pack) index of a cell tag of the current page.
inline int indexOfTag(int page, int tag) {
    return page * kCellsPerPage + tag - kCellsPerPage;
}

// True when a move from the last point to the new one leaves the tap square.
bool leavesTapSquare(float lastX, float lastY, float x, float y);

// How a lifted drag settles: move the strip by `moveBy` over `seconds`, then turn by `pageDelta`
// (0: snap back to the same page).
struct Settle {
    float moveBy;
    float seconds;
    int pageDelta;
};
Settle settleDrag(float drag);

}  // namespace select_paging
