/*
 * Computes the frames of the screen tables from the number of secondaries and draws them. Each
 * grid function returns a plain array of elements and touches no screen; drawGrid is the one place
 * that passes them to the console. Vertical positions stay fractional until box and line round
 * them.
 */
#include "dialogue/screen_grids.h"

#include <cmath>

#include "console/colours.h"
#include "console/console.h"

namespace trafoc {
namespace {

constexpr int kLineColour = colour::kWhite;

GridLine box(int x1, double y1, int x2, double y2) {
    return {GridLine::Kind::Box, x1, nearestWhole(y1), x2, nearestWhole(y2)};
}

GridLine line(int x1, double y1, int x2, double y2) {
    return {GridLine::Kind::Line, x1, nearestWhole(y1), x2, nearestWhole(y2)};
}

}  // namespace

int nearestWhole(double x) {
    double below = std::floor(x);
    double rest = x - below;
    double whole = below;
    // A rest of exactly 0.5 moves up only from an odd number: 2.5 stays 2, 3.5 becomes 4. The test
    // is for "not 0" because fmod gives -1 for a negative odd number, so -2.5 becomes -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0)) whole = below + 1;
    return static_cast<int>(whole);
}

std::array<GridLine, 6> windingTableGrid(double secondaryCount) {
    // One row of 16 pixels for each secondary: three give 48 + 100 = 148.
    const double bottom = kRowHeight * secondaryCount + 100;
    std::array<GridLine, 6> grid{
        box(80, 30, 540, bottom),
        line(80, 74, 540, 74),
        line(113, 74, 113, bottom),
    };
    for (int j = 0; j < 3; ++j) {
        // Verticals at 220, 328 and 436.
        const int x = 220 + 108 * j;
        grid[static_cast<std::size_t>(3 + j)] = line(x, 30, x, bottom);
    }
    return grid;
}

std::array<GridLine, 6> interleaveTableGrid(double secondaryCount, double rowOffset) {
    const double shift = kRowHeight * rowOffset;
    const double top = shift + 175;
    const double headingRule = shift + 216;
    const double lastRowRule = kRowHeight * secondaryCount + 245 + shift;
    // The frame reaches 55 pixels below the rule under the last row, and the verticals stop at
    // that rule, which leaves an undivided strip at the bottom.
    const double bottom = kRowHeight * secondaryCount + 300 + shift;
    return {
        box(80, top, 540, bottom),
        line(80, headingRule, 540, headingRule),
        line(80, lastRowRule, 540, lastRowRule),
        line(113, headingRule, 113, lastRowRule),
        line(190, top, 190, lastRowRule),
        line(323, top, 323, lastRowRule),
    };
}

std::array<GridLine, 5> noLoadTableGrid(double secondaryCount) {
    // Seven secondaries give 112 + 292 = 404; a count of 2.4 gives 330.4, drawn at 330.
    const double bottom = kRowHeight * secondaryCount + 292;
    return {
        box(33, 230, 596, bottom),   line(33, 265, 596, 265),     line(65, 265, 65, bottom),
        line(260, 230, 260, bottom), line(405, 230, 405, bottom),
    };
}

void drawGrid(Console& console, std::span<const GridLine> lines) {
    for (const GridLine& l : lines) {
        if (l.kind == GridLine::Kind::Box)
            console.drawBox(l.x1, l.y1, l.x2, l.y2, kLineColour);
        else
            console.drawLine(l.x1, l.y1, l.x2, l.y2, kLineColour);
    }
}

}  // namespace trafoc
