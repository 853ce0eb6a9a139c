#include "pictures/window_picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "design/winding_buildup.h"
#include "documents/design_text.h"
#include "pictures/picture_parts.h"

namespace trafoc {

namespace {

constexpr double kLeftMargin = 150;   // the heights' labels
constexpr double kFrame = 14;         // the iron drawn around the window (not to scale)
constexpr double kTop = 96;           // below the title
constexpr double kLabelColumn = 200;  // at least
constexpr double kMostWindowWidth = 520;
constexpr double kMostWindowHeight = 300;
// A build drawn at most this many times the window's height: beyond, it is cut.
constexpr double kMostDrawnBuild = 3;
constexpr double kLabelGap = 15;

std::string roleOf(const char* part, int k) { return std::string(part) + "-" + std::to_string(k); }

std::string windingLabel(int k, const Winding& w) {
    const std::string name = k == 0 ? "primary" : "secondary " + std::to_string(k);
    std::string text = name + ": " + figureText(w.turns) + " turns, " + figureText(w.wireDiameter) +
                       " mm, " + figureText(w.layers) + (w.layers == 1 ? " layer" : " layers");
    return text;
}

// A round length of the scale bar, about a quarter of the window's width.
double scaleBarLength(double layerLength) {
    const double wanted = layerLength / 4;
    double best = 0.1;
    for (double power = 0.01; power <= 1e4; power *= 10)
        for (double factor : {1.0, 2.0, 5.0})
            if (factor * power <= wanted) best = factor * power;
    return best;
}

// A count of layers or sheets as bands to draw: beyond a few thousand they are far above the
// drawn height anyway.
int bandCount(double count) {
    if (!(count > 0)) return 0;
    return static_cast<int>(std::min(count, 10000.0));
}

struct SideLabel {
    double wanted;
    std::string text;
    Ink ink;      // of its key
    double from;  // the height the leader starts at (the band's middle)
    Ink textInk = Ink::Text;
};

// Where the window stands on the sheet: millimetres of the core to points, from the core leg
// the windings sit on (bottom) up.
struct WindowGeometry {
    double scale = 1;
    double left = 0, right = 0, top = 0, bottom = 0;
    double windowTop = 0;
    double labelX = 0;      // the labels on the right begin here
    double drawnBuild = 0;  // mm of the build drawn (a build far too high is cut)

    double heightY(double mm) const { return bottom - mm * scale; }
};

WindowGeometry windowGeometry(const DesignState& d) {
    const double layerLength = d.chosenCore.layerLength;
    const double buildHeight = d.chosenCore.buildHeight;
    WindowGeometry g;
    g.drawnBuild = std::isfinite(d.windingBuild)
                       ? std::min(d.windingBuild, kMostDrawnBuild * buildHeight)
                       : kMostDrawnBuild * buildHeight;
    const double tallest = std::max(buildHeight, g.drawnBuild);
    g.scale = std::min(kMostWindowWidth / layerLength, kMostWindowHeight / tallest);
    g.left = kLeftMargin + kFrame;
    g.right = g.left + layerLength * g.scale;
    g.top = kTop + kFrame;
    g.bottom = g.top + tallest * g.scale;
    g.windowTop = g.bottom - buildHeight * g.scale;
    g.labelX = g.right + kFrame + 22;
    return g;
}

// The iron around the window, and the window.
void drawCoreAndWindow(Drawing& drawing, const WindowGeometry& g) {
    drawing.add(Rect{.x = g.left - kFrame,
                     .y = g.windowTop - kFrame,
                     .width = g.right - g.left + 2 * kFrame,
                     .height = g.bottom - g.windowTop + 2 * kFrame,
                     .fill = Ink::Steel,
                     .role = "core"});
    drawing.add(Rect{.x = g.left,
                     .y = g.windowTop,
                     .width = g.right - g.left,
                     .height = g.bottom - g.windowTop,
                     .fill = Ink::Ivory,
                     .role = "window"});
}

// The windings from the core outward, and the insulation between them; each winding's label
// added to `labels`.
void drawWindings(Drawing& drawing, const WindowGeometry& g, const WindingSet& w,
                  std::vector<SideLabel>& labels) {
    const int last = w.lastIndex();
    const double insulation = insulationAtBoundary(w);
    double height = 0;  // mm from the core
    const auto band = [&](double thickness, Ink ink, const std::string& role) {
        const double from = height;
        height += thickness;
        const double shownFrom = std::min(from, g.drawnBuild);
        const double shownTo = std::min(height, g.drawnBuild);
        if (shownTo <= shownFrom) return;
        // A thin edge in the paper's colour parts neighbouring layers of one winding.
        drawing.add(Rect{.x = g.left,
                         .y = g.heightY(shownTo),
                         .width = g.right - g.left,
                         .height = (shownTo - shownFrom) * g.scale,
                         .fill = ink,
                         .stroke = Ink::Paper,
                         .strokeWidth = 0.4,
                         .role = role});
    };
    for (int k = 0; k <= last; ++k) {
        const Winding& wk = w[k];
        if (k > 0) band(insulation, Ink::Amber, "insulation");
        const double start = height;
        const int layers = bandCount(wk.layers);
        const int sheets = bandCount(wk.interleaveCount);
        for (int i = 0; i < std::max(layers, sheets); ++i) {
            if (i < layers) band(wk.insulatedDiameter, categoryInk(k), roleOf("layer", k));
            if (i < sheets) band(wk.interleaveThickness, Ink::Sand, roleOf("interleave", k));
        }
        const double middle = std::min((start + height) / 2, g.drawnBuild);
        labels.push_back({g.heightY(middle),
                          windingLabel(k, wk) + (start >= g.drawnBuild ? " (cut off)" : ""),
                          categoryInk(k), middle});
    }
    // The layers' edges, so that each layer shows as a band of its own.
    drawing.add(Rect{.x = g.left,
                     .y = g.windowTop,
                     .width = g.right - g.left,
                     .height = g.bottom - g.windowTop,
                     .stroke = Ink::Steel,
                     .role = "window-edge"});
}

// Above the windings: the reserve of a design that fits, or what the window lacks; a build too
// high to draw whole cut, and the cut marked; the usable height as the window check counts it.
void drawAboveTheWindings(Drawing& drawing, const WindowGeometry& g, const Evaluation& e,
                          std::vector<SideLabel>& labels) {
    const DesignState& d = e.design;
    const double buildHeight = d.chosenCore.buildHeight;
    if (e.fits()) {
        const double reserve = buildHeight - d.windingBuild;
        drawing.add(Rect{.x = g.left,
                         .y = g.windowTop,
                         .width = g.right - g.left,
                         .height = reserve * g.scale,
                         .fill = Ink::Mint,
                         .role = "reserve"});
        const double middle = d.windingBuild + reserve / 2;
        labels.push_back({g.heightY(middle),
                          "reserve " + figureText(shownReserve(d.buildReserve)) + " % of " +
                              figureText(buildHeight) + " mm",
                          Ink::Mint, middle});
    } else {
        // Beyond the usable height: what the window lacks.
        const double from = std::min(d.availableBuild, g.drawnBuild);
        drawing.add(Rect{.x = g.left - kFrame - 6,
                         .y = g.heightY(g.drawnBuild),
                         .width = g.right - g.left + 2 * kFrame + 12,
                         .height = (g.drawnBuild - from) * g.scale,
                         .stroke = Ink::Red,
                         .strokeWidth = 2.5,
                         .role = "overflow"});
        const double middle = (from + g.drawnBuild) / 2;
        labels.push_back({g.heightY(middle),
                          "window too small: missing " + figureText(e.missingShare) + " %",
                          Ink::Red, middle, Ink::Red});
    }

    const bool cut = g.drawnBuild < d.windingBuild || !std::isfinite(d.windingBuild);
    if (cut) {
        drawing.add(Line{.from = {g.left - kFrame - 6, g.heightY(g.drawnBuild)},
                         .to = {g.right + kFrame + 6, g.heightY(g.drawnBuild)},
                         .ink = Ink::Red,
                         .width = 2,
                         .dashed = true,
                         .role = "cut"});
        labels.push_back({g.heightY(g.drawnBuild),
                          "drawn up to " + figureText(g.drawnBuild) + " mm, cut", Ink::Red,
                          g.drawnBuild, Ink::Red});
    }

    drawing.add(Line{.from = {g.left - kFrame - 8, g.heightY(d.availableBuild)},
                     .to = {g.right + kFrame + 8, g.heightY(d.availableBuild)},
                     .ink = Ink::Blue,
                     .width = 1.5,
                     .dashed = true,
                     .role = "usable"});
}

// The heights on the left: window, usable part, build.
void drawHeights(Drawing& drawing, const WindowGeometry& g, const Evaluation& e) {
    const DesignState& d = e.design;
    std::vector<StackedLabel> heights{
        {g.windowTop, 0}, {g.heightY(d.availableBuild), 0}, {g.heightY(g.drawnBuild), 0}};
    stackLabels(heights, 14, 84, drawing.height - 40);
    const double leaderX = g.left - kFrame - 10;
    const std::string heightTexts[] = {"window " + figureText(d.chosenCore.buildHeight) + " mm",
                                       "usable " + figureText(d.availableBuild) + " mm",
                                       "build " + figureText(d.windingBuild) + " mm"};
    const Ink heightInks[] = {Ink::Text, Ink::Blue, e.fits() ? Ink::Text : Ink::Red};
    for (std::size_t i = 0; i < heights.size(); ++i) {
        drawing.add(Polyline{.points = {{leaderX - 2, heights[i].placed},
                                        {leaderX + 4, heights[i].wanted},
                                        {g.left - kFrame - 1, heights[i].wanted}},
                             .ink = Ink::Faint,
                             .role = "leader"});
        drawing.add(Text{.at = {leaderX - 6, heights[i].placed + 4},
                         .text = heightTexts[i],
                         .anchor = Anchor::End,
                         .ink = heightInks[i],
                         .role = "height"});
    }
}

// What each band is, on the right, joined to it by a leader; the sheet as wide as the longest of
// them (some 0.6 of the font size a character).
void drawSideLabels(Drawing& drawing, const WindowGeometry& g,
                    const std::vector<SideLabel>& labels) {
    std::size_t longest = 0;
    for (const SideLabel& label : labels) longest = std::max(longest, label.text.size());
    drawing.width =
        std::max(drawing.width, std::ceil(g.labelX + 24 + 7.2 * static_cast<double>(longest)));
    std::vector<StackedLabel> stacked;
    for (const SideLabel& label : labels) stacked.push_back({label.wanted, 0});
    stackLabels(stacked, kLabelGap, 84, drawing.height - 40);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double y = stacked[i].placed;
        drawing.add(Polyline{.points = {{g.right + 2, g.heightY(labels[i].from)},
                                        {g.right + kFrame + 8, g.heightY(labels[i].from)},
                                        {g.labelX - 4, y}},
                             .ink = Ink::Faint,
                             .role = "leader"});
        drawing.add(Rect{.x = g.labelX,
                         .y = y - 5,
                         .width = 10,
                         .height = 10,
                         .fill = labels[i].ink,
                         .stroke = Ink::Faint,
                         .strokeWidth = 0.5,
                         .role = "key"});
        drawing.add(Text{.at = {g.labelX + 16, y + 4},
                         .text = labels[i].text,
                         .ink = labels[i].textInk,
                         .role = "label"});
    }
}

// The layer length across and a scale bar.
void drawLayerLength(Drawing& drawing, const WindowGeometry& g, double layerLength) {
    const double below = g.bottom + kFrame + 20;
    drawing.add(Text{.at = {(g.left + g.right) / 2, below},
                     .text = "layer length " + figureText(layerLength) + " mm",
                     .anchor = Anchor::Middle});
    const double bar = scaleBarLength(layerLength);
    const double barY = below + 22;
    const double barEnd = g.left + bar * g.scale;
    drawing.add(
        Line{.from = {g.left, barY}, .to = {barEnd, barY}, .width = 2, .role = "scale-bar"});
    drawing.add(Line{.from = {g.left, barY - 5}, .to = {g.left, barY + 5}});
    drawing.add(Line{.from = {barEnd, barY - 5}, .to = {barEnd, barY + 5}});
    drawing.add(Text{.at = {barEnd + 8, barY + 4}, .text = figureText(bar) + " mm"});
}

}  // namespace

bool hasWindowPicture(const Evaluation& e) {
    return (e.fits() || e.refusal == Refusal::WindowTooSmall) &&
           e.design.chosenCore.layerLength > 0 && e.design.chosenCore.buildHeight > 0;
}

Drawing windowPicture(const DesignEntries& entries, const Evaluation& e) {
    const DesignState& d = e.design;
    const double layerLength = d.chosenCore.layerLength;
    const double buildHeight = d.chosenCore.buildHeight;
    const WindowGeometry g = windowGeometry(d);

    Drawing drawing;
    drawing.width = std::ceil(g.labelX + kLabelColumn);
    drawing.height = std::ceil(g.bottom + kFrame + 64);
    // The title: the core and what is asked of it.
    addHeading(drawing,
               "Winding window of core " + figureText(d.coreNumber) + " (" +
                   std::string(d.chosenCore.typeCode) + "), " + figureText(layerLength) + " x " +
                   figureText(buildHeight) + " mm",
               entries.request,
               figureText(d.fluxDensity) + " T, " + figureText(d.currentDensity) + " A/mm2, " +
                   (entries.choices.interleaved ? "interleaved" : "without interleaves"));
    drawCoreAndWindow(drawing, g);
    std::vector<SideLabel> labels;
    drawWindings(drawing, g, e.windings, labels);
    drawAboveTheWindings(drawing, g, e, labels);
    drawHeights(drawing, g, e);
    drawSideLabels(drawing, g, labels);
    drawLayerLength(drawing, g, layerLength);
    return drawing;
}

}  // namespace trafoc
