/*
 * Checks the paging arithmetic with plain calls and no scene: how a released drag settles, how
 * page numbers wrap, which cell tag a touch maps to and when a finger has left its tap square.
 * Many cases sit right beside a limit.
 */
#include <gtest/gtest.h>

#include "game/scenes/SelectPaging.h"

using namespace select_paging;

TEST(SelectPaging, DragSettlesByItsLength) {
    struct Case {
        float drag, moveBy, seconds;
        int delta;
    };
    // Below 75 units moveBy undoes the drag; from there it completes a 650-unit page step: 300 +
    // 350 = 650, while -700 + 50 = -650 pulls an overshoot back.
    const Case cases[] = {
        {74, -74, 0.5f, 0}, {75, 575, 0.3f, -1},  {300, 350, 0.3f, -1}, {0, 0, 0.5f, 0},
        {-74, 74, 0.5f, 0}, {-75, -575, 0.3f, 1}, {-700, 50, 0.3f, 1},  {0.5f, -0.5f, 0.5f, 0},
    };
    for (const Case& c : cases) {
        Settle s = settleDrag(c.drag);
        EXPECT_FLOAT_EQ(s.moveBy, c.moveBy) << c.drag;
        EXPECT_FLOAT_EQ(s.seconds, c.seconds) << c.drag;
        EXPECT_EQ(s.pageDelta, c.delta) << c.drag;
    }
}

TEST(SelectPaging, PagesWrapAtBothEnds) {
    // The second argument is the last page's index, not a page count, so 12 stays 12.
    EXPECT_EQ(wrapPage(-1, 12), 12);
    EXPECT_EQ(wrapPage(13, 12), 0);
    EXPECT_EQ(wrapPage(12, 12), 12);
    EXPECT_EQ(wrapPage(0, 9), 0);
    EXPECT_EQ(wrapPage(10, 9), 0);
}

TEST(SelectPaging, TouchGridMapsToCurrentPageTags) {
    struct Case {
        float x, y;
        int tag;  // -1: outside the band
    };
    const Case cases[] = {
        {126, 932, 16},  {597, 932, 19},  {283, 718, 21},    {126, 290, 28},
        {597, 290, 31},  {10, 300, 28},  // left of the grid still maps to column 0 (truncation toward zero)
        {300, 150, -1},  {300, 1075, -1}, {679.9f, 300, 31}, {680, 300, -1},
        {300, 1029, 17}, {300, 1030, -1},  // the band's top 45 units drive drags only
    };
    for (const Case& c : cases) {
        auto tag = touchedTag(c.x, c.y);
        EXPECT_EQ(tag ? *tag : -1, c.tag) << c.x << "," << c.y;
    }
    // 16 stages a page, with tags counted from 16: 3 * 16 + (21 - 16) = 53.
    EXPECT_EQ(indexOfTag(3, 21), 53);
    EXPECT_EQ(indexOfTag(0, 16), 0);
    EXPECT_EQ(indexOfTag(12, 31), 207);
}

TEST(SelectPaging, TapSquareIsThirtyUnitsWide) {
    // Each axis is judged alone, so this corner passes although it is about 21 units away.
    EXPECT_FALSE(leavesTapSquare(100, 100, 115, 85));
    EXPECT_TRUE(leavesTapSquare(100, 100, 115.5f, 100));
    EXPECT_TRUE(leavesTapSquare(100, 100, 100, 84));
}
