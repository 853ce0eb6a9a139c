#pragma once
// A plot's frame in a drawing: a rectangle of the sheet mapped to value ranges, with round
// ticks, grid lines and axis titles.

#include <string>
#include <vector>

#include "render/drawing.h"

namespace trafoc {

struct PlotFrame {
    double left = 0, top = 0, width = 0, height = 0;  // on the sheet
    double xLow = 0, xHigh = 1, yLow = 0, yHigh = 1;  // the values at the edges
    std::vector<double> xTicks, yTicks;

    double x(double value) const { return left + (value - xLow) / (xHigh - xLow) * width; }
    double y(double value) const { return top + height - (value - yLow) / (yHigh - yLow) * height; }
};

// A frame whose edges are the round ticks covering the values' range.
PlotFrame plotFrame(double left, double top, double width, double height, double xLow, double xHigh,
                    double yLow, double yHigh, int xTickCount, int yTickCount);

// The frame's grid, its border, the y ticks' values and the y title; the x ticks' values and
// the x title under it when `xTitle` is not empty.
void drawFrame(Drawing& drawing, const PlotFrame& frame, const std::string& yTitle,
               const std::string& xTitle, bool xValues);

}  // namespace trafoc
