/*
 * Draws ranked designs as points, efficiency upward and a figure chosen by the ranking across. The
 * positions across are gathered first and made finite, then the ranges are taken, the frame built
 * from them, and the points placed through that frame. The vectors of figures, positions and
 * labels all run parallel to `designs`, whose order is the rank: index 0 is the best design and
 * gets the square ring, the orange point and the line of text at the foot.
 */
#include "pictures/search_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "design/performance_evaluation.h"
#include "pictures/picture_parts.h"
#include "pictures/plot_frame.h"

namespace trafoc {

namespace {

// The sheet comes to 680 by 506: the plot ends at y 436, the title across stands at 468 and the
// text on the best design at 492.
constexpr double kLeft = 80;
constexpr double kTop = 96;
constexpr double kWidth = 560;
constexpr double kHeight = 340;

// The title of the axis across, and whether the ranking goes by that axis.
struct Across {
    const char* title;
    bool isKey;
};

// Ranking by efficiency has its figure on the upright axis already, so it falls through to the
// core mass with isKey false; ranking by the core shows the same mass with isKey true. The titles
// must stay in step with the cases of acrossValue, since nothing else ties a title to its figure.
Across acrossOf(Ranking key) {
    switch (key) {
        case Ranking::Loss:
            return {"total loss [W]", true};
        case Ranking::Rise:
            return {"temperature rise [K]", true};
        case Ranking::Copper:
            return {"copper mass [kg]", true};
        case Ranking::Mass:
            return {"core and copper mass [kg]", true};
        case Ranking::Temperature:
            return {"working temperature [C]", true};
        case Ranking::Core:
        case Ranking::Efficiency:
            break;
    }
    return {"core mass [kg]", key == Ranking::Core};
}

// The figure under the title acrossOf gives for the same key. Only the working temperature needs
// `ambient`; it may come back not finite, which searchPlot deals with.
double acrossValue(Ranking key, const Evaluation& e, double ambient) {
    const DesignState& d = e.design;
    switch (key) {
        case Ranking::Temperature:
            return searchTemperature(e, ambient);
        case Ranking::Loss:
            return d.totalLoss;
        case Ranking::Rise:
            return d.temperatureRise;
        case Ranking::Copper:
            return e.copperMass;
        case Ranking::Mass:
            return d.chosenCore.coreMass + e.copperMass;
        case Ranking::Core:
        case Ranking::Efficiency:
            break;
    }
    return d.chosenCore.coreMass;
}

}  // namespace

Drawing searchPlot(const DesignRequest& request, Ranking key, const std::string& keyText,
                   std::span<const SearchPlotDesign> designs, double ambient) {
    Drawing drawing;
    drawing.width = kLeft + kWidth + 40;
    drawing.height = kTop + kHeight + 70;
    addHeading(drawing, "The best " + std::to_string(designs.size()) + " designs of the search",
               request, "ranked by " + keyText + "; each point numbered by its rank", Ink::Orange,
               "key-text");

    // Starting from the infinities, the first design sets both ends of each range.
    double xLow = std::numeric_limits<double>::infinity();
    double xHigh = -xLow;
    double yLow = xLow;
    double yHigh = -xLow;
    std::vector<double> xs;
    for (const SearchPlotDesign& d : designs) xs.push_back(acrossValue(key, d.evaluation, ambient));
    // Figures that are not finite are moved to the largest finite one. This has to come before the
    // ranges are taken: an infinite end would make roundTicks fall back to 0 to 1 and the other
    // points would land outside the frame. With no finite figure at all they stand at 0.
    double hottest = 0;
    for (double x : xs)
        if (std::isfinite(x)) hottest = std::max(hottest, x);
    for (double& x : xs)
        if (!std::isfinite(x)) x = hottest;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const double x = xs[i];
        const double y = designs[i].evaluation.design.transformerEfficiency;
        xLow = std::min(xLow, x);
        xHigh = std::max(xHigh, x);
        yLow = std::min(yLow, y);
        yHigh = std::max(yHigh, y);
    }
    // Without designs the ranges are still infinite; 0 to 1 gives an empty plot with ordinary
    // axes.
    if (designs.empty()) {
        xLow = yLow = 0;
        xHigh = yHigh = 1;
    }
    const PlotFrame frame = plotFrame(kLeft, kTop, kWidth, kHeight, xLow, xHigh, yLow, yHigh, 7, 6);
    const Across across = acrossOf(key);
    drawFrame(drawing, frame,
              key == Ranking::Efficiency ? "efficiency [%]  (ranking)" : "efficiency [%]",
              std::string(across.title) + (across.isKey ? "  (ranking)" : ""), true);
    // The ranking's axis drawn in the marker's colour.
    if (key == Ranking::Efficiency) {
        // Drawn after the frame so that the thick line covers its thin border.
        drawing.add(Line{.from = {frame.left, frame.top},
                         .to = {frame.left, frame.top + frame.height},
                         .ink = Ink::Orange,
                         .width = 3,
                         .role = "key-axis"});
    } else if (across.isKey) {
        drawing.add(Line{.from = {frame.left, frame.top + frame.height},
                         .to = {frame.left + frame.width, frame.top + frame.height},
                         .ink = Ink::Orange,
                         .width = 3,
                         .role = "key-axis"});
    }

    // Worst first, so that the best lie on top; designs at one spot share one label.
    std::vector<Position> at;
    for (std::size_t i = 0; i < designs.size(); ++i)
        at.push_back({frame.x(xs[i]), frame.y(designs[i].evaluation.design.transformerEfficiency)});
    std::vector<std::string> labels(designs.size());
    // The number goes to the first earlier design less than 6 units away both across and upward,
    // or else stays with the design itself. Ranks 1 and 2 at (100, 50) and (104, 53) give the
    // single label "1, 2". Since i rises, the ranks within a label are in order.
    for (std::size_t i = 0; i < designs.size(); ++i) {
        std::size_t leader = i;
        for (std::size_t j = 0; j < i; ++j) {
            if (std::abs(at[j].x - at[i].x) < 6 && std::abs(at[j].y - at[i].y) < 6) {
                leader = j;
                break;
            }
        }
        labels[leader] += (labels[leader].empty() ? "" : ", ") + std::to_string(i + 1);
    }
    // The test comes before the decrement, so the unsigned index runs down to 0 and stops without
    // wrapping, and an empty list skips the loop.
    for (std::size_t i = designs.size(); i-- > 0;) {
        const double x = at[i].x;
        const double y = at[i].y;
        if (i == 0)
            drawing.add(Rect{.x = x - 8,
                             .y = y - 8,
                             .width = 16,
                             .height = 16,
                             .stroke = Ink::Orange,
                             .strokeWidth = 2,
                             .role = "best"});
        drawing.add(Rect{.x = x - 3.5,
                         .y = y - 3.5,
                         .width = 7,
                         .height = 7,
                         .fill = i == 0 ? Ink::Orange : Ink::Navy,
                         .role = "design"});
        // An empty label means the number was written at an earlier design's point.
        if (!labels[i].empty())
            drawing.add(Text{.at = {x + 9, y - 6}, .text = labels[i], .size = 10, .role = "rank"});
    }
    // front() needs at least one design.
    if (!designs.empty()) {
        const SearchPlotDesign& best = designs.front();
        const DesignState& d = best.evaluation.design;
        drawing.add(Text{.at = {kLeft, frame.top + frame.height + 56},
                         .text = "best: core " + figureText(best.choices.coreNumber) + " (" +
                                 std::string(d.chosenCore.typeCode) + "), " +
                                 figureText(d.fluxDensity) + " T, " + figureText(d.currentDensity) +
                                 " A/mm2, " +
                                 (best.choices.interleaved ? "interleaved" : "no interleaves") +
                                 ", efficiency " + figureText(d.transformerEfficiency) + " %",
                         .ink = Ink::Orange,
                         .role = "best-text"});
    }
    return drawing;
}

}  // namespace trafoc
