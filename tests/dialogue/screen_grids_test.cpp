/*
 * Pins the pixel coordinates of the ruled lines of three tables, which move down as the count of
 * secondaries grows and may be computed from a fractional count. The rounding rule is checked by
 * itself first, because the fractional cases build on it. Expected edges are plain numbers, so a
 * changed constant shows as a moved line.
 */
#include "dialogue/screen_grids.h"

#include <gtest/gtest.h>

namespace trafoc {
namespace {

using Kind = GridLine::Kind;

// Ties go to even, not away from zero: 2.5 gives 2 but 3.5 gives 4, and -0.5 gives 0.
TEST(NearestWhole, HalvesGoToTheEvenNeighbour) {
    const struct {
        double x;
        int whole;
    } cases[] = {
        {2.5, 2},  {3.5, 4}, {12.5, 12}, {15.5, 16}, {140.5, 140}, {141.5, 142}, {2.49, 2},
        {2.51, 3}, {7, 7},   {0.5, 0},   {-0.5, 0},  {-1.5, -2},   {0.4999, 0},  {139.9, 140},
    };
    for (const auto& c : cases) EXPECT_EQ(nearestWhole(c.x), c.whole) << c.x;
}

TEST(InterleaveTableGrid, RectangleOfEachScreenLayout) {
    // Count, row offset, and the rectangle the layouts of one and two pages give.
    const struct {
        double ns;
        // Both values move the box by 16 pixels a unit: for 4 and 4 the top is 64 + 175 = 239 and
        // the bottom 64 + 300 + 64 = 428.
        double offset;
        int top;
        int bottom;
    } cases[] = {
        {1, 1, 191, 332}, {2, 2, 207, 364}, {4, 4, 239, 428}, {5, 0, 175, 380}, {7, 0, 175, 412},
    };
    for (const auto& c : cases) {
        const auto grid = interleaveTableGrid(c.ns, c.offset);
        EXPECT_EQ(grid[0], (GridLine{Kind::Box, 80, c.top, 540, c.bottom})) << c.ns;
    }
}

TEST(InterleaveTableGrid, AllLinesForOneSecondary) {
    const std::array<GridLine, 6> expected{{
        {Kind::Box, 80, 191, 540, 332},
        {Kind::Line, 80, 232, 540, 232},
        {Kind::Line, 80, 277, 540, 277},
        {Kind::Line, 113, 232, 113, 277},
        {Kind::Line, 190, 191, 190, 277},
        {Kind::Line, 323, 191, 323, 277},
    }};
    EXPECT_EQ(interleaveTableGrid(1, 1), expected);
}

TEST(Grids, FractionalCountRoundsEveryCoordinateHalfToEven) {
    // 16 x 2.53125 = 40.5 and 16 x 2.59375 = 41.5: the halves go to the even pixel.
    EXPECT_EQ(windingTableGrid(2.53125)[0].y2, 140);
    EXPECT_EQ(windingTableGrid(2.59375)[0].y2, 142);
    EXPECT_EQ(noLoadTableGrid(2.53125)[0].y2, 332);
    EXPECT_EQ(noLoadTableGrid(2.59375)[2].y2, 334);
    const auto grid = interleaveTableGrid(2.53125, 2.53125);
    EXPECT_EQ(grid[0].y1, 216);  // 40.5 + 175 = 215.5
    EXPECT_EQ(grid[1].y1, 256);  // 40.5 + 216 = 256.5
    // The sum is rounded once, at the end: 326, where rounding each 40.5 first would give 325.
    EXPECT_EQ(grid[2].y1, 326);  // 40.5 + 245 + 40.5
    EXPECT_EQ(grid[0].y2, 381);  // 40.5 + 300 + 40.5
    // A count of 2.5 gives whole pixels.
    EXPECT_EQ(windingTableGrid(2.5)[0].y2, 140);
    EXPECT_EQ(interleaveTableGrid(2.5, 2.5)[0].y1, 215);
}

TEST(NoLoadTableGrid, BottomFollowsTheCount) {
    EXPECT_EQ(noLoadTableGrid(1)[0], (GridLine{Kind::Box, 33, 230, 596, 308}));
    EXPECT_EQ(noLoadTableGrid(7)[0], (GridLine{Kind::Box, 33, 230, 596, 404}));
}

}  // namespace
}  // namespace trafoc
