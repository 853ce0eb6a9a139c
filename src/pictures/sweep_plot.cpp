/*
 * Draws a sweep as a column of plots over one shared range across, with the refusals explained in
 * text below. The samples are walked once for that range, then again for every plot, first for the
 * range upward and then for the curve, and a last time to gather neighbouring refusals into runs.
 * Points are joined and refusals merged in the order of the span, so the samples must come in
 * order of their value. The sheet's height is set at the very end, because it depends on how many
 * lines of reasons were written.
 */
#include "pictures/sweep_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "design/electrical_design.h"
#include "design/working_figures.h"
#include "pictures/picture_parts.h"
#include "pictures/plot_frame.h"

namespace trafoc {

namespace {

constexpr double kLeft = 70;
constexpr double kTop = 100;
constexpr double kWidth = 620;
// One plot starts 144 below the last: the five begin at 100, 244, 388, 532 and 676, and the lowest
// ends at 786.
constexpr double kPanelHeight = 110;
constexpr double kPanelGap = 34;
constexpr double kSheetWidth = 720;
constexpr std::size_t kMostReasonLines = 8;

// One plot's title and the field of DesignState it shows. The null member also marks the plot that
// takes the temperature limit.
struct Figure {
    const char* title;
    double DesignState::*member;  // null: the working temperature
};
constexpr Figure kFigures[] = {
    {"efficiency [%]", &DesignState::transformerEfficiency},
    {"temperature rise [K]", &DesignState::temperatureRise},
    {"working temperature [C]", nullptr},
    {"total loss [W]", &DesignState::totalLoss},
    {"window reserve [%]", &DesignState::buildReserve},
};

// The figure of a design that fits; none for a working temperature in runaway.
std::optional<double> figureOf(const Figure& f, const Evaluation& e, double ambient) {
    // Callers check fits() first; an empty result then means runaway and nothing else.
    if (f.member != nullptr) return e.design.*f.member;
    const WorkingTemperature t = workingTemperature(e.design, ambient);
    if (t.runaway) return std::nullopt;
    return t.temperature;
}

// Neighbouring refused points of one rule, as one line below the plot.
struct RefusedRun {
    // Both ends are set from the same sample when a run starts, so testing `from` is enough. A run
    // without values stands for a refusal that has no place on the axis. One whose refusal is None
    // is only a separator and gives no line.
    std::optional<double> from, to;
    Refusal refusal = Refusal::None;
    double leastMissing = 0, mostMissing = 0;
};

std::string runText(const RefusedRun& run, const char* unit) {
    std::string text;
    // Tested before anything is dereferenced: a run without a value has no place to name.
    if (!run.from) {
        text = "refused";
    } else if (*run.from == *run.to) {
        text = "refused at " + figureText(*run.from) + " " + unit;
    } else {
        text = "refused from " + figureText(*run.from) + " to " + figureText(*run.to) + " " + unit;
    }
    text += ": " + std::string(refusalName(run.refusal));
    // The missing share is written only for this refusal; equal ends are written once, as "missing
    // 4 %" rather than "4 to 4".
    if (run.refusal == Refusal::WindowTooSmall) {
        text += " (missing " + figureText(run.leastMissing);
        if (run.mostMissing != run.leastMissing) text += " to " + figureText(run.mostMissing);
        text += " % of the build)";
    }
    return text;
}

}  // namespace

Drawing sweepPlot(const DesignEntries& fixed, bool varyFlux, std::span<const SweepSample> samples) {
    const char* unit = varyFlux ? "T" : "A/mm2";
    Drawing drawing;
    drawing.width = kSheetWidth;

    // The range across: every value of the sweep.
    double xLow = std::numeric_limits<double>::infinity();
    double xHigh = -xLow;
    double recommended = 0;
    // Points into `samples`, so it is good only while the span's data live. The last sample with a
    // core wins, and likewise the last positive recommended density.
    const DesignState* anyCore = nullptr;
    for (const SweepSample& s : samples) {
        if (s.value) {
            xLow = std::min(xLow, *s.value);
            xHigh = std::max(xHigh, *s.value);
        }
        const DesignState& d = s.evaluation.design;
        if (d.recommendedCurrentDensity > 0) recommended = d.recommendedCurrentDensity;
        if (d.chosenCore.layerLength > 0) anyCore = &d;
    }
    // Written as a negation because xHigh is still below xLow when no sample had a value; the axis
    // then shows the quantity's usual range. A single value passes, and roundTicks widens it: 1.2
    // becomes 1.08 to 1.32 before rounding to ticks.
    if (!(xHigh >= xLow)) {
        xLow = varyFlux ? kLeastRecommendedFlux : 0;
        xHigh = varyFlux ? kMaxFluxDensity : kMaxCurrentDensity;
    }

    std::string title = std::string("Sweep of the ") +
                        (varyFlux ? "flux density" : "current density") + " on core " +
                        figureText(fixed.choices.coreNumber);
    if (anyCore != nullptr) title += " (" + std::string(anyCore->chosenCore.typeCode) + ")";
    // The heading names the quantity that stays fixed, so a flux sweep gives the current density.
    // That choice may be empty, which reads as the recommended one.
    std::string fixedText = varyFlux ? (fixed.choices.currentDensity
                                            ? figureText(*fixed.choices.currentDensity) + " A/mm2"
                                            : std::string("the recommended current density"))
                                     : figureText(fixed.choices.fluxDensity) + " T";
    fixedText += fixed.choices.interleaved ? ", interleaved" : ", without interleaves";
    addHeading(drawing, title, fixed.request, "at " + fixedText);

    const double ambient = fixed.working.ambient;
    const std::optional<double> limit = fixed.working.limit.degrees();
    double panelTop = kTop;
    // Keeps the lowest plot's frame after the loop, for placing the reasons under it.
    PlotFrame last;
    for (std::size_t figure = 0; figure < std::size(kFigures); ++figure) {
        const Figure& f = kFigures[figure];
        double yLow = std::numeric_limits<double>::infinity();
        double yHigh = -yLow;
        for (const SweepSample& s : samples) {
            // Only fitting designs set the range upward, so the figures of a refused one cannot
            // squeeze the curve.
            if (!s.value || !s.evaluation.fits()) continue;
            const std::optional<double> v = figureOf(f, s.evaluation, ambient);
            if (!v) continue;
            yLow = std::min(yLow, *v);
            yHigh = std::max(yHigh, *v);
        }
        // The temperature limit in sight, so that the distance to it shows.
        if (f.member == nullptr && limit && yHigh >= yLow) {
            yLow = std::min(yLow, *limit);
            yHigh = std::max(yHigh, *limit);
        }
        // No figure to show: the plot is still drawn, from 0 to 1, so the refusal marks have a
        // place.
        if (!(yHigh >= yLow)) {
            yLow = 0;
            yHigh = 1;
        }
        // The range across and its tick count are the same for each plot, so the grid lines stand
        // exactly below one another.
        const PlotFrame frame =
            plotFrame(kLeft, panelTop, kWidth, kPanelHeight, xLow, xHigh, yLow, yHigh, 8, 4);
        // The recommended range, shaded under everything else.
        const double shadeFrom = varyFlux ? kLeastRecommendedFlux : recommended;
        // A flux has an upper end to its range; a current density is shaded from the recommended
        // value to the right edge. Both ends are then cut to the frame, and nothing is drawn if no
        // width remains.
        const double shadeTo = varyFlux ? kMaxFluxDensity : frame.xHigh;
        const double from = std::max(shadeFrom, frame.xLow);
        const double to = std::min(shadeTo, frame.xHigh);
        if ((varyFlux || recommended > 0) && to > from) {
            drawing.add(Rect{frame.x(from), frame.top, frame.x(to) - frame.x(from), frame.height,
                             Ink::Mist, std::nullopt, 1, "recommended"});
        }
        // Only the lowest plot carries the figures and the title across, which serve the whole
        // column.
        const bool bottomPanel = figure + 1 == std::size(kFigures);
        drawFrame(drawing, frame, f.title,
                  bottomPanel ? (varyFlux ? "flux density [T]" : "current density [A/mm2]") : "",
                  bottomPanel);

        // The curve, broken where a design is refused.
        std::vector<Position> run;
        // Ends the current stretch of curve. A line needs two points, so a lone one is dropped
        // here and shows only by its marker.
        const auto flush = [&] {
            if (run.size() > 1) drawing.add(Polyline{run, Ink::Navy, 1.8, "curve"});
            run.clear();
        };
        // The temperature limit dashed.
        if (f.member == nullptr && limit && *limit >= frame.yLow && *limit <= frame.yHigh)
            drawing.add(Line{{frame.left, frame.y(*limit)},
                             {frame.left + frame.width, frame.y(*limit)},
                             Ink::Red,
                             1,
                             true,
                             "limit"});
        for (const SweepSample& s : samples) {
            if (!s.value) continue;
            const std::optional<double> v =
                s.evaluation.fits() ? figureOf(f, s.evaluation, ambient) : std::nullopt;
            // The figure is empty both for a refused design and for a runaway; fits() tells them
            // apart, and only a refusal gets the red mark at the foot of the plot.
            if (s.evaluation.fits() && !v) {
                flush();  // runaway: a gap in this plot only
                continue;
            }
            if (!s.evaluation.fits()) {
                flush();
                const double x = frame.x(*s.value);
                drawing.add(Line{{x, frame.top + frame.height - 7},
                                 {x, frame.top + frame.height},
                                 Ink::Red,
                                 1.5,
                                 false,
                                 "refused"});
                continue;
            }
            const Position p{frame.x(*s.value), frame.y(*v)};
            run.push_back(p);
            // Markers are left out of dense sweeps of more than 60 samples, where the line alone
            // shows the shape.
            if (samples.size() <= 60)
                drawing.add(Rect{p.x - 2, p.y - 2, 4, 4, Ink::Navy, std::nullopt, 1, "point"});
        }
        flush();
        last = frame;
        panelTop += kPanelHeight + kPanelGap;
    }

    // The shading named once, over the top plot.
    const std::string shadeText =
        varyFlux ? "shaded: the recommended 1.0 - 1.6 T"
                 : (recommended > 0
                        ? "shaded: from the recommended " + figureText(recommended) + " A/mm2"
                        : std::string());
    if (!shadeText.empty())
        drawing.add(
            Text{{kLeft + kWidth, kTop - 5}, shadeText, 11, Anchor::End, Ink::Faint, false, ""});

    // Why the gaps are there.
    std::vector<RefusedRun> runs;
    for (const SweepSample& s : samples) {
        const Evaluation& e = s.evaluation;
        if (e.fits()) {
            // A fitting design closes the run before it with an empty separator, so that refusals
            // on either side are not merged. Refused at 1 and 1.1, fitting at 1.2 and refused
            // again at 1.3 for the same reason gives two lines, "from 1 to 1.1" and "at 1.3".
            // Further fitting designs add no second separator.
            if (!runs.empty() && runs.back().refusal != Refusal::None) runs.push_back({});
            continue;
        }
        // A run goes on only with the same refusal and with values on both sides. The separator
        // has no `from`, so the refusal after it starts a new run.
        if (runs.empty() || runs.back().refusal != e.refusal || !runs.back().from || !s.value) {
            runs.push_back({s.value, s.value, e.refusal, e.missingShare, e.missingShare});
        } else {
            RefusedRun& r = runs.back();
            // Only the far end moves; `from` stays at the first sample of the run.
            r.to = s.value;
            r.leastMissing = std::min(r.leastMissing, e.missingShare);
            r.mostMissing = std::max(r.mostMissing, e.missingShare);
        }
    }
    std::vector<std::string> lines;
    for (const RefusedRun& r : runs)
        if (r.refusal != Refusal::None) lines.push_back(runText(r, unit));
    // Leaves room for the axis figures and the title, which drawFrame puts 15 and 32 below the
    // plot.
    double y = last.top + last.height + 58;
    for (std::size_t i = 0; i < lines.size() && i < kMostReasonLines; ++i) {
        drawing.add(Text{{kLeft, y}, lines[i], 12, Anchor::Start, Ink::Red, false, "reason"});
        y += 17;
    }
    // The rest are only counted: with 11 runs, 8 are written out, followed by "and 3 more refused
    // stretches".
    if (lines.size() > kMostReasonLines) {
        drawing.add(Text{
            {kLeft, y},
            "and " + std::to_string(lines.size() - kMostReasonLines) + " more refused stretches",
            12,
            Anchor::Start,
            Ink::Red,
            false,
            "reason"});
        y += 17;
    }
    // y already stands one line past the last text. Without reasons it is 786 + 58 = 844 and the
    // sheet 852 high; two lines make it 886.
    drawing.height = std::ceil(y + 8);
    return drawing;
}

}  // namespace trafoc
