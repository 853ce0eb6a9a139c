/*
 * Turns value ranges into a frame and draws it. plotFrame lets roundTicks choose the ticks and
 * takes the edges from them, and drawFrame then places grid and figures through the frame's own
 * x() and y(). Curves or points put through the same two functions therefore line up with the
 * grid.
 */
#include "pictures/plot_frame.h"

#include "pictures/picture_parts.h"

namespace trafoc {

PlotFrame plotFrame(double left, double top, double width, double height, double xLow, double xHigh,
                    double yLow, double yHigh, int xTickCount, int yTickCount) {
    PlotFrame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.xTicks = roundTicks(xLow, xHigh, xTickCount);
    f.yTicks = roundTicks(yLow, yHigh, yTickCount);
    // The edges are the outer ticks, not the range passed in: 0 to 23 with 7 ticks asked for gives
    // an axis from 0 to 25, so the data lie inside the frame.
    f.xLow = f.xTicks.front();
    f.xHigh = f.xTicks.back();
    f.yLow = f.yTicks.front();
    f.yHigh = f.yTicks.back();
    // x() and y() divide by these spans, so neither may be zero.
    if (!(f.xHigh > f.xLow)) f.xHigh = f.xLow + 1;
    if (!(f.yHigh > f.yLow)) f.yHigh = f.yLow + 1;
    return f;
}

void drawFrame(Drawing& drawing, const PlotFrame& f, const std::string& yTitle,
               const std::string& xTitle, bool xValues) {
    for (double tick : f.yTicks) {
        const double y = f.y(tick);
        drawing.add(Line{
            .from = {f.left, y}, .to = {f.left + f.width, y}, .ink = Ink::Grid, .role = "grid"});
        drawing.add(Text{.at = {f.left - 6, y + 4},
                         .text = figureText(tick),
                         .size = 11,
                         .anchor = Anchor::End,
                         .role = "tick"});
    }
    for (double tick : f.xTicks) {
        const double x = f.x(tick);
        drawing.add(Line{
            .from = {x, f.top}, .to = {x, f.top + f.height}, .ink = Ink::Grid, .role = "grid"});
        // The figures depend on xValues alone and the title below on xTitle alone; the grid lines
        // are drawn either way, so stacked plots can share one row of figures.
        if (xValues)
            drawing.add(Text{.at = {x, f.top + f.height + 15},
                             .text = figureText(tick),
                             .size = 11,
                             .anchor = Anchor::Middle,
                             .role = "tick"});
    }
    // Added after the grid, so the border lies over the ends of the grid lines.
    drawing.add(Rect{.x = f.left,
                     .y = f.top,
                     .width = f.width,
                     .height = f.height,
                     .stroke = Ink::Faint,
                     .role = "frame"});
    drawing.add(Text{.at = {f.left + 6, f.top - 5}, .text = yTitle, .bold = true, .role = "axis"});
    if (!xTitle.empty())
        drawing.add(Text{.at = {f.left + f.width / 2, f.top + f.height + 32},
                         .text = xTitle,
                         .anchor = Anchor::Middle,
                         .bold = true,
                         .role = "axis"});
}

}  // namespace trafoc
