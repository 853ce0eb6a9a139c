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

}  // namespace

bool hasWindowPicture(const Evaluation& e) {
    return (e.fits() || e.refusal == Refusal::WindowTooSmall) &&
           e.design.chosenCore.layerLength > 0 && e.design.chosenCore.buildHeight > 0;
}

Drawing windowPicture(const DesignEntries& entries, const Evaluation& e) {
    const DesignState& d = e.design;
    const WindingSet& w = e.windings;
    const double layerLength = d.chosenCore.layerLength;
    const double buildHeight = d.chosenCore.buildHeight;
    const bool fits = e.fits();
    const double drawnBuild = std::isfinite(d.windingBuild)
                                  ? std::min(d.windingBuild, kMostDrawnBuild * buildHeight)
                                  : kMostDrawnBuild * buildHeight;
    const double tallest = std::max(buildHeight, drawnBuild);
    const double scale = std::min(kMostWindowWidth / layerLength, kMostWindowHeight / tallest);

    const double left = kLeftMargin + kFrame;
    const double right = left + layerLength * scale;
    const double top = kTop + kFrame;
    const double bottom = top + tallest * scale;  // the core leg the windings sit on
    const double windowTop = bottom - buildHeight * scale;
    const double labelX = right + kFrame + 22;

    Drawing drawing;
    drawing.width = std::ceil(labelX + kLabelColumn);
    drawing.height = std::ceil(bottom + kFrame + 64);
    const auto heightY = [&](double mm) { return bottom - mm * scale; };

    // The title: the core and what is asked of it.
    addHeading(drawing,
               "Winding window of core " + figureText(d.coreNumber) + " (" +
                   std::string(d.chosenCore.typeCode) + "), " + figureText(layerLength) + " x " +
                   figureText(buildHeight) + " mm",
               entries.request,
               figureText(d.fluxDensity) + " T, " + figureText(d.currentDensity) + " A/mm2, " +
                   (entries.choices.interleaved ? "interleaved" : "without interleaves"));

    // The iron around the window, and the window.
    drawing.add(Rect{left - kFrame, windowTop - kFrame, right - left + 2 * kFrame,
                     bottom - windowTop + 2 * kFrame, Ink::Steel, std::nullopt, 1, "core"});
    drawing.add(Rect{left, windowTop, right - left, bottom - windowTop, Ink::Ivory, std::nullopt, 1,
                     "window"});

    // The windings from the core outward, and the insulation between them.
    std::vector<SideLabel> labels;
    const int last = w.lastIndex();
    const double insulation = last > 0 ? insulationBetweenWindings(w) / last : 0;
    double height = 0;  // mm from the core
    const auto band = [&](double thickness, Ink ink, const std::string& role) {
        const double from = height;
        height += thickness;
        const double shownFrom = std::min(from, drawnBuild);
        const double shownTo = std::min(height, drawnBuild);
        if (shownTo <= shownFrom) return;
        // A thin edge in the paper's colour parts neighbouring layers of one winding.
        drawing.add(Rect{left, heightY(shownTo), right - left, (shownTo - shownFrom) * scale, ink,
                         Ink::Paper, 0.4, role});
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
        const double middle = std::min((start + height) / 2, drawnBuild);
        labels.push_back({heightY(middle),
                          windingLabel(k, wk) + (start >= drawnBuild ? " (cut off)" : ""),
                          categoryInk(k), middle});
    }
    // The layers' edges, so that each layer shows as a band of its own.
    drawing.add(Rect{left, windowTop, right - left, bottom - windowTop, std::nullopt, Ink::Steel, 1,
                     "window-edge"});

    if (fits) {
        const double reserve = buildHeight - d.windingBuild;
        drawing.add(Rect{left, windowTop, right - left, reserve * scale, Ink::Mint, std::nullopt, 1,
                         "reserve"});
        const double middle = d.windingBuild + reserve / 2;
        labels.push_back({heightY(middle),
                          "reserve " + figureText(shownReserve(d.buildReserve)) + " % of " +
                              figureText(buildHeight) + " mm",
                          Ink::Mint, middle});
    } else {
        // Beyond the usable height: what the window lacks.
        const double from = std::min(d.availableBuild, drawnBuild);
        drawing.add(Rect{left - kFrame - 6, heightY(drawnBuild), right - left + 2 * kFrame + 12,
                         (drawnBuild - from) * scale, std::nullopt, Ink::Red, 2.5, "overflow"});
        const double middle = (from + drawnBuild) / 2;
        labels.push_back({heightY(middle),
                          "window too small: missing " + figureText(e.missingShare) + " %",
                          Ink::Red, middle, Ink::Red});
    }

    // A build too high to draw whole is cut, and the cut marked.
    const bool cut = drawnBuild < d.windingBuild || !std::isfinite(d.windingBuild);
    if (cut) {
        drawing.add(Line{{left - kFrame - 6, heightY(drawnBuild)},
                         {right + kFrame + 6, heightY(drawnBuild)},
                         Ink::Red,
                         2,
                         true,
                         "cut"});
        labels.push_back({heightY(drawnBuild), "drawn up to " + figureText(drawnBuild) + " mm, cut",
                          Ink::Red, drawnBuild, Ink::Red});
    }

    // The usable height, as the window check counts it.
    const double usableY = heightY(d.availableBuild);
    drawing.add(Line{{left - kFrame - 8, usableY},
                     {right + kFrame + 8, usableY},
                     Ink::Blue,
                     1.5,
                     true,
                     "usable"});

    // The heights on the left: window, usable part, build.
    std::vector<StackedLabel> heights{{windowTop, 0}, {usableY, 0}, {heightY(drawnBuild), 0}};
    stackLabels(heights, 14, 84, drawing.height - 40);
    const double leaderX = left - kFrame - 10;
    const std::string heightTexts[] = {"window " + figureText(buildHeight) + " mm",
                                       "usable " + figureText(d.availableBuild) + " mm",
                                       "build " + figureText(d.windingBuild) + " mm"};
    const Ink heightInks[] = {Ink::Text, Ink::Blue, fits ? Ink::Text : Ink::Red};
    for (std::size_t i = 0; i < heights.size(); ++i) {
        drawing.add(Polyline{{{leaderX - 2, heights[i].placed},
                              {leaderX + 4, heights[i].wanted},
                              {left - kFrame - 1, heights[i].wanted}},
                             Ink::Faint,
                             1,
                             "leader"});
        drawing.add(Text{{leaderX - 6, heights[i].placed + 4},
                         heightTexts[i],
                         12,
                         Anchor::End,
                         heightInks[i],
                         false,
                         "height"});
    }

    // What each band is, on the right, joined to it by a leader; the sheet as wide as the
    // longest of them (some 0.6 of the font size a character).
    std::size_t longest = 0;
    for (const SideLabel& label : labels) longest = std::max(longest, label.text.size());
    drawing.width =
        std::max(drawing.width, std::ceil(labelX + 24 + 7.2 * static_cast<double>(longest)));
    std::vector<StackedLabel> stacked;
    for (const SideLabel& label : labels) stacked.push_back({label.wanted, 0});
    stackLabels(stacked, kLabelGap, 84, drawing.height - 40);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double y = stacked[i].placed;
        drawing.add(Polyline{{{right + 2, heightY(labels[i].from)},
                              {right + kFrame + 8, heightY(labels[i].from)},
                              {labelX - 4, y}},
                             Ink::Faint,
                             1,
                             "leader"});
        drawing.add(Rect{labelX, y - 5, 10, 10, labels[i].ink, Ink::Faint, 0.5, "key"});
        drawing.add(Text{{labelX + 16, y + 4},
                         labels[i].text,
                         12,
                         Anchor::Start,
                         labels[i].textInk,
                         false,
                         "label"});
    }

    // The layer length across and a scale bar.
    const double below = bottom + kFrame + 20;
    drawing.add(Text{{(left + right) / 2, below},
                     "layer length " + figureText(layerLength) + " mm",
                     12,
                     Anchor::Middle,
                     Ink::Text,
                     false,
                     ""});
    const double bar = scaleBarLength(layerLength);
    const double barY = below + 22;
    drawing.add(Line{{left, barY}, {left + bar * scale, barY}, Ink::Text, 2, false, "scale-bar"});
    drawing.add(Line{{left, barY - 5}, {left, barY + 5}, Ink::Text, 1, false, ""});
    drawing.add(Line{
        {left + bar * scale, barY - 5}, {left + bar * scale, barY + 5}, Ink::Text, 1, false, ""});
    drawing.add(Text{{left + bar * scale + 8, barY + 4},
                     figureText(bar) + " mm",
                     12,
                     Anchor::Start,
                     Ink::Text,
                     false,
                     ""});
    return drawing;
}

}  // namespace trafoc
