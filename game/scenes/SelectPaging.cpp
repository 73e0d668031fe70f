#include "game/scenes/SelectPaging.h"

#include <cmath>

namespace select_paging {

namespace {
// The touch grid of the current page: columns 160 wide from x 40, rows 220 high from the band's bottom.
constexpr int kGridLeft = 40, kGridColumnWidth = 160, kGridRowHeight = 220;
constexpr int kGridMaxX = 639, kGridMaxY = 879;
// Tag of the bottom-left cell of the current page plus one row: rows count from the bottom here.
constexpr int kBottomRowBase = 28;
}  // namespace

int wrapPage(int page, int lastPage) {
    if (page > lastPage) return 0;
    if (page < 0) return lastPage;
    return page;
}

std::optional<int> touchedTag(float x, float y) {
    if (!(y > kBandBottom && y < kBandTop)) return std::nullopt;
    int fromBottom = int(std::floor(y)) - int(kBandBottom);
    int fromLeft = int(std::floor(x - kGridLeft));
    if (fromBottom > kGridMaxY || fromLeft > kGridMaxX) return std::nullopt;
    // Integer division truncates toward zero, so a point just left of the grid still maps to column 0;
    // the cell's box check rejects it.
    int row = fromBottom / kGridRowHeight;
    int column = fromLeft / kGridColumnWidth;
    return kBottomRowBase - kColumns * row + column;
}

bool leavesTapSquare(float lastX, float lastY, float x, float y) {
    return std::fabs(x - lastX) > kTapSlop || std::fabs(y - lastY) > kTapSlop;
}

Settle settleDrag(float drag) {
    if (drag >= kTurnDistance) return {kPageWidth - drag, kTurnSeconds, -1};
    if (drag <= -kTurnDistance) return {-(kPageWidth + drag), kTurnSeconds, +1};
    return {-drag, kSnapBackSeconds, 0};
}

}  // namespace select_paging
