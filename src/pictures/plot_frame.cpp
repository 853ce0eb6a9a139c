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
    f.xLow = f.xTicks.front();
    f.xHigh = f.xTicks.back();
    f.yLow = f.yTicks.front();
    f.yHigh = f.yTicks.back();
    if (!(f.xHigh > f.xLow)) f.xHigh = f.xLow + 1;
    if (!(f.yHigh > f.yLow)) f.yHigh = f.yLow + 1;
    return f;
}

void drawFrame(Drawing& drawing, const PlotFrame& f, const std::string& yTitle,
               const std::string& xTitle, bool xValues) {
    for (double tick : f.yTicks) {
        const double y = f.y(tick);
        drawing.add(Line{{f.left, y}, {f.left + f.width, y}, Ink::Grid, 1, false, "grid"});
        drawing.add(
            Text{{f.left - 6, y + 4}, figureText(tick), 11, Anchor::End, Ink::Text, false, "tick"});
    }
    for (double tick : f.xTicks) {
        const double x = f.x(tick);
        drawing.add(Line{{x, f.top}, {x, f.top + f.height}, Ink::Grid, 1, false, "grid"});
        if (xValues)
            drawing.add(Text{{x, f.top + f.height + 15},
                             figureText(tick),
                             11,
                             Anchor::Middle,
                             Ink::Text,
                             false,
                             "tick"});
    }
    drawing.add(Rect{f.left, f.top, f.width, f.height, std::nullopt, Ink::Faint, 1, "frame"});
    drawing.add(Text{{f.left + 6, f.top - 5}, yTitle, 12, Anchor::Start, Ink::Text, true, "axis"});
    if (!xTitle.empty())
        drawing.add(Text{{f.left + f.width / 2, f.top + f.height + 32},
                         xTitle,
                         12,
                         Anchor::Middle,
                         Ink::Text,
                         true,
                         "axis"});
}

}  // namespace trafoc
