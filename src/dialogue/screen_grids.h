#pragma once
// The ruled lines of the graphics screens as coordinates: the frame of the winding table, of the
// interleave table and of the no-load table. Pure geometry, drawn by drawGrid.

#include <array>
#include <span>

namespace trafoc {

class Console;

// Height in pixels of one text row of the graphics screen.
inline constexpr int kRowHeight = 16;

// One ruled element: a rectangle outline or a line between two points, both ends included.
struct GridLine {
    enum class Kind { Box, Line };
    Kind kind = Kind::Line;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool operator==(const GridLine&) const = default;
};

// The whole number nearest to x, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4). A
// winding count with a fraction makes the grid coordinates and some text rows fractional.
int nearestWhole(double x);

// The frame of the winding table for `secondaryCount` windings: rectangle, rule under the
// headings, the vertical right of the winding number, the three verticals between the values.
std::array<GridLine, 6> windingTableGrid(double secondaryCount);

// The frame of the interleave table moved down by `rowOffset` text rows: rectangle, rule under
// the headings, rule under the last winding row, and three verticals.
std::array<GridLine, 6> interleaveTableGrid(double secondaryCount, double rowOffset);

// The frame of the no-load table of the results screen.
std::array<GridLine, 5> noLoadTableGrid(double secondaryCount);

// The frame of the ten result lines of the results screen.
inline constexpr GridLine kResultFrame{GridLine::Kind::Box, 33, 6, 596, 200};

// Draws the elements in their order, all in colour 15.
void drawGrid(Console& console, std::span<const GridLine> lines);

}  // namespace trafoc
