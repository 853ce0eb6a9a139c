/*
 * Holds the text, axis and label arithmetic the pictures draw with. addHeading writes through
 * requestText, which formats its numbers with figureText, so figures read alike in the heading and
 * on the axes. roundTicks and stackLabels work on plain numbers and touch no drawing: the caller
 * asks them for positions first and draws afterwards. Heights count downward on the sheet, so a
 * larger y is lower.
 */
#include "pictures/picture_parts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "design/design_state.h"
#include "documents/design_text.h"

namespace trafoc {

// Adding 0.0 turns a negative zero into a plain zero, so a tiny negative value does not keep its
// sign.
std::string figureText(double value) { return exactNumber(round3(value) + 0.0); }

std::string requestText(const DesignRequest& request) {
    // The count is a double: 2.9 counts as 2, and the clamp to 7 keeps the index k - 1 within 0 to
    // 6.
    const int last = static_cast<int>(std::floor(std::clamp(request.secondaryCount, 0.0, 7.0)));
    std::string text = "primary " + figureText(request.primaryVoltage) + " V; " +
                       (last == 1 ? "secondary" : "secondaries");
    for (int k = 1; k <= last; ++k) {
        const SecondaryRequest& s = request.secondaries[static_cast<std::size_t>(k - 1)];
        text += (k > 1 ? ", " : " ") + figureText(s.voltage) + " V " + figureText(s.current) + " A";
    }
    return text;
}

void addHeading(Drawing& drawing, const std::string& title, const DesignRequest& request,
                const std::string& detail, Ink detailInk, const std::string& detailRole) {
    drawing.add(Text{.at = {16, 28}, .text = title, .size = 16, .bold = true, .role = "title"});
    drawing.add(Text{.at = {16, 50}, .text = requestText(request)});
    drawing.add(Text{.at = {16, 68}, .text = detail, .ink = detailInk, .role = detailRole});
}

std::vector<double> roundTicks(double low, double high, int count) {
    // The result has at least two ticks here, so callers may take front() and back() unchecked.
    if (!std::isfinite(low) || !std::isfinite(high)) return {0, 1};
    if (high < low) std::swap(low, high);
    if (high == low) {
        // A single value gets room on both sides: 230 becomes 207 to 253, and 0 becomes -1 to 1.
        const double pad = low == 0 ? 1 : std::abs(low) * 0.1;
        low -= pad;
        high += pad;
    }
    const double rough = (high - low) / std::max(1, count);
    const double power = std::pow(10, std::floor(std::log10(rough)));
    double step = power;
    // The smallest round step not below the rough one: 0 to 23 with count 7 gives rough 3.29 and
    // power 1, hence step 5 and ticks 0 to 25.
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough) break;
    }
    // The small allowance keeps a low that is a whole number of steps, but divides to just under
    // it, from starting one step early.
    const double first = std::floor(low / step + 1e-9) * step;
    std::vector<double> ticks;
    for (int i = 0; i < 1000; ++i) {
        // Each value from its whole count of steps: no sum of steps drifts from round.
        const double tick = std::round((first + i * step) / step) * step;
        ticks.push_back(std::abs(tick) < step * 1e-9 ? 0 : tick);
        if (tick >= high - step * 1e-9) break;
    }
    return ticks;
}

void stackLabels(std::vector<StackedLabel>& labels, double gap, double top, double bottom) {
    if (labels.empty()) return;
    std::vector<std::size_t> order(labels.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return labels[a].wanted > labels[b].wanted;
    });
    // From the bottom up, each at most its wanted height and above the one below it.
    double below = bottom + gap;
    // With gap 15, heights wanted at 290 and 285 are placed at 290 and 275.
    for (std::size_t i : order) {
        labels[i].placed = std::min(labels[i].wanted, below - gap);
        below = labels[i].placed;
    }
    // Pushed back down where the stack rose above the top.
    double above = top - gap;
    // This pass runs last, so where the stack is too tall the top and the gap hold and the bottom
    // gives way.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        StackedLabel& label = labels[*it];
        label.placed = std::max(label.placed, above + gap);
        above = label.placed;
    }
}

}  // namespace trafoc
