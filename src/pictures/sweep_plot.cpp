#include "pictures/sweep_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "design/electrical_design.h"
#include "pictures/picture_parts.h"
#include "pictures/plot_frame.h"

namespace trafoc {

namespace {

constexpr double kLeft = 70;
constexpr double kTop = 100;
constexpr double kWidth = 620;
constexpr double kPanelHeight = 110;
constexpr double kPanelGap = 34;
constexpr double kSheetWidth = 720;
constexpr std::size_t kMostReasonLines = 8;

struct Figure {
    const char* title;
    double DesignState::*member;
};
constexpr Figure kFigures[] = {
    {"efficiency [%]", &DesignState::transformerEfficiency},
    {"temperature rise [K]", &DesignState::temperatureRise},
    {"total loss [W]", &DesignState::totalLoss},
    {"window reserve [%]", &DesignState::buildReserve},
};

// Neighbouring refused points of one rule, as one line below the plot.
struct RefusedRun {
    std::optional<double> from, to;
    Refusal refusal = Refusal::None;
    double leastMissing = 0, mostMissing = 0;
};

std::string runText(const RefusedRun& run, const char* unit) {
    std::string text;
    if (!run.from) {
        text = "refused";
    } else if (*run.from == *run.to) {
        text = "refused at " + figureText(*run.from) + " " + unit;
    } else {
        text = "refused from " + figureText(*run.from) + " to " + figureText(*run.to) + " " + unit;
    }
    text += ": " + std::string(refusalName(run.refusal));
    if (run.refusal == Refusal::WindowTooSmall) {
        text += " (missing " + figureText(run.leastMissing);
        if (run.mostMissing != run.leastMissing) text += " to " + figureText(run.mostMissing);
        text += " % of the build)";
    }
    return text;
}

// What the samples span across, and what the plots need to know of them.
struct SweepRange {
    double xLow = 0, xHigh = 0;
    double recommended = 0;                // the recommended current density, 0 when none
    const DesignState* anyCore = nullptr;  // a design with the core's row
};

// The range across: every value of the sweep (or, with none, the whole range of the quantity).
SweepRange sweepRange(std::span<const SweepSample> samples, bool varyFlux) {
    SweepRange r;
    r.xLow = std::numeric_limits<double>::infinity();
    r.xHigh = -r.xLow;
    for (const SweepSample& s : samples) {
        if (s.value) {
            r.xLow = std::min(r.xLow, *s.value);
            r.xHigh = std::max(r.xHigh, *s.value);
        }
        const DesignState& d = s.evaluation.design;
        if (d.recommendedCurrentDensity > 0) r.recommended = d.recommendedCurrentDensity;
        if (d.chosenCore.layerLength > 0) r.anyCore = &d;
    }
    if (!(r.xHigh >= r.xLow)) {
        r.xLow = varyFlux ? kLeastRecommendedFlux : 0;
        r.xHigh = varyFlux ? kMaxFluxDensity : kMaxCurrentDensity;
    }
    return r;
}

// The title: what varies on which core, and what stays.
void addSweepHeading(Drawing& drawing, const DesignEntries& fixed, bool varyFlux,
                     const SweepRange& range) {
    std::string title = std::string("Sweep of the ") +
                        (varyFlux ? "flux density" : "current density") + " on core " +
                        figureText(fixed.choices.coreNumber);
    if (range.anyCore != nullptr)
        title += " (" + std::string(range.anyCore->chosenCore.typeCode) + ")";
    std::string fixedText = varyFlux ? (fixed.choices.currentDensity
                                            ? figureText(*fixed.choices.currentDensity) + " A/mm2"
                                            : std::string("the recommended current density"))
                                     : figureText(fixed.choices.fluxDensity) + " T";
    fixedText += fixed.choices.interleaved ? ", interleaved" : ", without interleaves";
    addHeading(drawing, title, fixed.request, "at " + fixedText);
}

// One of the plots at `top`: the recommended range shaded, the frame, and the figure's curve,
// broken where a design is refused. The bottom plot names the quantity across.
PlotFrame drawPanel(Drawing& drawing, std::size_t figure, double top, bool varyFlux,
                    const SweepRange& range, std::span<const SweepSample> samples) {
    const Figure& f = kFigures[figure];
    double yLow = std::numeric_limits<double>::infinity();
    double yHigh = -yLow;
    for (const SweepSample& s : samples) {
        if (!s.value || !s.evaluation.fits()) continue;
        const double v = s.evaluation.design.*f.member;
        yLow = std::min(yLow, v);
        yHigh = std::max(yHigh, v);
    }
    if (!(yHigh >= yLow)) {
        yLow = 0;
        yHigh = 1;
    }
    const PlotFrame frame =
        plotFrame(kLeft, top, kWidth, kPanelHeight, range.xLow, range.xHigh, yLow, yHigh, 8, 4);
    // The recommended range, shaded under everything else.
    const double shadeFrom = varyFlux ? kLeastRecommendedFlux : range.recommended;
    const double shadeTo = varyFlux ? kMaxFluxDensity : frame.xHigh;
    const double from = std::max(shadeFrom, frame.xLow);
    const double to = std::min(shadeTo, frame.xHigh);
    if ((varyFlux || range.recommended > 0) && to > from) {
        drawing.add(Rect{.x = frame.x(from),
                         .y = frame.top,
                         .width = frame.x(to) - frame.x(from),
                         .height = frame.height,
                         .fill = Ink::Mist,
                         .role = "recommended"});
    }
    const bool bottomPanel = figure + 1 == std::size(kFigures);
    drawFrame(drawing, frame, f.title,
              bottomPanel ? (varyFlux ? "flux density [T]" : "current density [A/mm2]") : "",
              bottomPanel);

    std::vector<Position> run;
    const auto flush = [&] {
        if (run.size() > 1)
            drawing.add(Polyline{.points = run, .ink = Ink::Navy, .width = 1.8, .role = "curve"});
        run.clear();
    };
    for (const SweepSample& s : samples) {
        if (!s.value) continue;
        if (!s.evaluation.fits()) {
            flush();
            const double x = frame.x(*s.value);
            drawing.add(Line{.from = {x, frame.top + frame.height - 7},
                             .to = {x, frame.top + frame.height},
                             .ink = Ink::Red,
                             .width = 1.5,
                             .role = "refused"});
            continue;
        }
        const Position p{frame.x(*s.value), frame.y(s.evaluation.design.*f.member)};
        run.push_back(p);
        if (samples.size() <= 60)
            drawing.add(Rect{.x = p.x - 2,
                             .y = p.y - 2,
                             .width = 4,
                             .height = 4,
                             .fill = Ink::Navy,
                             .role = "point"});
    }
    flush();
    return frame;
}

// Neighbouring refused samples of one rule as runs, a design that fits ending a run.
std::vector<RefusedRun> refusedRuns(std::span<const SweepSample> samples) {
    std::vector<RefusedRun> runs;
    for (const SweepSample& s : samples) {
        const Evaluation& e = s.evaluation;
        if (e.fits()) {
            if (!runs.empty() && runs.back().refusal != Refusal::None) runs.push_back({});
            continue;
        }
        if (runs.empty() || runs.back().refusal != e.refusal || !runs.back().from || !s.value) {
            runs.push_back({s.value, s.value, e.refusal, e.missingShare, e.missingShare});
        } else {
            RefusedRun& r = runs.back();
            r.to = s.value;
            r.leastMissing = std::min(r.leastMissing, e.missingShare);
            r.mostMissing = std::max(r.mostMissing, e.missingShare);
        }
    }
    return runs;
}

// Why the gaps are there, one line a run from `y` down (at most kMostReasonLines, and how many
// more); gives the height below the last line.
double drawReasons(Drawing& drawing, const std::vector<RefusedRun>& runs, const char* unit,
                   double y) {
    std::vector<std::string> lines;
    for (const RefusedRun& r : runs)
        if (r.refusal != Refusal::None) lines.push_back(runText(r, unit));
    for (std::size_t i = 0; i < lines.size() && i < kMostReasonLines; ++i) {
        drawing.add(Text{.at = {kLeft, y}, .text = lines[i], .ink = Ink::Red, .role = "reason"});
        y += 17;
    }
    if (lines.size() > kMostReasonLines) {
        drawing.add(Text{.at = {kLeft, y},
                         .text = "and " + std::to_string(lines.size() - kMostReasonLines) +
                                 " more refused stretches",
                         .ink = Ink::Red,
                         .role = "reason"});
        y += 17;
    }
    return y;
}

}  // namespace

Drawing sweepPlot(const DesignEntries& fixed, bool varyFlux, std::span<const SweepSample> samples) {
    const char* unit = varyFlux ? "T" : "A/mm2";
    Drawing drawing;
    drawing.width = kSheetWidth;
    const SweepRange range = sweepRange(samples, varyFlux);
    addSweepHeading(drawing, fixed, varyFlux, range);

    double panelTop = kTop;
    PlotFrame last;
    for (std::size_t figure = 0; figure < std::size(kFigures); ++figure) {
        last = drawPanel(drawing, figure, panelTop, varyFlux, range, samples);
        panelTop += kPanelHeight + kPanelGap;
    }

    // The shading named once, over the top plot.
    const std::string shadeText =
        varyFlux ? "shaded: the recommended 1.0 - 1.6 T"
                 : (range.recommended > 0
                        ? "shaded: from the recommended " + figureText(range.recommended) + " A/mm2"
                        : std::string());
    if (!shadeText.empty())
        drawing.add(Text{.at = {kLeft + kWidth, kTop - 5},
                         .text = shadeText,
                         .size = 11,
                         .anchor = Anchor::End,
                         .ink = Ink::Faint});

    const double y = drawReasons(drawing, refusedRuns(samples), unit, last.top + last.height + 58);
    drawing.height = std::ceil(y + 8);
    return drawing;
}

}  // namespace trafoc
